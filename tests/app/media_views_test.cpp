// How the driver shows references to audio sources and animators: {"path", "playing"} and
// {"path", "state"}, following the component as it changes.
#include <gtest/gtest.h>

#include "app/driver/driver.h"
#include "app/driver/json_match.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_library.h"
#include "platform/anim/register_anim.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_audio.h"
#include "platform/core/engine.h"

namespace bolt::app {
namespace {

/// What a game component holding an audio source and an animator looks like.
struct Stage : Component {
  // Both references point at components on other objects, so the views must give the paths /Music
  // and /Hero, not /Stage.
  CompRef<audio::AudioSource> music;
  CompRef<anim::Animator> hero;
};

TEST(MediaViews, AudioSourcesShowWhetherTheyPlayAndAnimatorsTheirState) {
  audio::registerAudioTypes();
  anim::registerAnimTypes();
  // Commands must name the component by this registered name, "MediaStage", while the object that
  // carries it is called "Stage".
  Registry::get().type<Stage>("MediaStage").field("music", &Stage::music).field("hero", &Stage::hero);
  Engine engine;
  engine.log().echo = false;
  // A tenth of kSampleRate in samples makes the tune 0.1 s long, which the frame count at the end
  // relies on.
  audio::AudioSystem::install(engine, {}, nullptr)
      .clips()
      .add("clip:tune", audio::AudioClip{.address = {}, .samples = std::vector<int16_t>(audio::kSampleRate / 10)});
  anim::ClipLibrary::install(engine, {}).add("clip:walk", anim::AnimClip{});
  Driver driver(engine, 1.0f / 60.0f);

  auto* music = engine.create("Music")->add<audio::AudioSource>();
  music->clip = ClipRef{{"clip:tune"}};
  // The states are filled in by the callback given to add, so they are in place before the
  // animator is created and it can begin in "Idle".
  auto* hero = static_cast<anim::Animator*>(engine.create("Hero")->add(Registry::get().of<anim::Animator>(), [](Component& c) {
    static_cast<anim::Animator&>(c).states = {{"Idle", {}, 1}, {"Walk", ClipRef{{"clip:walk"}}, 1}};
  }));
  auto* stage = engine.create("Stage")->add<Stage>();
  stage->music = CompRef<audio::AudioSource>(music);
  stage->hero = CompRef<anim::Animator>(hero);

  // Sends a new get command on each call, so each view reflects the component at that moment.
  auto view = [&](const char* field) {
    const Json a = driver.answer({{"cmd", "get"}, {"path", "/Stage"}, {"component", "MediaStage"}, {"field", field}});
    EXPECT_TRUE(a.value("ok", false)) << a;
    return a.value("value", Json());
  };
  EXPECT_EQ(view("music"), Json::parse(R"({"path": "/Music", "playing": false})"));
  EXPECT_EQ(view("hero"), Json::parse(R"({"path": "/Hero", "state": "Idle"})"));
  // No frame runs between these calls and the next views, so both changes must show at once.
  music->Play();
  hero->Play("Walk");
  EXPECT_EQ(view("music"), Json::parse(R"({"path": "/Music", "playing": true})"));
  EXPECT_EQ(view("hero"), Json::parse(R"({"path": "/Hero", "state": "Walk"})"));
  // Six frames of 1/60 s add up to 0.1 s, just the length of the tune.
  for (int i = 0; i < 6; ++i) engine.frame(1.0f / 60.0f);
  EXPECT_EQ(view("music"), Json::parse(R"({"path": "/Music", "playing": false})")) << "the 0.1 s tune is over";
}

}  // namespace
}  // namespace bolt::app
