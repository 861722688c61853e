// The settings panel on the real menu scene with the game's services over a settings folder:
// volumes reach the audio system, and a key or pad button pressed while capturing becomes the
// binding (through the real input), written to the bindings file; Escape cancels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "flow/settings_panel.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/bindings.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/game_services.h"
#include "tests/support/temp_dir.h"

namespace bolt::flow {
namespace {

constexpr const char* kBox = "/SettingsPanel/Window/Box/";

class SettingsPanelTest : public ::testing::Test {
 protected:
  SettingsPanelTest() {
    engine.log().echo = false;
    EXPECT_TRUE(engine.scenes().loadNow("MainMenu"));
    frames(4 * 60);  // the first visit's loading overlay covers the menu for 3 s
    panel = engine.findPath("/SettingsPanel")->get<SettingsPanel>();
    click("/Canvas/Settings");
    frames(1);
  }
  static app::ServiceChoices choices(const test::TempDir& dir) {
    app::ServiceChoices c = test::GameServices::headless();
    c.configDir = dir / "cfg";
    return c;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60);
  }
  void click(const std::string& path) {
    Object* o = engine.findPath(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(engine.service<ui::UiSystem>()->click(*o->get<ui::Button>())) << path;
  }
  std::string text(const std::string& path) { return engine.findPath(path)->get<ui::Text>()->text; }
  bool shown(const std::string& path) { return engine.findPath(path)->activeInHierarchy(); }
  /// A key pressed and let go on the keyboard, as SDL hands it to the input layer.
  void typeKey(SDL_Keycode k) {
    auto& in = *engine.service<input::Input>();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    in.handleEvent(e);
    frames(1);
    e.type = SDL_KEYUP;
    in.handleEvent(e);
    frames(1);
  }
  const input::Bindings& bindings() { return engine.service<input::Input>()->bindings(); }
  input::Bindings onDisk() { return *input::loadBindings(dir / "cfg" / input::kBindingsFileName); }

  test::TempDir dir;
  Engine engine;
  test::GameServices services{engine, choices(dir)};
  SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, AKeyPressedWhileCapturingBecomesTheBindingAndLeavesTheActionThatHadIt) {
  ASSERT_TRUE(shown("/SettingsPanel/Window"));
  EXPECT_EQ(text(std::string(kBox) + "Rows/Jump/Key/Label"), "SPACE");
  click(std::string(kBox) + "Rows/Jump/Key");
  EXPECT_TRUE(shown("/SettingsPanel/Prompt"));
  EXPECT_EQ(panel->capturing(), "Jump");
  typeKey(SDLK_q);  // Guard's key until now

  EXPECT_FALSE(shown("/SettingsPanel/Prompt"));
  EXPECT_EQ(panel->capturing(), "");
  EXPECT_EQ(bindings().button("Jump")->keys, std::vector<input::KeyCode>{*input::keyFromName("q")});
  EXPECT_TRUE(bindings().button("Guard")->keys.empty()) << "one key does one thing";
  EXPECT_EQ(onDisk().button("Jump")->keys, bindings().button("Jump")->keys);
  EXPECT_EQ(text(std::string(kBox) + "Rows/Jump/Key/Label"), "Q");
  EXPECT_EQ(text(std::string(kBox) + "Rows/Guard/Key/Label"), "-");

  // The game sees it: q jumps now, space no longer does.
  auto& in = *engine.service<input::Input>();
  in.pressKey(*input::keyFromName("q"));
  frames(1);
  EXPECT_TRUE(in.buttonDown("Jump"));

  // An axis end changes its first key only; the arrow stays. Fire1 keeps its mouse button.
  click(std::string(kBox) + "Rows/Horizontal+/Key");
  typeKey(SDLK_l);
  EXPECT_EQ(text(std::string(kBox) + "Rows/Horizontal+/Key/Label"), "L / RIGHT");
  click(std::string(kBox) + "Rows/Fire1/Key");
  typeKey(SDLK_k);
  EXPECT_EQ(text(std::string(kBox) + "Rows/Fire1/Key/Label"), "K / MOUSE L");

  // Chosen with the keyboard: the Return that pressed the row is not taken as its answer.
  auto& ui = *engine.service<ui::UiSystem>();
  ui.setSelected(engine.findPath(std::string(kBox) + "Rows/Dodge/Key")->ref());
  typeKey(SDLK_RETURN);  // wakes the navigation only
  ASSERT_EQ(panel->capturing(), "");
  typeKey(SDLK_RETURN);
  EXPECT_EQ(panel->capturing(), "Dodge");
  EXPECT_EQ(bindings().button("Dodge")->keys, std::vector<input::KeyCode>{*input::keyFromName("c")});
  typeKey(SDLK_RETURN);
  EXPECT_EQ(bindings().button("Dodge")->keys, std::vector<input::KeyCode>{*input::keyFromName("return")});
}

TEST_F(SettingsPanelTest, EscapeCancelsTheCaptureWithoutClosingThePanelAndDefaultsResetEverything) {
  const input::Bindings before = bindings();
  click(std::string(kBox) + "Rows/Jump/Key");
  typeKey(SDLK_ESCAPE);
  EXPECT_EQ(panel->capturing(), "");
  EXPECT_FALSE(shown("/SettingsPanel/Prompt"));
  EXPECT_TRUE(shown("/SettingsPanel/Window")) << "the Escape that cancels is not also the panel's close shortcut";
  EXPECT_EQ(bindings().button("Jump")->keys, before.button("Jump")->keys);
  typeKey(SDLK_ESCAPE);
  EXPECT_FALSE(shown("/SettingsPanel/Window")) << "with no capture, Escape closes the panel";

  // A pad button, pressed on the pad every pad query counts.
  click("/Canvas/Settings");
  click(std::string(kBox) + "Rows/Jump/Pad");
  auto& in = *engine.service<input::Input>();
  in.pressVirtualPadButton(SDL_CONTROLLER_BUTTON_X);
  frames(2);
  in.releaseVirtualPadButton(SDL_CONTROLLER_BUTTON_X);
  frames(1);
  EXPECT_EQ(bindings().button("Jump")->gamepad, std::vector<int>{SDL_CONTROLLER_BUTTON_X});
  EXPECT_TRUE(bindings().button("Fire3")->gamepad.empty());
  EXPECT_EQ(text(std::string(kBox) + "Rows/Jump/Pad/Label"), "X");

  click(std::string(kBox) + "Sensitivity/Up");
  click(std::string(kBox) + "Invert/Toggle");
  EXPECT_NEAR(bindings().axis("Mouse Y")->sensitivity, 0.12f, 1e-5);
  EXPECT_TRUE(onDisk().axis("Mouse Y")->mouseInvert);
  EXPECT_EQ(text(std::string(kBox) + "Invert/Toggle/Value"), "ON");
  click(std::string(kBox) + "Defaults");
  EXPECT_EQ(input::bindingsJson(bindings()), input::bindingsJson(input::Bindings::defaults()));
  EXPECT_EQ(input::bindingsJson(onDisk()), input::bindingsJson(input::Bindings::defaults()));
  // A row for a button the bindings lack is hidden.
  EXPECT_EQ(shown(std::string(kBox) + "Rows/FreePointer"), bindings().button("FreePointer") != nullptr);
}

TEST_F(SettingsPanelTest, VolumeStepsReachTheAudioGroupsAndTheFileAndStayInRange) {
  auto& audio = audio::AudioSystem::of(engine);
  for (int i = 0; i < 3; ++i) click(std::string(kBox) + "Music/Down");
  click(std::string(kBox) + "Effects/Down");
  EXPECT_FLOAT_EQ(audio.groupVolume(audio::VolumeGroup::Music), 0.7f);
  EXPECT_FLOAT_EQ(audio.groupVolume(audio::VolumeGroup::Effects), 0.9f);
  EXPECT_EQ(text(std::string(kBox) + "Music/Value"), "70%");
  for (int i = 0; i < 12; ++i) click(std::string(kBox) + "Music/Down");
  EXPECT_EQ(audio.groupVolume(audio::VolumeGroup::Music), 0.0f);
  for (int i = 0; i < 12; ++i) click(std::string(kBox) + "Effects/Up");
  EXPECT_EQ(audio.groupVolume(audio::VolumeGroup::Effects), 1.0f);
  Log log;
  const PlayerSettings saved = loadPlayerSettings(dir / "cfg", log);
  EXPECT_EQ(saved.musicVolume, 0.0f);
  EXPECT_EQ(saved.effectsVolume, 1.0f);

  // The menu's music is in the music group; its switch still silences it whatever the volume.
  click(std::string(kBox) + "Music/Up");
  auto* music = engine.findWithTag("BGSound")->get<audio::AudioSource>();
  EXPECT_EQ(music->group, "music");
  click(std::string(kBox) + "Close");
  click("/Canvas/Music/On");
  frames(1);
  EXPECT_FALSE(music->isPlaying());

  // The window sizes cycle through the panel's list (headless: remembered, nothing to resize).
  click("/Canvas/Settings");
  click(std::string(kBox) + "Resolution/Up");
  EXPECT_EQ(text(std::string(kBox) + "Resolution/Value"), "1600X900");
  click(std::string(kBox) + "Resolution/Down");
  click(std::string(kBox) + "Resolution/Down");
  EXPECT_EQ(text(std::string(kBox) + "Resolution/Value"), "DESKTOP");
  EXPECT_TRUE(loadPlayerSettings(dir / "cfg", log).desktopSized());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace bolt::flow
