// The showcase effects on their timelines: the sparkle 2 s after a raise and gone 1.5 s later,
// the voice at start and 0.1 s after a raise, and one answer per raise among several instances.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/data/scene_files.h"
#include "tests/shop/shop_fixture.h"
#include "tests/support/temp_dir.h"

namespace bolt::shop::test {
namespace {

// Both effects are driven through class-wide flags, which a test raises itself or lets the scene
// start raise. Each test then runs frames to just before and just after the expected moment and
// looks at the result: objects counted by tag for the sparkle, the source's play position for the
// voice. The fixture writes a one-template data folder and installs an audio system with a null
// output, so game time alone sets the pace.
class ShowcaseTest : public ShopTest {
 protected:
  // The templates folder has to be made first, since a file stream does not create directories.
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // before the library is given the folder.
  ShowcaseTest() {
    audio::registerAudioTypes();
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "build.json") << R"({"scenes": []})";
    std::ofstream(dir / "templates" / "Sparkle.json") << R"({"objects": [{"name": "Sparkle", "tag": "Sparkle"}]})";
    EXPECT_TRUE(std::make_shared<data::SceneLibrary>(dir.path())->install(engine));
    audio_ = &audio::AudioSystem::install(engine, dir.path(), std::make_unique<audio::NullOutput>());
    audio_->clips().add("clip:call", audio::AudioClip{.address = {}, .samples = std::vector<int16_t>(audio::kSampleRate)});
  }

  // A null `at` leaves P_Position unset, the case the missing spawn point test needs.
  InappParticel* particel(const std::string& name, Object* at) {
    return add<InappParticel>(make(name), [&](InappParticel& p) {
      p.Particle = TemplateRef{{"template:Sparkle"}};
      if (at) p.P_Position = at->ref();
    });
  }
  size_t sparkles() { return engine.findAllWithTag("Sparkle").size(); }

  bolt::test::TempDir dir;
  audio::AudioSystem* audio_ = nullptr;
};

TEST_F(ShowcaseTest, TheSparkleComesTwoSecondsAfterARaiseAtItsPointAndGoesOneAndAHalfLater) {
  Object* point = make("Point");
  point->setPosition(Vec3(1, 2, 3));
  // The turn makes the rotation check below mean something: a copy that took the point's rotation
  // would read 90, not 0.
  point->setEulerAngles(Vec3(0, 90, 0));
  particel("FX", point);
  frames(1);
  EXPECT_TRUE(InappParticel::particel_play) << "raised when the scene starts";
  frames(1);  // a 60 Hz frame is shorter than the 0.02 s step: the first step comes in the second
  EXPECT_FALSE(InappParticel::particel_play) << "the scene start's raise is taken at the first physics step";

  // The first raise is taken a few hundredths of a second in, so the spawn falls a little after
  // 2.0 and the removal a little after 3.5. The four times checked stand on either side of those
  // moments.
  until(1.95);
  EXPECT_EQ(sparkles(), 0u);
  until(2.05);
  ASSERT_EQ(sparkles(), 1u);
  Object* copy = engine.find("Sparkle");
  EXPECT_EQ(copy->position(), Vec3(1, 2, 3));
  EXPECT_NEAR(copy->eulerAngles().y, 0.0f, 1e-4f) << "spawned with no rotation";
  until(3.45);
  EXPECT_EQ(sparkles(), 1u);
  until(3.6);
  EXPECT_EQ(sparkles(), 0u);
}

TEST_F(ShowcaseTest, OnlyOneOfSeveralInstancesAnswersEachRaise) {
  Object* point = make("Point");
  particel("FX1", point);
  particel("FX2", point);
  frames(1);
  until(2.1);
  EXPECT_EQ(sparkles(), 1u);

  // Raised near 2.1, this one spawns near 4.1, when the opening sparkle, gone by about 3.6, can no
  // longer be counted.
  InappParticel::particel_play = true;
  const double raisedAt = engine.time().time;
  until(raisedAt + 2.1);
  EXPECT_EQ(sparkles(), 1u) << "the opening one is gone, one new one";
}

TEST_F(ShowcaseTest, WithoutASpawnPointTheSparkleIsSkipped) {
  particel("FX", nullptr);
  until(2.1);
  EXPECT_EQ(sparkles(), 0u);
  EXPECT_TRUE(logged("has no P_Position"));
}

TEST_F(ShowcaseTest, TheVoicePlaysAtStartAndAgainFromItsStartAfterARaise) {
  Object* fx = make("Voice");
  auto* source = add<audio::AudioSource>(fx, [](audio::AudioSource& s) {
    s.clip = ClipRef{{"clip:call"}};
    // With this off, the playing seen after one frame comes from DeerVoiceInaap and not from the
    // source itself.
    s.playOnAwake = false;
  });
  add<DeerVoiceInaap>(fx, [&](DeerVoiceInaap& v) { v.Voice = CompRef<audio::AudioSource>(source); });
  frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(DeerVoiceInaap::Voice_play);
  frames(1);
  EXPECT_FALSE(DeerVoiceInaap::Voice_play) << "raised at start, taken at the first physics step";

  until(0.6);
  const float before = source->time();
  DeerVoiceInaap::Voice_play = true;
  const double raisedAt = engine.time().time;
  // 0.07 s is still inside the 0.1 s delay, so the position has moved on from about 0.6. At 0.15 s
  // the restarted clip is about 0.05 s in, below the 0.1 limit.
  until(raisedAt + 0.07);
  EXPECT_GT(source->time(), before) << "not yet restarted";
  until(raisedAt + 0.15);
  EXPECT_LT(source->time(), 0.1f) << "played again from its start";
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace bolt::shop::test
