// A windowed run's wiring: SDL events pumped by the real window reach the input layer and the
// UI, the key bindings come from (and are written to) the player's settings folder, and the
// capture rule holds and frees the window's pointer.
// Skipped without a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/input_and_ui.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/kits/combat/player_controller.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_window.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

// Pushes raw SDL events into the queue and lets engine.frame() pump them, so the whole path from
// window to button is exercised instead of the injection calls used elsewhere.
TEST(WindowInput, EventsFromTheWindowPressButtonsAndKeys) {
  registerUiForTests();
  auto w = openTestWindow(640, 360);
  if (!w) GTEST_SKIP() << w.error();
  std::shared_ptr<render::Window> window = *w;
  TempDir config;
  // Has to be set before playerBindings() runs, so that the settings are read from and written to
  // the temporary folder, not the real one of whoever runs the test.
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  Engine engine;
  engine.log().echo = false;
  auto r = installGlRenderer(engine, window);
  ASSERT_TRUE(r) << r.error();
  app::installInputAndUi(engine, app::playerBindings(engine.log()));
  EXPECT_TRUE(std::filesystem::exists(config / "boltcity/input.json")) << "the defaults are written for the player to edit";

  // A button filling the left half of the window (the canvas scales 1920 x 1080 to 640 x 360).
  Object* hud = engine.create("Hud");
  hud->add<ui::Canvas>();
  Object* left = engine.create("Left", hud);
  auto* rt = left->add<ui::RectTransform>();
  // Anchors from (0, 0) to (0.5, 1) with no extra size cover x from 0 to 320 in the 640 pixel
  // window, so a click at x = 100 hits and one at x = 500 misses.
  rt->anchorMin = Vec2(0);
  rt->anchorMax = Vec2(0.5f, 1);
  rt->sizeDelta = Vec2(0);
  left->add<ui::Image>();
  auto* button = left->add<ui::Button>();
  engine.frame(1.0f / 60);

  // SDL_PushEvent returns 1 on success and copies the event, so the same structs can be changed
  // and pushed again later. The assertion leaves only the lambda, not the test.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 200;
  push(down);
  // Copying the press keeps button and position equal; only the type differs.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  push(up);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_m;
  push(key);
  engine.frame(1.0f / 60);
  EXPECT_EQ(button->clicks, 1);
  auto* in = engine.service<input::Input>();
  // These report presses of the frame just run, so they have to be checked before the next
  // engine.frame().
  EXPECT_TRUE(in->keyDown("m"));
  EXPECT_TRUE(in->buttonDown("Fire1")) << "the left mouse button is a Fire1 too";

  down.button.x = up.button.x = 500;  // the right half: nothing there
  push(down);
  push(up);
  engine.frame(1.0f / 60);
  EXPECT_EQ(button->clicks, 1);
  // The variable belongs to the process, and the folder it names is gone once this test ends.
  unsetenv("XDG_CONFIG_HOME");
}

// Follows the capture through its changes: held with a hero in play, freed while left Alt is down,
// held again on release, and freed for good when the hero is gone.
TEST(WindowInput, TheHeroInPlayHoldsTheWindowsPointerAndTheFreeKeyLetsItGo) {
  registerUiForTests();
  kits::combat::registerCombatKitTypes();
  auto w = openTestWindow(640, 360);
  if (!w) GTEST_SKIP() << w.error();
  std::shared_ptr<render::Window> window = *w;
  Engine engine;
  engine.log().echo = false;
  auto r = installGlRenderer(engine, window);
  ASSERT_TRUE(r) << r.error();
  app::installInputAndUi(engine, input::Bindings::defaults());
  Object* hero = engine.create("Hero");
  hero->setTag("Player");
  // The controller is looked up in the registry, so registerCombatKitTypes() must have run first.
  hero->add(Registry::get().of<kits::combat::PlayerController>());
  engine.frame(1.0f / 60);
  auto* in = engine.service<input::Input>();
  if (!in) FAIL() << "no input service";
  ASSERT_TRUE(in->pointerCaptured());
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE) << "held in the window: " << SDL_GetError();
  // SDL_QUERY reads the cursor state without changing it.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

  auto alt = [](bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = SDLK_LALT;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  alt(true);
  engine.frame(1.0f / 60);
  EXPECT_FALSE(in->pointerCaptured());
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "a freed pointer shows";
  // Nothing but the release is sent, so the lock has to come back by itself on the next frame.
  alt(false);
  engine.frame(1.0f / 60);
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);

  hero->destroy();
  engine.frame(1.0f / 60);
  engine.frame(1.0f / 60);
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE) << "no hero in play, no lock";
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // The reference is static and outlives this engine, so it is cleared to keep a later test from
  // starting with a destroyed hero.
  kits::combat::GlobalConditions::mainPlayer = {};
}

}  // namespace
}  // namespace bolt::test
