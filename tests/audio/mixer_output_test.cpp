// The SDL_mixer back-end on SDL's disk audio driver: a real device that writes what it plays
// to a file, so the test hears what a player would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/audio/sdl_mixer_output.h"
#include "platform/core/engine.h"
#include "tests/support/temp_dir.h"

namespace bolt::audio {
namespace {

// Runs each test against a four-channel mixer output whose device writes into the test's own
// temporary directory. Mixer calls such as Mix_Playing then show what the sources did to the real
// channels.
class MixerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAudioTypes();
    engine.log().echo = false;
    // SDL picks its driver when audio is opened, so both variables have to be set before open().
    // The last argument, 1, replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "device.raw").c_str(), 1);
    auto out = SdlMixerOutput::open(4);
    // The skip returns from SetUp and the test body does not run, so no test meets a null audio.
    if (!out) GTEST_SKIP() << "SDL cannot open even its disk audio driver: " << out.error();
    audio = &AudioSystem::install(engine, dir.path(), std::move(*out));
    std::filesystem::create_directories(dir / "sounds");
    std::ofstream(dir / "sounds" / "buzz.json")
        << R"({"layers": [{"wave": "square", "frequency": 220, "duration": 0.4, "envelope": {"attack": 0, "release": 0}}]})";
  }

  // Looping is the default because the mixer plays in real time: a 0.4 s clip could otherwise end
  // before the test looks at its channel.
  AudioSource* source(const std::string& name, bool loop = true) {
    return static_cast<AudioSource*>(engine.create(name)->add(Registry::get().of<AudioSource>(), [&](Component& c) {
      auto& s = static_cast<AudioSource&>(c);
      s.clip = ClipRef{{"clip:buzz"}};
      s.playOnAwake = false;
      s.loop = loop;
    }));
  }
  /// The one channel that is sounding, as the device sees it; -1 when none is.
  static int soundingChannel() {
    int found = -1;
    // An argument of -1 asks for the number of channels without changing it.
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
      if (Mix_Playing(c)) found = found < 0 ? c : -2;
    return found;
  }

  // Declared before the engine, so it is destroyed after it.
  test::TempDir dir;
  Engine engine;
  AudioSystem* audio = nullptr;
};

TEST_F(MixerOutputTest, SourcesDriveMixerChannelsVolumePauseFocusAndStop) {
  AudioSource* s = source("Music");
  s->Play();
  const int ch = soundingChannel();
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(Mix_Playing(ch));
  s->volume = 0.25f;
  engine.frame(0.01f);
  // Mixer volumes run from 0 to 128, so 0.25 gives 32. Passing -1 reads the volume and leaves it
  // alone.
  EXPECT_EQ(Mix_Volume(ch, -1), 32);
  s->mute = true;
  engine.frame(0.01f);
  EXPECT_EQ(Mix_Volume(ch, -1), 0);

  // No frame runs from here to the end of the test: pause, focus and stop must each reach the
  // channel within the call itself.
  s->Pause();
  EXPECT_TRUE(Mix_Paused(ch));
  s->UnPause();
  EXPECT_FALSE(Mix_Paused(ch));
  audio->setFocused(false);
  EXPECT_TRUE(Mix_Paused(ch)) << "the whole mix holds while the window has no focus";
  audio->setFocused(true);
  EXPECT_FALSE(Mix_Paused(ch));

  s->Stop();
  EXPECT_FALSE(Mix_Playing(ch));
}

TEST_F(MixerOutputTest, GroupVolumesReachTheChannelsOfTheirOwnVoicesOnly) {
  AudioSource* music = source("Music");
  music->group = "music";
  music->volume = 0.5f;
  AudioSource* sfx = source("Sfx");
  music->Play();
  // Read while the music is the only voice; the loop below then takes the other playing channel as
  // the effect's.
  const int musicChannel = soundingChannel();
  sfx->Play();
  ASSERT_GE(musicChannel, 0);
  int sfxChannel = -1;
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
    if (Mix_Playing(c) && c != musicChannel) sfxChannel = c;
  ASSERT_GE(sfxChannel, 0);
  audio->setGroupVolume(VolumeGroup::Music, 0.5f);
  // 0.5 x 0.5 x 128 is 32.
  EXPECT_EQ(Mix_Volume(musicChannel, -1), 32) << "source 0.5 x music 0.5";
  EXPECT_EQ(Mix_Volume(sfxChannel, -1), MIX_MAX_VOLUME);
  // The effect source was given no group, yet this volume governs it, while the music stays at 32.
  audio->setGroupVolume(VolumeGroup::Effects, 0.0f);
  EXPECT_EQ(Mix_Volume(sfxChannel, -1), 0);
  EXPECT_EQ(Mix_Volume(musicChannel, -1), 32);
}

TEST_F(MixerOutputTest, PitchResamplesAndVoicesBeyondTheChannelsStaySilentButPlay) {
  AudioSource* normal = source("Normal");
  normal->Play();
  const int a = soundingChannel();
  ASSERT_GE(a, 0);
  // Copied before Stop, so that nothing below depends on the first voice's chunk.
  const Uint32 normalBytes = Mix_GetChunk(a)->alen;
  normal->Stop();
  AudioSource* fast = source("Fast");
  fast->pitch = 2;
  fast->Play();
  const int b = soundingChannel();
  ASSERT_GE(b, 0);
  // At double pitch the same clip needs half the bytes. The 16 bytes of slack are four frames of
  // 16-bit stereo.
  EXPECT_NEAR(static_cast<double>(Mix_GetChunk(b)->alen), normalBytes / 2.0, 16.0);
  fast->Stop();

  std::vector<AudioSource*> band;
  for (int i = 0; i < 5; ++i) {
    band.push_back(source("Player" + std::to_string(i)));
    band.back()->Play();
  }
  EXPECT_EQ(Mix_Playing(-1), 4) << "four channels";
  for (AudioSource* s : band) EXPECT_TRUE(s->isPlaying()) << "the fifth plays on, unheard: the state never depends on the device";
  band[0]->Stop();
  // Stopping the first player leaves three channels sounding, so the fifth has one to take and the
  // count returns to four.
  band[4]->Play();
  EXPECT_EQ(Mix_Playing(-1), 4) << "a freed channel takes the next voice";
}

TEST_F(MixerOutputTest, SynthesisedSamplesReachTheDevice) {
  source("Buzz", false)->Play();
  // The disk driver is fed in real time, so the test must wait for samples to be written.
  SDL_Delay(300);
  // Closing the device flushes what it wrote.
  AudioSystem::install(engine, dir.path(), std::make_unique<NullOutput>());
  std::ifstream in(dir / "device.raw", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(bytes.size(), 4u * 4410) << "at least 0.1 s of 16-bit stereo";
  int loud = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Joins two bytes, low one first. The casts to uint8_t keep a negative char from spreading its
    // sign over the high byte.
    const int16_t sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    if (std::abs(sample) > 8000) ++loud;
  }
  EXPECT_GT(loud, 4410) << "the buzz was heard for a good part of the time";
}

}  // namespace
}  // namespace bolt::audio
