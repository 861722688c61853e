// Buttons: a tap calls the bound operations through the registry, only an interactable button
// under the pointer clicks, the topmost one takes the press, and the press shows.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

/// Journals the operations a button calls on it, with their arguments.
struct Receiver : Component {
  // Kept in call order, so comparing the whole list catches a missing, extra or misplaced call.
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void Count(int n) { calls.push_back(fmt::format("Count {}", n)); }
  void Volume(float v) { calls.push_back(fmt::format("Volume {}", v)); }
  void Sound(bool on) { calls.push_back(fmt::format("Sound {}", on)); }
  void Name(std::string s) { calls.push_back("Name " + s); }
  void Pick(Object* o) { calls.push_back("Pick " + (o ? o->path() : std::string("null"))); }
  // Its two parameters are more than a bound call can pass, so the binding is refused and "Move"
  // stays out of the journal.
  void Move(int, int) { calls.push_back("Move"); }
  static void reflect() {
    Registry::get()
        .type<Receiver>("Receiver")
        .op("Hit", &Receiver::Hit)
        .op("Count", &Receiver::Count)
        .op("Volume", &Receiver::Volume)
        .op("Sound", &Receiver::Sound)
        .op("Name", &Receiver::Name)
        .op("Pick", &Receiver::Pick)
        .op("Move", &Receiver::Move);
  }
};

class ButtonTest : public UiFixture {
 protected:
  // Members initialise in declaration order, after the base fixture: the comma expression
  // registers Receiver before `receiver` is added and before a button's call names it. Keep it
  // above them.
  bool reflected = (Receiver::reflect(), true);
  Object* hud = canvas("Hud");
  Object* handler = engine.create("Handler");
  Receiver* receiver = add<Receiver>(handler);

  ui::UiCall call(const std::string& op, const std::string& arg = "") {
    return ui::UiCall{handler->ref(), "Receiver", op, arg, {}};
  }
  // The button's own name is the argument of its single call, so "Name" on the button "Over"
  // journals "Name Over" and tells a test which button was pressed. "Hit" takes no parameter and
  // still runs when given one.
  ui::Button* button(Object* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& op) {
    Object* o = box(parent, name, at, size);
    add<ui::Image>(o);
    return add<ui::Button>(o, [&](ui::Button& b) { b.onClick = {call(op, name)}; });
  }
};

TEST_F(ButtonTest, ATapCallsTheBoundOperationsInOrderWithTheirArguments) {
  Object* target = engine.create("Target");
  ui::Button* b = button(hud, "Buy", {100, 100}, {200, 80}, "Hit");
  // Twelve entries, numbered from 0 as in the log lines below. Entries 0 to 5 and 11 run; 6 to 10
  // each fail for a different reason, and the final Hit shows that a failed entry does not stop
  // those after it.
  b->onClick = {call("Hit"),          call("Count", "3"),      call("Volume", "0.5"), call("Sound", "true"),
                call("Name", "Ana"),  call("Pick"),            call("Count", "three"), call("Move", "1"),
                call("Fly"),          {{}, "Receiver", "Hit", "", {}},          {handler->ref(), "Rocket", "Hit", "", {}},
                call("Hit")};
  // Pick takes an object, so its argument travels as a reference in objectArg rather than as text.
  b->onClick[5].objectArg = target->ref();
  int listened = 0;
  b->addListener([&] { ++listened; });
  frame();

  tap({150, 120});
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Hit", "Count 3", "Volume 0.5", "Sound true", "Name Ana", "Pick /Target", "Hit"}));
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(b->clicks, 1);
  EXPECT_EQ(ui.selected(), b->object().ref()) << "the button pressed last is the selected element";
  // Calls that cannot be made are logged with the button and the entry, and skipped.
  const std::vector<std::string> expectedLog = {
      "ui: /Hud/Buy: on-click 6: 'Count' wants a whole number, the argument is \"three\"",
      "ui: /Hud/Buy: on-click 7: 'Move' takes 2 arguments; a UI call passes at most one",
      "ui: /Hud/Buy: on-click 8: Receiver has no operation 'Fly'",
      "ui: /Hud/Buy: on-click 9: no target object",
      "ui: /Hud/Buy: on-click 10: no component type 'Rocket'",
  };
  // Searches the whole log, so neither the order of these lines nor other lines between them
  // matter.
  for (const auto& line : expectedLog)
    EXPECT_NE(std::find(engine.log().lines().begin(), engine.log().lines().end(), line), engine.log().lines().end()) << line;
}

TEST_F(ButtonTest, OnlyAPressReleasedOverAnInteractableActiveButtonClicks) {
  using P = input::PointerPhase;
  ui::Button* b = button(hud, "Play", {100, 100}, {200, 80}, "Hit");
  // `pointer` is played one event per frame after `setUp`; `clicks` says whether exactly one click
  // or none must result.
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::vector<std::pair<P, Vec2>> pointer;
    bool clicks;
  };
  const Vec2 inside{150, 120}, outside{500, 500};
  const Case cases[] = {
      {"pressed and released on it", [] {}, {{P::Down, inside}, {P::Up, inside}}, true},
      {"slid off before the release", [] {}, {{P::Down, inside}, {P::Move, outside}, {P::Up, outside}}, false},
      {"slid off and back", [] {}, {{P::Down, inside}, {P::Move, outside}, {P::Move, inside}, {P::Up, inside}}, true},
      {"pressed elsewhere, released on it", [] {}, {{P::Down, outside}, {P::Up, inside}}, false},
      {"not interactable", [&] { b->interactable = false; }, {{P::Down, inside}, {P::Up, inside}}, false},
      {"component disabled", [&] { b->setEnabled(false); }, {{P::Down, inside}, {P::Up, inside}}, false},
      {"object hidden", [&] { b->object().setActive(false); }, {{P::Down, inside}, {P::Up, inside}}, false},
      {"made non-interactable while held", [] {}, {{P::Down, inside}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    // Lets a frame pass with the state from setUp before the first pointer event arrives.
    frame();
    // The counter keeps rising across the cases, so each one is judged by the difference.
    const int before = b->clicks;
    for (auto [phase, at] : c.pointer) {
      pointer(phase, at);
      frame();
    }
    // The table holds just the press for this case, because the button has to change between the
    // press and the release.
    if (std::string(c.what) == "made non-interactable while held") {
      b->interactable = false;
      pointer(P::Up, inside);
      frame();
    }
    EXPECT_EQ(b->clicks - before, c.clicks ? 1 : 0);
    // Undoes whatever setUp changed, so the next case starts from a button that can be pressed.
    b->interactable = true;
    b->setEnabled(true);
    b->object().setActive(true);
  }
  // Two of the eight cases click, the plain press and the slide off and back. The total shows that
  // the others did not reach the operation either.
  EXPECT_EQ(receiver->calls.size(), 2u);
}

TEST_F(ButtonTest, TheTopmostButtonTakesThePressAndAPanelStopsIt) {
  // Two overlapping buttons in one canvas: the later sibling draws over the earlier.
  button(hud, "Under", {100, 100}, {300, 300}, "Name");
  // Spans 200 to 500 on both axes, and Under spans 100 to 400: (150, 150) hits Under alone, while
  // (250, 250) lies in both.
  button(hud, "Over", {200, 200}, {300, 300}, "Name");
  // A canvas of a higher order draws over the HUD and takes the press first.
  Object* popup = canvas("Popup", 10);
  // Covers 350 to 450 on both axes, so (375, 375) lies inside Under, Over and Close at once.
  button(popup, "Close", {350, 350}, {100, 100}, "Name");
  // A label over a button hands the press to its button.
  ui::Button* labelled = button(hud, "Labelled", {1000, 100}, {300, 100}, "Name");
  Object* label = box(&labelled->object(), "Label", {0, 0}, {300, 100});
  add<ui::Text>(label, [](auto& t) {
    t.text = "Play";
    t.raycastTarget = true;
  });
  // A plain panel over a button stops the pointer; a disabled button over one lets it through.
  button(hud, "Hidden", {1000, 500}, {100, 100}, "Name");
  // Covers 950 to 1150 across and 450 to 650 down, which hides the whole button beneath; the tap
  // at (1050, 550) must therefore journal nothing.
  Object* panel = box(hud, "Panel", {950, 450}, {200, 200});
  add<ui::Image>(panel);
  button(hud, "Open", {1500, 500}, {100, 100}, "Name");
  button(hud, "Greyed", {1450, 450}, {200, 200}, "Name")->interactable = false;
  frame();

  const std::pair<Vec2, std::string> taps[] = {
      {{150, 150}, "Name Under"}, {{250, 250}, "Name Over"},  {{375, 375}, "Name Close"},
      {{1100, 150}, "Name Labelled"}, {{1050, 550}, ""},       {{1550, 550}, "Name Open"},
  };
  for (const auto& [at, expected] : taps) {
    // Each tap is judged alone, without the calls of the one before.
    receiver->calls.clear();
    tap(at);
    EXPECT_EQ(receiver->calls, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected})
        << at.x << ", " << at.y;
  }
  // The panel stops the pointer but is not itself a result: the hit test gives null, not the
  // button beneath.
  EXPECT_EQ(ui.hitTest({1050, 550}), nullptr);

  // Sorting order beats hierarchy order: the popup, though later, now goes under the HUD.
  popup->get<ui::Canvas>()->sortingOrder = -5;
  receiver->calls.clear();
  // The point still lies in both HUD buttons, and Over wins there as the later sibling.
  tap({375, 375});
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Name Over"});
}

TEST_F(ButtonTest, APressShowsAsATintOrAScaleWhileHeld) {
  using P = input::PointerPhase;
  ui::Button* tinted = button(hud, "Tinted", {100, 100}, {200, 100}, "Hit");
  // A pure red base shows that the state colour is multiplied in: green and blue stay 0 whatever
  // the state.
  tinted->object().get<ui::Image>()->color = Color(1, 0, 0, 1);
  ui::Button* scaled = button(hud, "Scaled", {500, 100}, {200, 100}, "Hit");
  scaled->transition = "scale";
  Object* icon = box(&scaled->object(), "Icon", {0, 0}, {200, 100});
  auto* iconImage = add<ui::Image>(icon);
  frame();
  // Finds the tinted button's image by its left edge at 100; the scaled one starts at 500. If no
  // such image is drawn, the -1 colour matches none of the expected values.
  auto tintDrawn = [&] {
    for (const auto& c : drawn())
      if (c.kind == render::DrawCommand::Kind::Image && c.rect.x == 100) return c.color;
    return Color(-1);
  };
  EXPECT_EQ(tintDrawn(), Color(1, 0, 0, 1));
  pointer(P::Down, {150, 150});
  frame();
  EXPECT_NEAR(tintDrawn().x, 0.78f, 1e-6f) << "pressed: the red times the pressed colour";
  pointer(P::Up, {150, 150});
  frame();
  EXPECT_NEAR(tintDrawn().x, 0.78f, 1e-6f) << "a tap shows for pressSeconds";
  // Enough further frames for pressSeconds to run out, after which the plain colour must be back.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(tintDrawn(), Color(1, 0, 0, 1));
  tinted->interactable = false;
  frame();
  // The non-interactable look darkens red to 0.78 and also halves the alpha, which the pressed
  // check above does not cover.
  EXPECT_EQ(tintDrawn(), Color(0.78f, 0, 0, 0.5f));

  pointer(P::Down, {600, 150});
  frame();
  // 0.9 of the size about the pivot (the top-left corner), the icon inside shrinking with it.
  const render::Rect r = scaled->object().get<ui::RectTransform>()->screenRect();
  // With the pivot in the corner, x stays at 500 while the width shrinks from 200 to 180 and the
  // icon's height from 100 to 90.
  EXPECT_FLOAT_EQ(r.x, 500);
  EXPECT_FLOAT_EQ(r.w, 180);
  EXPECT_FLOAT_EQ(icon->get<ui::RectTransform>()->screenRect().h, 90);
  EXPECT_EQ(iconImage->tint(), Color(1)) << "the scale transition tints nothing";
  pointer(P::Move, {900, 900});  // off the button: it shows released
  frame();
  // No release has been sent, so leaving the button is enough to bring back its full width.
  EXPECT_FLOAT_EQ(scaled->object().get<ui::RectTransform>()->screenRect().w, 200);
}

TEST_F(ButtonTest, TheDriversClickPressesAsATapWouldButNotAnInactiveOrDisabledButton) {
  ui::Button* b = button(hud, "Buy", {100, 100}, {200, 80}, "Hit");
  b->interactable = false;
  auto r = ui.click(*b);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "the Button on /Hud/Buy is not interactable");
  hud->setActive(false);
  // The button is still non-interactable here, so this answer shows that being inactive is
  // reported ahead of it.
  EXPECT_EQ(ui.click(*b).error(), "the Button on /Hud/Buy is inactive");
  // Refused clicks leave nothing behind: no operation ran and no element became selected.
  EXPECT_TRUE(receiver->calls.empty());
  EXPECT_TRUE(ui.selected().isNull());
  hud->setActive(true);
  b->interactable = true;
  EXPECT_TRUE(ui.click(*b));
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Hit"});
  EXPECT_EQ(ui.selected(), b->object().ref());
  // No pointer event or frame has come since the click, so the click itself marks the button as
  // pressed.
  EXPECT_TRUE(b->pressedNow());
}

}  // namespace
}  // namespace bolt::test
