// Audio sources on the null output: what plays when, over frames, as a headless run sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/core/engine.h"
#include "tests/support/temp_dir.h"

namespace bolt::audio {
namespace {

constexpr float kStep = 0.1f;

/// An engine with audio on a NullOutput over a temporary content folder, and two clips made
/// in code: "clip:half" lasts 0.5 s, "clip:blip" 0.2 s.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    registerAudioTypes();
    engine.log().echo = false;
    auto out = std::make_unique<NullOutput>();
    output = out.get();
    audio = &AudioSystem::install(engine, dir.path(), std::move(out));
    audio->clips().add("clip:half", AudioClip{.address = {}, .samples = std::vector<int16_t>(kSampleRate / 2)});
    audio->clips().add("clip:blip", AudioClip{.address = {}, .samples = std::vector<int16_t>(kSampleRate / 5)});
  }

  /// A source on a new object; fields are set before it is created, as a scene file does.
  AudioSource* source(const std::string& name, const char* clipAddress, bool playOnAwake = false, bool loop = false) {
    Object* o = engine.create(name);
    return static_cast<AudioSource*>(o->add(Registry::get().of<AudioSource>(), [&](Component& c) {
      auto& s = static_cast<AudioSource&>(c);
      s.clip = ClipRef{{clipAddress}};
      s.playOnAwake = playOnAwake;
      s.loop = loop;
    }));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }
  bool logged(std::string_view fragment) {
    for (const std::string& l : engine.log().lines())
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }

  test::TempDir dir;
  Engine engine;
  NullOutput* output = nullptr;
  AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthThenStops) {
  AudioSource* s = source("Sfx", "clip:half");
  frames(1);
  EXPECT_FALSE(s->isPlaying()) << "playOnAwake is off";
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(output->voices.size(), 1u);
  frames(4);
  EXPECT_TRUE(s->isPlaying()) << "0.4 s into a 0.5 s clip";
  EXPECT_NEAR(s->time(), 0.4f, 1e-5f);
  frames(1);
  EXPECT_FALSE(s->isPlaying()) << "the clip's length has elapsed";
  EXPECT_TRUE(output->voices.empty()) << "the output let go of the finished voice";

  s->Play();
  frames(2);
  s->Play();  // starts over
  frames(4);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(output->voices.empty());
}

TEST_F(AudioSourceTest, LoopingPlaysOnUntilLoopIsSwitchedOffThenFinishesThePass) {
  AudioSource* s = source("Music", "clip:half", true, true);
  EXPECT_TRUE(s->isPlaying()) << "playOnAwake starts it when it is created";
  frames(12);  // 1.2 s: into the third pass
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
  s->loop = false;
  frames(1);  // the change reaches the voice in this frame's update; 0.3 s into the pass
  EXPECT_TRUE(s->isPlaying());
  frames(2);
  EXPECT_FALSE(s->isPlaying()) << "the pass that was playing ends at 1.5 s";
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipNeverLoopAndStopWithIt) {
  AudioSource* s = source("Cannon", "clip:half", false, true);
  s->PlayOneShot(ClipRef{{"clip:blip"}}, 0.5f);
  EXPECT_TRUE(s->isPlaying()) << "a one-shot counts as playing";
  ASSERT_EQ(output->voices.size(), 1u);
  EXPECT_FALSE(output->voices.begin()->second.loop) << "a looping source still plays a one-shot once";
  EXPECT_FLOAT_EQ(output->voices.begin()->second.volume, 0.5f);
  frames(2);
  EXPECT_FALSE(s->isPlaying()) << "0.2 s later the blip is over";

  s->Play();
  s->PlayOneShot(ClipRef{{"clip:blip"}});
  s->PlayOneShot(ClipRef{{"clip:blip"}});
  EXPECT_EQ(output->voices.size(), 3u);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(output->voices.empty());
}

TEST_F(AudioSourceTest, PitchChangesHowLongAClipLastsAndPauseHoldsIt) {
  AudioSource* s = source("Fast", "clip:half");
  s->pitch = 2;
  s->Play();
  frames(2);
  EXPECT_TRUE(s->isPlaying());
  frames(1);
  EXPECT_FALSE(s->isPlaying()) << "at pitch 2 half a second of clip takes a quarter";

  s->pitch = 1;
  s->Play();
  frames(2);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  frames(10);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-5f) << "paused time does not count";
  frames(3);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, TheClockIsUnscaledAndStopsWhileTheWindowHasNoFocus) {
  AudioSource* s = source("Sfx", "clip:half");
  engine.time().timeScale = 0;  // the game freezes (the revive offer), its sounds play on
  s->Play();
  frames(5);
  EXPECT_FALSE(s->isPlaying());

  engine.time().timeScale = 1;
  s->Play();
  frames(2);
  audio->setFocused(false);
  EXPECT_TRUE(output->paused);
  frames(20);
  EXPECT_TRUE(s->isPlaying()) << "no time passes for a mix on hold";
  audio->setFocused(true);
  EXPECT_FALSE(output->paused);
  frames(2);
  EXPECT_TRUE(s->isPlaying());
  frames(1);
  EXPECT_FALSE(s->isPlaying()) << "the remaining 0.3 s played after focus came back";
}

TEST_F(AudioSourceTest, FieldChangesReachThePlayingVoiceAndMuteKeepsItRunning) {
  AudioSource* s = source("Sfx", "clip:half", false, true);
  s->Play();
  s->PlayOneShot(ClipRef{{"clip:blip"}}, 0.5f);
  s->volume = 0.4f;
  frames(1);
  ASSERT_EQ(output->voices.size(), 2u);
  for (const auto& [id, mix] : output->voices) EXPECT_TRUE(mix.volume == 0.4f || mix.volume == 0.2f) << mix.volume;
  s->mute = true;
  frames(1);
  for (const auto& [id, mix] : output->voices) EXPECT_EQ(mix.volume, 0.0f);
  EXPECT_TRUE(s->isPlaying()) << "muted, not stopped";
}

TEST_F(AudioSourceTest, BackgroundMusicCanBeSwitchedOffAndOnAndOutlivesSceneLoads) {
  // The menu's music: a looping source on a kept-alive object tagged "BGSound".
  AudioSource* music = source("Music", "clip:half", true, true);
  music->object().setTag("BGSound");
  engine.keepAlive(&music->object());
  AudioSource* level = source("LevelSfx", "clip:half", true, true);
  frames(1);
  engine.scenes().setLoader([](Engine&, Scene&, std::string_view) { return Result<void>{}; });
  ASSERT_TRUE(engine.scenes().loadNow("Next"));
  frames(1);
  EXPECT_EQ(output->voices.size(), 1u) << "the old scene's source went with its scene";

  auto bg = [&] { return engine.findWithTag("BGSound")->get<AudioSource>(); };
  ASSERT_EQ(bg(), music);
  EXPECT_TRUE(bg()->isPlaying());
  // The switch turns the source off and on; on again, it starts from the top.
  bg()->setEnabled(false);
  EXPECT_FALSE(bg()->isPlaying());
  EXPECT_TRUE(output->voices.empty());
  frames(3);
  bg()->setEnabled(true);
  EXPECT_TRUE(bg()->isPlaying());
  EXPECT_EQ(bg()->time(), 0.0f);
  // Stop and Play work on it as on any source, and so does mute.
  bg()->Stop();
  EXPECT_FALSE(bg()->isPlaying());
  bg()->Play();
  bg()->mute = true;
  frames(1);
  EXPECT_TRUE(bg()->isPlaying());
  EXPECT_EQ(output->voices.begin()->second.volume, 0.0f);
  (void)level;
}

TEST_F(AudioSourceTest, GroupVolumesScaleWhatTheOutputHearsAndTheMusicSwitchStillSilences) {
  AudioSource* music = source("Music", "clip:half", false, true);
  music->group = "music";
  music->volume = 0.6f;
  AudioSource* sfx = source("Sfx", "clip:half", false, true);
  sfx->volume = 0.8f;
  // What the output hears of a source just started: its voice is the newest one.
  auto heard = [&](AudioSource* s) {
    s->Play();
    VoiceId newest = 0;
    for (const auto& [id, mix] : output->voices) newest = std::max(newest, id);
    return output->voices.at(newest).volume;
  };
  audio->setGroupVolume(VolumeGroup::Music, 0.5f);
  audio->setGroupVolume(VolumeGroup::Effects, 0.25f);
  EXPECT_FLOAT_EQ(heard(music), 0.3f);
  EXPECT_FLOAT_EQ(heard(sfx), 0.2f);
  // A playing voice follows a group change at once; the other group's does not move.
  audio->setGroupVolume(VolumeGroup::Music, 1.0f);
  ASSERT_EQ(output->voices.size(), 2u);
  std::vector<float> volumes;
  for (const auto& [id, mix] : output->voices) volumes.push_back(mix.volume);
  std::sort(volumes.begin(), volumes.end());
  EXPECT_FLOAT_EQ(volumes[0], 0.2f);
  EXPECT_FLOAT_EQ(volumes[1], 0.6f);
  EXPECT_FLOAT_EQ(music->volume, 0.6f) << "the source keeps its own volume";
  // Out-of-range volumes are clamped; the switch's way of silencing (disabling) wins at any volume.
  audio->setGroupVolume(VolumeGroup::Music, 7.0f);
  EXPECT_EQ(audio->groupVolume(VolumeGroup::Music), 1.0f);
  music->setEnabled(false);
  frames(1);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(output->voices.size(), 1u);
  audio->setGroupVolume(VolumeGroup::Music, 0.9f);
  EXPECT_FALSE(music->isPlaying());
  // An unknown group plays as effects, with a log line.
  sfx->group = "voices";
  sfx->Play();
  EXPECT_TRUE(logged("unknown volume group"));
  EXPECT_FLOAT_EQ(output->voices.begin()->second.volume, 0.2f);
}

TEST_F(AudioSourceTest, MisuseIsLoggedAndChangesNothing) {
  AudioSource* off = source("Off", "clip:half");
  off->setEnabled(false);
  off->Play();
  EXPECT_FALSE(off->isPlaying());
  EXPECT_TRUE(logged("/Off: cannot play clip:half: the audio source is disabled"));

  AudioSource* missing = source("Missing", "clip:nope");
  missing->Play();
  EXPECT_FALSE(missing->isPlaying());
  EXPECT_TRUE(logged("/Missing: cannot play clip:nope: no file sounds/nope.json"));

  AudioSource* none = source("None", "");
  none->Play();
  EXPECT_TRUE(logged("/None: cannot play: no clip"));
  EXPECT_TRUE(output->voices.empty());
}

TEST_F(AudioSourceTest, RemovingTheObjectStopsItsVoicesAndDefinitionFilesResolve) {
  std::filesystem::create_directories(dir / "sounds");
  std::ofstream(dir / "sounds" / "coin.json") << R"({"layers": [{"wave": "square", "notes": "B5 E6:3", "beat": 0.06}]})";
  AudioSource* s = source("Coin", "clip:coin", true);
  EXPECT_TRUE(s->isPlaying()) << "clip:coin was synthesised from sounds/coin.json";
  s->PlayOneShot(ClipRef{{"clip:coin"}});
  EXPECT_EQ(output->voices.size(), 2u);
  s->object().destroy();
  frames(1);
  EXPECT_TRUE(output->voices.empty());
}

}  // namespace
}  // namespace bolt::audio
