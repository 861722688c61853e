// Key and gamepad shortcuts of buttons: they press what a tap could press, once per key press.
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include "platform/ui/button.h"
#include "platform/ui/button_shortcut.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

class ShortcutTest : public UiFixture {
 protected:
  /// A button at `at` whose clicks count into `clicks`, with Escape and the pad's start as shortcuts.
  ui::Button* button(Object* parent, const std::string& name, Vec2 at, int& clicks) {
    Object* o = box(parent, name, at, {200, 100});
    add<ui::Image>(o);
    auto* b = add<ui::Button>(o);
    b->addListener([&clicks] { ++clicks; });
    add<ui::ButtonShortcut>(o, [](ui::ButtonShortcut& s) {
      s.keys = {"escape"};
      s.padButtons = {"start"};
    });
    return b;
  }
  void escape() {
    in.pressKey(SDLK_ESCAPE);
    in.releaseKey(SDLK_ESCAPE);
    frame();
    frame();
  }
  void start() {
    in.pressVirtualPadButton(SDL_CONTROLLER_BUTTON_START);
    in.releaseVirtualPadButton(SDL_CONTROLLER_BUTTON_START);
    frame();
    frame();
  }
};

TEST_F(ShortcutTest, TheKeyAndThePadButtonPressTheButtonOnceEach) {
  int clicks = 0;
  button(canvas(), "Pause", {100, 100}, clicks);
  frame();
  escape();
  EXPECT_EQ(clicks, 1);
  start();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ShortcutTest, ADialogAnswersTheKeyInsteadOfTheButtonItCoversAndOnlyOncePerPress) {
  // The pause button opens a panel whose resume button has the same shortcut and sits elsewhere.
  int paused = 0, resumed = 0;
  Object* hud = canvas("Hud", 0);
  ui::Button* pause = button(hud, "Pause", {100, 100}, paused);
  Object* panelCanvas = canvas("PausePanel", 1);
  Object* backdrop = box(panelCanvas, "Backdrop", {0, 0}, {1920, 1080});
  add<ui::Image>(backdrop);
  ui::Button* resume = button(backdrop, "Resume", {800, 500}, resumed);
  panelCanvas->setActive(false);
  pause->addListener([&] { panelCanvas->setActive(true); });
  resume->addListener([&] { panelCanvas->setActive(false); });
  frame();

  escape();
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(resumed, 0) << "the press that opened the panel must not also close it";
  EXPECT_TRUE(panelCanvas->activeSelf());
  escape();
  EXPECT_EQ(paused, 1) << "the pause button lies under the panel's backdrop";
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(panelCanvas->activeSelf());
}

TEST_F(ShortcutTest, NothingHappensForAButtonThatCannotBePressedOrWhileTyping) {
  int clicks = 0;
  Object* c = canvas();
  ui::Button* b = button(c, "Back", {100, 100}, clicks);
  Object* field = box(c, "Name", {600, 100}, {300, 80});
  add<ui::Image>(field);
  auto* input = add<ui::InputField>(field);
  frame();

  b->interactable = false;
  escape();
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  ui.focus(*input);
  in.pressKey(SDLK_ESCAPE);  // the typist's Escape ends the edit, nothing more
  in.injectText({input::TextEvent::Kind::Cancel, {}});
  in.releaseKey(SDLK_ESCAPE);
  frame();
  EXPECT_EQ(clicks, 0);
  frame();
  escape();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace bolt::test
