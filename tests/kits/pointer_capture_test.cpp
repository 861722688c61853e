// The capture rule: the pointer is captured while the hero plays and freed while the player
// holds the free key or a panel is up; only a captured mouse turns the orbit camera.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/key_names.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/kits/combat/orbit_camera.h"
#include "platform/kits/combat/player_controller.h"
#include "platform/kits/combat/pointer_capture.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/ui/image.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

using kits::combat::GlobalConditions;
using kits::combat::PointerPanel;

// Reports a living hero throughout, so death can never be the reason a pointer is free.
struct AliveHero : kits::combat::HeroState {
  bool heroDead() const override { return false; }
};

class PointerCaptureTest : public UiFixture {
 protected:
  // The kit's types, hero state and capture are in place before the controller is added. The
  // closing frame lets the hero take the lock, so a test may expect a captured pointer from its
  // first line.
  PointerCaptureTest() {
    kits::combat::registerCombatKitTypes();
    kits::combat::installHeroState(engine, std::make_shared<AliveHero>());
    kits::combat::installPointerCapture(engine);
    hero->setTag("Player");
    add<kits::combat::PlayerController>(hero);  // the hero's spawn: it is the hero in play
    cam = add<kits::combat::OrbitCamera>(engine.create("Camera"), [&](kits::combat::OrbitCamera& c) {
      c.target = hero->ref();
      c.collide = false;
    });
    frame();
  }
  // mainPlayer is static and outlives the fixture, so it is cleared to keep this engine's hero out
  // of the next test.
  ~PointerCaptureTest() override { GlobalConditions::mainPlayer = {}; }

  /// A canvas drawn over the others with one full-screen image, as a panel's backdrop.
  Object* backdrop(const std::string& name, int order = 7) {
    Object* c = canvas(name, order);
    Object* b = box(c, "Backdrop", {0, 0}, {0, 0});
    auto* rt = b->get<ui::RectTransform>();
    // Anchors from 0 to 1 stretch the rectangle over its whole canvas, which is how a box of size
    // zero fills the screen.
    rt->anchorMin = Vec2(0);
    rt->anchorMax = Vec2(1);
    b->add<ui::Image>();
    return c;
  }
  /// How far the camera turns in one frame of 10 pixels of mouse movement.
  float turnByMouse() {
    // The motion enters as an SDL event, the way a real mouse's would. With the pointer captured,
    // 10 pixels turn the camera by exactly xSpeed in one frame, the same as the right stick held
    // fully over.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 10;
    in.handleEvent(motion);
    const float before = cam->yaw();
    frame();
    return cam->yaw() - before;
  }
  void altKey(bool down) {
    const input::KeyCode k = *input::keyFromName("left alt");
    if (down) in.pressKey(k);
    else in.releaseKey(k);
  }

  // Created by its initializer, before the constructor body tags it and adds the controller.
  Object* hero = engine.create("Hero");
  kits::combat::OrbitCamera* cam = nullptr;
};

TEST_F(PointerCaptureTest, CapturedInPlayFreedByTheKeyOrAPanelAndOnlyACapturedMouseOrbits) {
  // Each case sets the screen up and answers how to undo it.
  struct Case {
    const char* what;
    std::function<std::function<void()>()> set;
    bool captured;
  };
  // The pointer is captured by value because the local that held it is gone by the time the undo
  // runs.
  auto removing = [](Object* o) { return [o] { o->destroy(); }; };
  const Case cases[] = {
      {"in play", [] { return [] {}; }, true},
      {"the free key held", [&] { altKey(true); return std::function<void()>([&] { altKey(false); }); }, false},
      {"a panel's backdrop", [&] { return removing(backdrop("Pause_panel")); }, false},
      {"a dialog off the middle, marked", [&] {
         // This box ends at (320, 220), well short of the screen's middle, so the PointerPanel
         // mark is what makes it free the pointer.
         Object* c = canvas("Dialog", 5);
         box(c, "Box", {20, 20}, {300, 200})->add<ui::Image>();
         c->add<PointerPanel>();
         return removing(c);
       }, false},
      {"a button in a corner of the HUD", [&] {
         // Also a small image in a corner, but without the mark, so play goes on captured.
         Object* c = canvas("Hud", 1);
         box(c, "Pause_Btn", {20, 20}, {100, 100})->add<ui::Image>();
         return removing(c);
       }, true},
      {"a full-screen overlay marked as no panel", [&] {
         // The same full-screen backdrop that frees the pointer above. Only freesPointer = false
         // changes the outcome.
         Object* c = backdrop("Flash");
         c->add<PointerPanel>()->freesPointer = false;
         return removing(c);
       }, true},
      {"the camera track pad over the middle", [&] {
         Object* c = canvas("touch_pad", 0);
         add<kits::touch::TouchPad>(box(c, "Pad", {0, 0}, {1920, 1080}));
         return removing(c);
       }, true},
      {"a backdrop over the track pad", [&] {
         // The pad's canvas has order 0 and the backdrop's has 7, so the pad underneath must not
         // keep the panel from freeing the pointer.
         Object* pad = canvas("touch_pad", 0);
         add<kits::touch::TouchPad>(box(pad, "Pad", {0, 0}, {1920, 1080}));
         Object* panel = backdrop("Player_health_restore");
         return std::function<void()>([pad, panel] {
           pad->destroy();
           panel->destroy();
         });
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto undo = c.set();
    // With the free key, the press and the motion are handled in the same single frame, so the
    // release must take effect before the camera uses the movement.
    const float turned = turnByMouse();
    // Locked and captured differ: the hero keeps its lock while a panel or the key suspends the
    // capture.
    EXPECT_TRUE(in.pointerLocked()) << "the hero's lock stands throughout";
    EXPECT_EQ(in.pointerCaptured(), c.captured);
    EXPECT_EQ(in.pointerReleased(), !c.captured) << "a freed pointer shows";
    EXPECT_NEAR(turned, c.captured ? cam->xSpeed : 0.0f, 1e-4f);
    // The pad's right stick turns it whatever the pointer does.
    in.setVirtualPadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1);
    frame();
    const float before = cam->yaw();
    frame();
    EXPECT_NEAR(cam->yaw() - before, cam->xSpeed, 1e-4f);
    in.setVirtualPadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    // Undone before the closing frame, so the next case starts from plain play again.
    undo();
    frame();
  }
}

TEST_F(PointerCaptureTest, AReleasedMouseDraggedOverTheTrackPadDoesNotTurnTheView) {
  Object* pad = canvas("touch_pad", 0);
  // Without smoothing the whole drag shows in the frame it happens, so a single frame is enough to
  // judge it.
  add<kits::touch::TouchPad>(box(pad, "Pad", {0, 0}, {1920, 1080}), [](kits::touch::TouchPad& p) { p.smoothing = 0; });
  frame();
  struct Case {
    const char* what;
    // 0 is the mouse and 1 a finger. Only the mouse is stopped by the held key.
    int pointer;
    bool altHeld;
    bool turns;
  };
  const Case cases[] = {
      {"a finger", 1, false, true},
      {"a finger while the mouse is released", 1, true, true},
      {"the released mouse", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    altKey(c.altHeld);
    frame();  // held before the press, as a hand does it
    pointer(input::PointerPhase::Down, {600, 500}, c.pointer);
    frame();
    // Read after the press has had its frame, so only the drag can change the yaw.
    const float before = cam->yaw();
    pointer(input::PointerPhase::Move, {700, 500}, c.pointer);
    frame();
    EXPECT_EQ(cam->yaw() != before, c.turns);
    // The pointer goes up while the key is still held, so the drag ends under the same conditions
    // it was made in.
    pointer(input::PointerPhase::Up, {700, 500}, c.pointer);
    altKey(false);
    frame();
    frame();
  }
}

TEST_F(PointerCaptureTest, TheLockComesWithTheHeroAndGoesWithIt) {
  EXPECT_TRUE(in.pointerCaptured());
  EXPECT_FALSE(in.pointerVisible());
  // Deactivating the hero is enough to drop the lock, and activating it again brings the lock back
  // without a new controller.
  hero->setActive(false);
  frame();
  EXPECT_FALSE(in.pointerLocked());
  EXPECT_TRUE(in.pointerVisible());
  // Capture only matters while a lock is held. With no hero in play the uncaptured mouse turns the
  // camera by the full xSpeed.
  EXPECT_NEAR(turnByMouse(), cam->xSpeed, 1e-4f) << "without a lock the mouse is as it always was";
  hero->setActive(true);
  frame();
  EXPECT_TRUE(in.pointerCaptured());
  hero->destroy();
  frame();
  frame();
  EXPECT_FALSE(in.pointerLocked()) << "a removed hero is out of play";
}

}  // namespace
}  // namespace bolt::test
