// The mix holds while the window has no focus: focus events from a real window (under Xvfb)
// reach the audio through the window's event pump, the app's focus feed and the engine's
// focus notification.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/window_focus.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/audio/windowed_audio.h"
#include "platform/core/engine.h"
#include "platform/render/window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_window.h"

// Sanitizer builds only: Mesa's driver is unloaded before the leak check, and only the slow
// unwinder keeps the frames that tests/lsan.supp matches its leak by.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace bolt::audio {
namespace {

void pushWindowEvent(const render::Window& window, Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window.sdlWindow());
  e.window.event = which;
  SDL_PushEvent(&e);
}

TEST(WindowFocus, TheEnginesFocusNotificationHoldsTheClockWithoutAWindow) {
  test::TempDir dir;
  registerAudioTypes();
  Engine engine;
  engine.log().echo = false;
  engine.setWindowFocused(false);  // before the audio exists: it starts held
  AudioSystem& audio = AudioSystem::install(engine, dir.path(), nullptr);
  EXPECT_FALSE(audio.focused());
  engine.setWindowFocused(true);
  audio.clips().add("clip:long", AudioClip{.address = {}, .samples = std::vector<int16_t>(kSampleRate)});
  auto* source = engine.create("Music")->add<AudioSource>();
  source->clip = ClipRef{{"clip:long"}};
  source->Play();
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) engine.frame(0.1f);
  };
  run(5);

  engine.setWindowFocused(false);
  run(20);
  EXPECT_TRUE(source->isPlaying()) << "the 1 s clip stood still while unfocused";
  engine.setWindowFocused(true);
  run(4);
  EXPECT_TRUE(source->isPlaying());
  run(2);
  EXPECT_FALSE(source->isPlaying()) << "it played its remaining half second once focused";
}

TEST(WindowFocus, LosingFocusHoldsTheMixAndRegainingItLetsItGo) {
  auto opened = test::openTestWindow(160, 120);
  if (!opened) GTEST_SKIP() << opened.error();
  std::shared_ptr<render::Window> window = *opened;
  test::TempDir dir;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (dir / "device.raw").c_str(), 1);
  registerAudioTypes();
  Engine engine;
  engine.log().echo = false;
  test::attachWindow(engine, window);
  app::installWindowFocus(engine);

  AudioSystem& audio = installWindowedAudio(engine, dir.path());
  audio.clips().add("clip:long", AudioClip{.address = {}, .samples = std::vector<int16_t>(kSampleRate)});
  auto* source = engine.create("Music")->add<AudioSource>();
  source->clip = ClipRef{{"clip:long"}};
  source->Play();
  engine.frame(0.1f);

  pushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
  engine.frame(0.1f);  // the frame's input poll pumps the event to the listeners
  EXPECT_FALSE(audio.focused());
  ASSERT_TRUE(engine.log().lines().empty()) << "the disk driver opened: " << engine.log().lines().front();
  EXPECT_EQ(Mix_Paused(-1), 1) << "the device holds the channel";
  for (int i = 0; i < 20; ++i) engine.frame(0.1f);
  EXPECT_TRUE(source->isPlaying()) << "2 s later the 1 s clip is still where it was";

  pushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
  engine.frame(0.1f);
  EXPECT_TRUE(audio.focused());
  EXPECT_EQ(Mix_Paused(-1), 0);
  for (int i = 0; i < 9; ++i) engine.frame(0.1f);
  EXPECT_FALSE(source->isPlaying()) << "it played its remaining time once focus came back";
  engine.removeSystem(window.get());
}

}  // namespace
}  // namespace bolt::audio
