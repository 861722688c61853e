// Gamepad and arrow-key navigation: neighbours on a grid, presses, dialogs that keep the
// focus, focus that gives way, the frame, the stick's dead zone and repeat, game screens; and
// the level select driven with the pad through the real executable.
#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "tests/app/child_process.h"
#include "tests/app/driver_steps.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

/// Notes the name each button's on-click binding passes it.
struct NavReceiver : Component {
  // Names stay in the order the clicks arrived and are not cleared during a test, so an
  // expectation on this list covers each press since the start.
  std::vector<std::string> pressed;
  void Pressed(std::string name) { pressed.push_back(std::move(name)); }
  // The type and method names registered here are the strings that button() puts into its click
  // bindings, so the two places must agree.
  static void reflect() { Registry::get().type<NavReceiver>("NavReceiver").op("Pressed", &NavReceiver::Pressed); }
};

using render::Rect;
// framed() finds the focus frame by exact comparison with this colour, so it has to equal what the
// navigation draws, and no other rectangle in these tests may use it.
const Color kFrame(1.0f, 0.82f, 0.1f, 1.0f);

class NavigationTest : public UiFixture {
 protected:
  // Members initialise in declaration order, so the type is in the registry before `receiver`
  // below asks for it. The comma expression only turns the void call into a value.
  bool reflected = (NavReceiver::reflect(), true);
  Object* hud = canvas("Hud");
  NavReceiver* receiver = add<NavReceiver>(engine.create("Receiver"));

  // The binding passes the button's own name as the string argument, so a click on "B10" adds
  // "B10" to receiver->pressed.
  ui::Button* button(Object* parent, const std::string& name, Vec2 at, Vec2 size = {200, 120}) {
    Object* o = box(parent, name, at, size);
    add<ui::Image>(o);
    return add<ui::Button>(o, [&](ui::Button& b) { b.onClick = {{receiver->object().ref(), "NavReceiver", "Pressed", name, {}}}; });
  }
  /// B<row><column>, 300 apart across and 200 down, plus "Odd" sitting diagonally between
  /// B00 and B11: nearer to B00 than B01 is, but well off either axis.
  void grid() {
    // Each button is 200 x 120, so B12 has its top-left corner at (700, 300) and its centre at
    // (800, 360).
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) button(hud, fmt::format("B{}{}", r, c), {100.0f + 300 * c, 100.0f + 200 * r});
    // Its centre is (350, 300), about 205 from the centre of B00 at (200, 160), while B01 is 300
    // away from B00.
    button(hud, "Odd", {310, 250}, {80, 100});
  }

  // A tap is down in one frame and up in the next, so two frames apart every tap counts.
  void pad(SDL_GameControllerButton b) {
    in.pressVirtualPadButton(b);
    in.releaseVirtualPadButton(b);
    frame();
    frame();
  }
  // Runs two frames for the same reason as pad(): the release has to be seen before the next key
  // goes down.
  void key(input::KeyCode k) {
    in.pressKey(k);
    in.releaseKey(k);
    frame();
    frame();
  }
  // Gives an empty string when nothing is selected, which lets a test tell "no focus" from a named
  // one.
  std::string focus() {
    Object* o = ui.selected().get();
    return o ? o->name() : "";
  }
  /// The rectangle the focus frame surrounds, from the frame drawn in the last pass.
  std::optional<Rect> framed() {
    // Takes the first rectangle in the frame's colour and moves in from its corner by the gap plus
    // the line width, and by twice that in width. The height is not worked out and stays 0, so
    // compare only x, y and w.
    for (const auto& c : drawn())
      if (c.kind == render::DrawCommand::Kind::Rect && c.color == kFrame) {
        const float out = ui::UiNavigation::kFrameGap + ui::UiNavigation::kFrameWidth;
        return Rect{c.rect.x + out, c.rect.y + out, c.rect.w - 2 * out, 0};
      }
    return std::nullopt;
  }
  // The path must name an existing object with a RectTransform, since neither lookup is checked.
  Rect rectOf(const std::string& path) { return engine.findPath(path)->get<ui::RectTransform>()->screenRect(); }
};

// Walks one route through the grid where distance alone would choose differently, so it pins down
// how much the sideways offset counts.
TEST_F(NavigationTest, DirectionsPickTheNearestNeighbourWeightedAgainstTheOffAxisOffset) {
  grid();
  frame();
  // The first input only wakes navigation: the first button in reading order, no move.
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_TRUE(ui.navigation().active());
  EXPECT_EQ(focus(), "B00");
  struct Step {
    input::KeyCode key;  // an arrow key, or 0 for the pad's d-pad button
    SDL_GameControllerButton padButton;
    const char* expected;
  };
  // Measured between centres: from B11 going left, Odd is 150 across and 60 off the line while B10
  // is 300 straight across, and Odd wins. From B10 going up, Odd is about 162 away but 150 off the
  // axis, so B00 wins at 200 straight up.
  const Step steps[] = {
      {0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "B01"},  // Odd is nearer, but far off the axis
      {0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "B02"},
      {0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "B02"},  // nothing further: the focus stays
      {0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "B12"},
      {0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, "B11"},
      {0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Odd"},   // close to the row's line: it wins over B10
      {SDLK_RIGHT, {}, "B11"},
      {SDLK_DOWN, {}, "B21"},
      {SDLK_LEFT, {}, "B20"},
      {SDLK_UP, {}, "B10"},  // straight up beats Odd, though Odd is nearer
      {SDLK_UP, {}, "B00"},
  };
  for (const Step& s : steps) {
    if (s.key) key(s.key);
    else pad(s.padButton);
    EXPECT_EQ(focus(), s.expected) << "after a move towards " << s.expected;
  }
}

// The first A only selects B00. After that A presses B00, Down moves to B10, and Return and keypad
// Enter press B10 once each, which gives three names and two clicks on B10.
TEST_F(NavigationTest, APressesTheFocusAsATapWouldAndOnlyOnceAwake) {
  grid();
  frame();
  pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(receiver->pressed.empty()) << "the press that wakes navigation presses nothing";
  EXPECT_EQ(focus(), "B00");
  pad(SDL_CONTROLLER_BUTTON_A);
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  key(SDLK_RETURN);
  key(SDLK_KP_ENTER);
  EXPECT_EQ(receiver->pressed, (std::vector<std::string>{"B00", "B10", "B10"}));
  EXPECT_EQ(engine.findPath("/Hud/B10")->get<ui::Button>()->clicks, 2);
}

// Pointer input hides the frame and puts navigation to sleep but leaves the selection alone, so
// the next pad input resumes from the selected button.
TEST_F(NavigationTest, TheFrameSurroundsTheFocusUntilAPointerMovesAndComesBackWhereItWas) {
  grid();
  frame();
  EXPECT_FALSE(framed()) << "no frame before any pad or key input";
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_TRUE(framed());
  EXPECT_EQ(framed()->x, rectOf("/Hud/B01").x);
  EXPECT_EQ(framed()->y, rectOf("/Hud/B01").y);

  // The point (5, 5) lies outside the grid, so the movement itself is what hides the frame, not
  // hovering over a button.
  pointer(input::PointerPhase::Move, {5, 5});
  frame();
  EXPECT_FALSE(framed());
  EXPECT_FALSE(ui.navigation().active());
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // wakes again on the same button
  EXPECT_EQ(focus(), "B01");
  ASSERT_TRUE(framed());
  EXPECT_EQ(framed()->x, rectOf("/Hud/B01").x);

  const Rect b22 = rectOf("/Hud/B22");
  tap({b22.x + 10, b22.y + 10});  // a mouse press selects too
  EXPECT_FALSE(framed());
  // The first Left only wakes navigation on B22, the button just tapped. The second one moves to
  // B21.
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(focus(), "B21") << "navigation goes on from the button pressed last";
}

// The dialog's canvas sorts at 5 above the grid's 0 and its backdrop fills the screen, so the
// grid's buttons are still active but covered.
TEST_F(NavigationTest, ADialogOverTheGridKeepsTheFocusInsideAndGivesItBackWhenItCloses) {
  grid();
  Object* dialog = canvas("Dialog", 5);
  Object* backdrop = box(dialog, "Backdrop", {0, 0}, {1920, 1080});
  add<ui::Image>(backdrop);
  button(backdrop, "Ok", {700, 500});
  button(backdrop, "Cancel", {1000, 500});
  dialog->setActive(false);
  frame();
  // The first Down wakes on B00 and the second goes to B10. The first Right stops at Odd, which is
  // why a second one is needed to reach B11.
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_EQ(focus(), "B11");

  dialog->setActive(true);
  // This Down is not a step downwards: the focus is covered, so the input is spent on moving from
  // B11's centre (500, 360) to Ok at (800, 560), which is closer than Cancel at (1100, 560).
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focus(), "Ok") << "the hidden focus gives way to the nearest button in the dialog";
  // The grid has buttons above and to the left of Ok, and B22 lies exactly beneath it, so a search
  // that ignored the backdrop would leave the dialog here.
  for (auto b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_DOWN}) {
    pad(b);
    EXPECT_EQ(focus(), "Ok") << "nothing under the backdrop is reachable";
  }
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(focus(), "Cancel");
  pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(receiver->pressed, (std::vector<std::string>{"Cancel"}));

  // Closing the dialog hides Cancel while it has the focus. From its centre (1100, 560), B22 is
  // 300 away and B12 about 360.
  dialog->setActive(false);
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(focus(), "B22") << "nearest to where Cancel was";
}

// Covers the two ways a button stops being pressable, by being hidden and by being made
// non-interactable. In both cases the next input moves the focus to a neighbour, whatever that
// input was.
TEST_F(NavigationTest, AFocusThatCanNoLongerBePressedGivesWayToItsNearestNeighbour) {
  grid();
  frame();
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_EQ(focus(), "B11");
  engine.findPath("/Hud/B11")->setActive(false);
  frame();
  EXPECT_FALSE(framed()) << "no frame on a hidden button";
  // Odd is about 162 from B11's centre, while B01 and B21 are 200 away. The A is used up by this
  // move, so no click is recorded.
  pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(focus(), "Odd") << "the first input after it went moves the focus, pressing nothing";
  EXPECT_TRUE(receiver->pressed.empty());

  engine.findPath("/Hud/Odd")->get<ui::Button>()->setInteractable(false);
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(focus(), "B10") << "nearest to Odd, not a step to the right";
  // With B11 hidden and Odd disabled, B12 is chosen 600 straight across, although B01 and B21 are
  // nearer at 300 across and 200 off the line.
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(focus(), "B12") << "the hidden and the disabled buttons are skipped";
}

// Twelve buttons in one row leave room for the repeats: C11 ends at x = 1790, still on the 1920
// wide screen.
TEST_F(NavigationTest, TheStickMovesPastItsDeadZoneAndRepeatsAfterTheDelay) {
  for (int c = 0; c < 12; ++c) button(hud, fmt::format("C{}", c), {20.0f + 150 * c, 400}, {120, 120});
  frame();
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_EQ(focus(), "C0");
  // Turns "C10" into 10. It needs a focused column, because substr(1) throws on the empty name
  // that focus() returns for no selection.
  auto column = [&] { return std::stoi(focus().substr(1)); };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) frame();
  };

  in.setVirtualPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.45f);  // inside the dead zone
  frames(60);
  EXPECT_EQ(column(), 0);

  // Held: one step at once, the next after the delay (24 frames), then one per interval
  // (7.2 frames).
  in.setVirtualPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f);
  // Counting from the push, frame 1 steps at once. The second step is due about frame 25, between
  // the checks at 23 and 26, and the third about frame 32 or 33, between the checks at 30 and 35.
  frames(1);
  EXPECT_EQ(column(), 1);
  frames(22);
  EXPECT_EQ(column(), 1);
  frames(3);
  EXPECT_EQ(column(), 2);
  frames(4);
  EXPECT_EQ(column(), 2);
  frames(5);
  EXPECT_EQ(column(), 3);

  // Centring the stick ends the hold, so the push to the left counts as a new one and steps from
  // C3 to C2 without waiting for the delay.
  in.setVirtualPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  frames(2);
  in.setVirtualPadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f);  // let go and pushed again: at once
  frames(1);
  EXPECT_EQ(column(), 2);
  // The stick eases back without being centred first. Sixty frames would be long enough for
  // several repeats if the hold were still counted.
  in.setVirtualPadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.4f);
  in.setVirtualPadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.3f);  // back inside, on both axes
  frames(60);
  EXPECT_EQ(column(), 2);
}

// While the touch button is on screen and uncovered, pad and keyboard input must neither wake
// navigation nor select or press anything. Opening the pause dialog over it hands the pad to the
// UI.
TEST_F(NavigationTest, OnScreenGameControlsKeepThePadForTheGameUntilADialogCoversThem) {
  grid();
  Object* attack = box(hud, "Attack", {1600, 800}, {200, 200});
  add<ui::Image>(attack);
  add<kits::touch::TouchButton>(attack);
  Object* dialog = canvas("Pause", 5);
  Object* backdrop = box(dialog, "Backdrop", {0, 0}, {1920, 1080});
  add<ui::Image>(backdrop);
  button(backdrop, "Resume", {800, 500});
  dialog->setActive(false);
  frame();
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_A);
  key(SDLK_RETURN);
  EXPECT_FALSE(ui.navigation().active());
  EXPECT_EQ(focus(), "");
  EXPECT_TRUE(receiver->pressed.empty());

  dialog->setActive(true);
  // Down wakes navigation on Resume, the one button in the dialog, so the A that follows presses
  // it.
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(receiver->pressed, (std::vector<std::string>{"Resume"}));
}

// The same direction means different things by device: the Right key stays with the text edit,
// while Right on the pad leaves the field.
TEST_F(NavigationTest, AFocusesAFieldWhoseArrowKeysThenEditWhileThePadMovesOn) {
  button(hud, "Left", {100, 100});
  Object* o = box(hud, "Name", {400, 100}, {300, 120});
  add<ui::Image>(o);
  auto* field = add<ui::InputField>(o);
  button(hud, "Right", {800, 100});
  frame();
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_EQ(focus(), "Name");
  pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(ui.focusedField(), field);
  key(SDLK_RIGHT);
  key(SDLK_RETURN);
  EXPECT_EQ(focus(), "Name") << "the arrows and Return belong to the edit";
  EXPECT_TRUE(receiver->pressed.empty());
  pad(SDL_CONTROLLER_BUTTON_A);
  // The pad moves from Name to Right, which also has to clear focusedField().
  pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(focus(), "Right");
  EXPECT_EQ(ui.focusedField(), nullptr) << "moving on ends the edit";
}

// Runs the same navigation rules in a child process, driven by JSON commands, and judges the
// result by the saved level and the loaded scene.
TEST(NavigationDriver, ThePadPicksLevelTwoOnTheLevelSelectAndTheGameLoads) {
  DriverSession s;
  // Doubled braces are format escapes, so "a" becomes {"cmd": "gamepad", "button": "a", "action":
  // "tap"}.
  auto tap = [](const char* b) { return fmt::format(R"({{"cmd": "gamepad", "button": "{}", "action": "tap"}})", b); };
  const std::string twoFrames = R"({"cmd": "advance", "frames": 2})";
  // Each step holds a command, whether it should succeed, and text expected in the reply. The
  // stick is pushed for one frame and then centred, so it makes a single step from Level1 to
  // Level2 before A is tapped.
  runSteps([&](const std::string& line) { return s.ask(line); },
           {
               {R"({"cmd": "load", "scene": "LevelManager"})", true, R"("LevelManager")"},
               {tap("dpright"), true, ""},  // wakes on the first button in reading order: Back
               {twoFrames, true, ""},
               {R"({"cmd": "key", "key": "down", "action": "tap"})", true, ""},  // Level1
               {twoFrames, true, ""},
               {R"({"cmd": "gamepad", "axis": "leftx", "value": 1})", true, ""},  // Level2
               {R"({"cmd": "advance", "frames": 1})", true, ""},
               {R"({"cmd": "gamepad", "axis": "leftx", "value": 0})", true, ""},
               {tap("a"), true, ""},
               {twoFrames, true, ""},
               {R"({"cmd": "prefs.get", "key": "CurrentLevel", "type": "int"})", true, "2"},
               {R"({"cmd": "scene"})", true, R"("GameLoading")"},
               // the extension's errors
               {R"({"cmd": "gamepad", "button": "z", "action": "tap"})", false, "unknown gamepad button 'z'"},
               {R"({"cmd": "gamepad", "button": "a", "action": "hold"})", false, "action must be down, up or tap"},
               {R"({"cmd": "gamepad", "axis": "leftx", "value": 2})", false, "value must be from -1 to 1"},
               {R"({"cmd": "gamepad", "axis": "sideways", "value": 0})", false, "unknown gamepad axis 'sideways'"},
               {R"({"cmd": "gamepad"})", false, "give either \"button\""},
           });
}

}  // namespace
}  // namespace bolt::test
