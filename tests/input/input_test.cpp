// The input layer frame by frame: keys and buttons from SDL events and the driver, smoothed
// axes, the largest source winning, pointers from fingers, and gamepads plugged in and out.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/input.h"

namespace bolt::input {
namespace {

// Drives an Input with fabricated SDL events, virtual controls and a virtual pad, in frames of a
// fixed 1/60 s. Events passed to handleEvent are taken up by the next frame, which turns them into
// held, pressed and released states, smoothed axes and pointer events, so a test feeds events,
// runs a frame and then reads. Virtual axis values are an exception and can be read before a frame
// has run. Input keeps its state between frames, so a key left down still counts in the later
// checks of the same test.
constexpr float kDt = 1.0f / 60.0f;

SDL_Event keyEvent(SDL_Keycode sym, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event mouseButton(int button, bool down, int x, int y, uint32_t which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = static_cast<uint8_t>(button);
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window, not pixels: in a 1000 by 500 view, (0.5,
// 0.5) becomes (500, 250).
SDL_Event finger(uint32_t type, int64_t id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  Engine engine;
  // Must stay declared after engine: members are initialised in declaration order, and install
  // needs a constructed engine.
  Input& in = install(engine, std::make_shared<Input>());
  void frame() { engine.frame(kDt); }
};

TEST_F(InputTest, AKeyIsDownInOneFrameHeldUntilItsReleaseAndUpInTheNext) {
  struct Step {
    const char* event;  // what arrives before the frame: "down", "up", "repeat", "tap" or ""
    bool held, down, up;
  };
  const Step steps[] = {
      {"", false, false, false},
      {"down", true, true, false},
      {"repeat", true, false, false},  // auto-repeat is no new press
      {"", true, false, false},
      {"up", false, false, true},
      {"", false, false, false},
      // pressed and released between two frames: still down for one frame, up in the next
      {"tap", true, true, false},
      {"", false, false, true},
  };
  for (const Step& s : steps) {
    // A std::string, because comparing the const char* with a literal would compare addresses.
    const std::string what = s.event;
    if (what == "down") in.handleEvent(keyEvent(SDLK_e, true));
    if (what == "repeat") in.handleEvent(keyEvent(SDLK_e, true, true));
    if (what == "up") in.handleEvent(keyEvent(SDLK_e, false));
    if (what == "tap") {
      in.handleEvent(keyEvent(SDLK_e, true));
      in.handleEvent(keyEvent(SDLK_e, false));
    }
    frame();
    SCOPED_TRACE(testing::Message() << "frame " << in.frame() << " after '" << what << "'");
    EXPECT_EQ(in.key("e"), s.held);
    EXPECT_EQ(in.keyDown("e"), s.down);
    EXPECT_EQ(in.keyUp("e"), s.up);
    EXPECT_FALSE(in.key("return"));
  }
}

TEST_F(InputTest, KeysAreKnownByTheirNamesAndAnUnknownNameIsLoggedOnce) {
  const std::pair<const char*, SDL_Keycode> named[] = {
      {"return", SDLK_RETURN}, {"space", SDLK_SPACE}, {"left shift", SDLK_LSHIFT}, {"6", SDLK_6},
      {"m", SDLK_m},           {"up", SDLK_UP},       {"[2]", SDLK_KP_2},          {"f5", SDLK_F5},
  };
  for (auto [name, sym] : named) in.handleEvent(keyEvent(sym, true));
  frame();
  for (auto [name, sym] : named) {
    EXPECT_TRUE(in.keyDown(name)) << name;
    EXPECT_EQ(keyName(*keyFromName(name)), name);
  }
  EXPECT_FALSE(in.key("no such key"));
  EXPECT_FALSE(in.keyDown("no such key"));
  EXPECT_EQ(std::count(engine.log().lines().begin(), engine.log().lines().end(), "input: no key called 'no such key'"), 1);
}

TEST_F(InputTest, LosingFocusReleasesWhatIsHeld) {
  in.handleEvent(keyEvent(SDLK_w, true));
  frame();
  // No key-up event follows for "w", since SDL stops reporting keys to a window without focus. The
  // release has to come from Input itself, or the key would stay held.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  in.handleEvent(focus);
  frame();
  EXPECT_TRUE(in.keyUp("w"));
  EXPECT_FALSE(in.key("w"));
}

TEST_F(InputTest, KeyboardAxesRampAtTheSensitivityFallAtTheGravityAndSnapThroughZero) {
  // Defaults: sensitivity and gravity 3 per second; at 60 frames a second that is 0.05 a frame.
  auto press = [&](SDL_Keycode k, bool down) { in.handleEvent(keyEvent(k, down)); };
  press(SDLK_d, true);
  for (int i = 1; i <= 4; ++i) {
    frame();
    EXPECT_NEAR(in.axis("Horizontal"), 0.05f * static_cast<float>(i), 1e-5f) << "frame " << i;
    EXPECT_EQ(in.axisRaw("Horizontal"), 1.0f);
  }
  // With the 4 frames above, 34 * 0.05 would be 1.7 without the cap.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(in.axis("Horizontal"), 1.0f) << "capped at 1";
  press(SDLK_d, false);
  frame();
  EXPECT_NEAR(in.axis("Horizontal"), 0.95f, 1e-5f);
  EXPECT_EQ(in.axisRaw("Horizontal"), 0.0f);
  // The axis stands at 0.95 here. Without the snap one frame would only bring it to 0.90; with it,
  // the same frame already reaches -0.05.
  press(SDLK_LEFT, true);  // the opposite key: snap to 0, then ramp towards -1
  frame();
  EXPECT_NEAR(in.axis("Horizontal"), -0.05f, 1e-5f);
  // Left and "a" count as one push, so right cancels them and the axis falls from -0.05 back to 0.
  // If they counted twice, the net push would still be to the left and the axis would move on to
  // -0.10.
  press(SDLK_a, true);  // two keys of the same side are still one full push
  press(SDLK_RIGHT, true);  // and both sides together cancel out
  frame();
  EXPECT_NEAR(in.axis("Horizontal"), 0.0f, 1e-5f);
  EXPECT_EQ(in.axisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(in.axis("Vertical"), 0.0f);
}

TEST_F(InputTest, TheLargestSourceOfAnAxisWinsAndAVirtualValueStaysUntilChanged) {
  in.setVirtualAxis("Vertical", -0.3f);
  EXPECT_FLOAT_EQ(in.axis("Vertical"), -0.3f) << "a virtual value counts at once";
  frame();
  frame();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), -0.3f);
  EXPECT_FLOAT_EQ(in.axisRaw("Vertical"), -0.3f);
  in.handleEvent(keyEvent(SDLK_w, true));
  // Five frames at 0.05 give 0.25. The two frames further down bring 0.35 and so pass over the tie
  // at 0.30. Sizes are compared without their sign, and the winner keeps its own.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_NEAR(in.axis("Vertical"), -0.3f, 1e-6f) << "keys at 0.25 are smaller than the virtual -0.3";
  frame();
  frame();
  EXPECT_NEAR(in.axis("Vertical"), 0.35f, 1e-5f) << "now the keys are larger";
  EXPECT_EQ(in.axisRaw("Vertical"), 1.0f);

  in.setVirtualAxis("Steer", 0.5f);  // a name of an on-screen control only
  frame();
  EXPECT_TRUE(in.hasAxis("Steer"));
  EXPECT_FLOAT_EQ(in.axis("Steer"), 0.5f);
}

TEST_F(InputTest, ButtonsAreHeldWhileAnyOfTheirSourcesIs) {
  // Jump: space or the virtual button; Fire1: left ctrl or the left mouse button.
  in.handleEvent(keyEvent(SDLK_SPACE, true));
  frame();
  EXPECT_TRUE(in.buttonDown("Jump"));
  in.pressVirtualButton("Jump");
  // The key goes up in the same frame in which the virtual button goes down. The sources overlap,
  // so the button as a whole sees neither a release nor a new press.
  in.handleEvent(keyEvent(SDLK_SPACE, false));
  frame();
  EXPECT_TRUE(in.button("Jump")) << "the virtual button still holds it";
  EXPECT_FALSE(in.buttonDown("Jump"));
  EXPECT_FALSE(in.buttonUp("Jump"));
  in.releaseVirtualButton("Jump");
  frame();
  EXPECT_TRUE(in.buttonUp("Jump"));

  in.handleEvent(mouseButton(SDL_BUTTON_LEFT, true, 10, 20));
  in.handleEvent(mouseButton(SDL_BUTTON_LEFT, false, 10, 20));
  frame();
  EXPECT_TRUE(in.buttonDown("Fire1")) << "a click shorter than a frame";
  EXPECT_TRUE(in.keyDown("mouse 0"));
  frame();
  EXPECT_TRUE(in.buttonUp("Fire1"));

  in.pressVirtualButton("Fire1");
  in.releaseVirtualButton("Fire1");
  frame();
  EXPECT_TRUE(in.buttonDown("Fire1")) << "the driver's tap";
  frame();
  EXPECT_TRUE(in.buttonUp("Fire1"));
  EXPECT_FALSE(in.button("Fire1"));
  // An unknown button simply reads as not held; hasButton is what tells it from a known one at
  // rest.
  EXPECT_FALSE(in.button("Fly"));
  EXPECT_FALSE(in.hasButton("Fly"));
}

TEST_F(InputTest, ACapturedPointerSteersWithTheMouseAndAReleasedOnePointsAtTheUi) {
  in.setViewSize({1000, 500});
  struct Case {
    const char* what;
    bool locked, released;
    bool captured, mouseFeeds;
    Vec2 clickSeenAt;  // where the UI sees a click at (100, 50)
  };
  const Case cases[] = {
      {"no lock asked for", false, false, false, true, {100, 50}},
      {"a release without a lock changes nothing", false, true, false, true, {100, 50}},
      {"captured", true, false, true, true, {500, 250}},
      {"locked but released", true, true, false, false, {100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    in.setPointerLocked(c.locked);
    in.setPointerReleased(c.released);
    EXPECT_EQ(in.pointerCaptured(), c.captured);
    EXPECT_EQ(in.mouseFeedsBindings(), c.mouseFeeds);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 50;
    motion.motion.xrel = 10;
    in.handleEvent(motion);
    in.handleEvent(mouseButton(SDL_BUTTON_LEFT, true, 100, 50));
    frame();
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), c.mouseFeeds ? 1.0f : 0.0f) << "10 pixels times 0.1";
    EXPECT_EQ(in.button("Fire1"), c.mouseFeeds);
    EXPECT_TRUE(in.key("mouse 0")) << "the key itself is still held";
    std::vector<PointerEvent> seen = in.pointerEvents();
    ASSERT_FALSE(seen.empty());
    // The motion was sent before the click, so the click is the last event whether or not the
    // motion is listed. While captured it is placed at the centre of the view, (500, 250).
    EXPECT_EQ(seen.back().position, c.clickSeenAt);
    EXPECT_EQ(seen.size(), c.captured ? 1u : 2u) << "a captured pointer's movement is no pointer move";

    // The right stick and the driver's (or a track pad's) value turn the view either way.
    in.setVirtualPadAxis(SDL_CONTROLLER_AXIS_RIGHTX, -0.5f);
    in.handleEvent(mouseButton(SDL_BUTTON_LEFT, false, 100, 50));
    frame();
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), -0.5f);
    // Virtual values stay until changed, so both are set back to 0 and the mouse button is let go
    // above; otherwise they would leak into the next case.
    in.setVirtualPadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    in.setVirtualAxis("Mouse Y", 0.25f);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 0.25f);
    in.setVirtualAxis("Mouse Y", 0);
    frame();
  }
  // Released after the poll (the capture rule runs after the input system): the frame's
  // readers already see the mouse left out.
  in.setPointerLocked(true);
  in.setPointerReleased(false);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 20;
  in.handleEvent(motion);
  frame();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2.0f);
  // No frame runs between this call and the checks. The 20 pixels already polled as 2.0 must drop
  // out at once, so the release has to affect reading and not just the next poll.
  in.setPointerReleased(true);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(in.axisRaw("Mouse X"), 0.0f);
}

TEST_F(InputTest, FingersBecomePointersInPixelsAndTheMouseTheyFakeIsIgnored) {
  in.setViewSize({1000, 500});
  in.handleEvent(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  in.handleEvent(finger(SDL_FINGERDOWN, 78, 0.1f, 0.2f));
  in.handleEvent(mouseButton(SDL_BUTTON_LEFT, true, 500, 250, SDL_TOUCH_MOUSEID));  // SDL's copy of the first finger
  frame();
  ASSERT_EQ(in.pointerEvents().size(), 2u);
  EXPECT_EQ(in.pointerEvents()[0].id, 1);
  EXPECT_EQ(in.pointerEvents()[0].position, Vec2(500, 250));
  EXPECT_EQ(in.pointerEvents()[1].id, 2);
  EXPECT_FALSE(in.key("mouse 0"));
  in.handleEvent(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  // Sent after the lift of finger 77, because id 1 has to be free by then. Finger 78 keeps id 2
  // throughout, and the events are listed in the order they arrived.
  in.handleEvent(finger(SDL_FINGERDOWN, 79, 0.9f, 0.9f));  // takes the freed id 1
  in.handleEvent(finger(SDL_FINGERMOTION, 78, 0.2f, 0.2f));
  frame();
  ASSERT_EQ(in.pointerEvents().size(), 3u);
  EXPECT_EQ(in.pointerEvents()[0].phase, PointerPhase::Up);
  EXPECT_EQ(in.pointerEvents()[1].id, 1);
  EXPECT_EQ(in.pointerEvents()[2].phase, PointerPhase::Move);
  EXPECT_EQ(in.pointerEvents()[2].position, Vec2(200, 100));
  // Fingers 78 and 79 are still down, but pointer events last one frame, and a resting finger adds
  // none.
  frame();
  EXPECT_TRUE(in.pointerEvents().empty());
}

// SDL's virtual joysticks stand in for a real pad: plugged in, moved and pulled out again.
TEST_F(InputTest, GamepadsArePluggedInAndOutWhileTheGameRuns) {
  // Without this hint SDL drops joystick input while the program has no focused window.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (!in.enableGamepads(engine.log())) GTEST_SKIP() << "SDL's game controller subsystem is not available here";
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // One raw axis and button for each controller enumerator, so the calls below can pass the
  // enumerators as raw indexes.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  if (device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr);
  // SDL_JoystickUpdate turns the values set on the virtual device into events. They have to be
  // drained into Input before the frame that should show them.
  auto pump = [&] {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) in.handleEvent(e);
    frame();
  };
  pump();
  ASSERT_EQ(in.gamepadCount(), 1) << "the added event opened it";
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // SDL's stick y is negative upwards while "Vertical" is positive upwards, so about -0.5 has to
  // read as 0.5.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -16384);  // half up
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_Y, 1);
  pump();
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
  EXPECT_NEAR(in.axis("Vertical"), 0.5f, 1e-3f);
  EXPECT_TRUE(in.buttonDown("Jump"));
  // About 0.09 of the full 32767. The axis drops from 1 to 0 within one frame, without the gradual
  // fall that keys have.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  pump();
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);

  SDL_JoystickClose(stick);
  // Pulled out with the stick still half up and Y still pressed, and neither is reset first. Input
  // has to drop both with the pad, or the hero would keep moving.
  SDL_JoystickDetachVirtual(device);
  pump();
  EXPECT_EQ(in.gamepadCount(), 0);
  EXPECT_EQ(in.axis("Vertical"), 0.0f);
  EXPECT_FALSE(in.button("Jump"));
}

}  // namespace
}  // namespace bolt::input
