// The proximity cannon: the alert once per entry into range, shots every 2 s only well inside
// it, the push along the muzzle, the swapped ball, and the drone as the target it falls back on.
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/kits/drone/drone_controller.h"
#include "platform/kits/drone/register_drone_kit.h"
#include "platform/physics/rigidbody.h"
#include "tests/world/world_fixture.h"
#include "world/proximity_cannon.h"

namespace bolt::world::test {
namespace {

/// Counts the voices started per clip.
class CountingOutput : public audio::AudioOutput {
 public:
  explicit CountingOutput(std::map<std::string, int>& starts) : starts_(starts) {}
  void start(audio::VoiceId, std::shared_ptr<const audio::AudioClip> clip, const audio::VoiceMix&) override {
    ++starts_[clip->address];
  }
  void change(audio::VoiceId, const audio::VoiceMix&) override {}
  void stop(audio::VoiceId) override {}
  void setPaused(bool) override {}

 private:
  std::map<std::string, int>& starts_;
};

class CannonTest : public WorldTest {
 protected:
  CannonTest() {
    kits::drone::registerDroneKitTypes();
    std::filesystem::create_directories(dir / "sounds");
    for (const char* name : {"alert", "boom"})
      std::ofstream(dir / "sounds" / (std::string(name) + ".json"))
          << R"({"layers": [{"wave": "sine", "frequency": [440, 440], "duration": 0.1}]})";
    audio::AudioSystem::install(engine, dir.path(), std::make_unique<CountingOutput>(plays));
    for (const char* name : {"Ball", "OtherBall"})
      std::ofstream(dir / "templates" / (std::string(name) + ".json"))
          << R"({"objects": [{"name": ")" << name << R"(", "components": [
               {"type": "SphereCollider", "fields": {"radius": 0.3}},
               {"type": "Rigidbody", "fields": {"mass": 2, "useGravity": false, "canSleep": false}}]}]})";
  }

  /// A cannon at `at` with its parts, its two sounds and the plain ball; no target yet.
  ProximityCannon* cannon(Vec3 at, const std::function<void(ProximityCannon&)>& init = {}) {
    Object* base = engine.create("Cannon");
    base->setPosition(at);
    for (const char* clip : {"clip:alert", "clip:boom"}) {
      auto* s = base->add<audio::AudioSource>();
      s->clip.path = clip;
      s->playOnAwake = false;
    }
    Object* shaft = engine.create("Shaft", base);
    shaft->setLocalPosition({0, 1, 0});
    Object* head = engine.create("Head", shaft);
    head->setLocalPosition({0, 1, 0});
    Object* spawn = engine.create("Spawn", head);
    spawn->setLocalPosition({0, 0, 1.5f});
    return static_cast<ProximityCannon*>(base->add(Registry::get().of<ProximityCannon>(), [&](Component& c) {
      auto& p = static_cast<ProximityCannon&>(c);
      p.cannonBall.path = "template:Ball";
      p.cannonBallLife = 60;
      if (init) init(p);
    }));
  }
  Object* target(Vec3 at) {
    Object* t = engine.create("Target");
    t->setPosition(at);
    return t;
  }
  int balls(const char* name = "Ball") {
    std::vector<Object*> found;
    engine.activeScene().findAllByName(name, found);
    return static_cast<int>(found.size());
  }

  std::map<std::string, int> plays;
};

TEST_F(CannonTest, AlertsOncePerEntryIntoRangeAndFiresOnlyWellInsideIt) {
  Object* t = target({0, 0, 60});
  ProximityCannon* c = cannon({0, 0, 0}, [&](ProximityCannon& p) { p.cannonTarget = t->ref(); });
  frames(2);
  EXPECT_TRUE(c->enteredRange);
  EXPECT_EQ(plays["clip:alert"], 0);

  struct Step {
    float distance;
    int alertsAfter;
    bool inRange;
  };
  // In at 39, staying, out at 41, back in at 39 and closer at 36: one alert per entry; at no
  // point inside 35, so no ball.
  const Step steps[] = {{39, 1, true}, {38, 1, true}, {41, 1, false}, {39, 2, true}, {36, 2, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "at " << s.distance);
    t->setPosition({0, 0, s.distance});
    play(2.5f);
    EXPECT_EQ(plays["clip:alert"], s.alertsAfter);
    EXPECT_EQ(c->enteredRange, !s.inRange);
  }
  EXPECT_EQ(balls(), 0);
  EXPECT_EQ(plays["clip:boom"], 0);
}

TEST_F(CannonTest, FiresEveryTwoSecondsWhileTheTargetStaysInside35) {
  Object* t = target({0, 0, 34});
  ProximityCannon* c = cannon({0, 0, 0}, [&](ProximityCannon& p) { p.cannonTarget = t->ref(); });
  std::vector<double> shots;
  int seen = 0;
  auto watch = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
      frames(1);
      for (; seen < balls(); ++seen) shots.push_back(engine.time().time);
    }
  };
  watch(7);
  ASSERT_EQ(shots.size(), 4u) << "at once, then at 2, 4 and 6 s";
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 2.0, 0.03);
  EXPECT_EQ(plays["clip:boom"], 4);

  t->setPosition({0, 0, 37});
  watch(5);
  EXPECT_EQ(shots.size(), 4u) << "out of firing range it only watches";
  EXPECT_FALSE(c->enteredRange);
}

TEST_F(CannonTest, TheBallLeavesAlongTheAimedMuzzleAtTheFixedPush) {
  // Up and to the side: the shaft must yaw and the head pitch before the shot that counts.
  Object* t = target({20, 12, 20});
  cannon({0, 0, 0}, [&](ProximityCannon& p) { p.cannonTarget = t->ref(); });
  play(3.1f);  // shots at 0 and 2 s; the second leaves an aimed barrel
  std::vector<Object*> found;
  engine.activeScene().findAllByName("Ball", found);
  ASSERT_EQ(found.size(), 2u);
  Object* ball = found.back();
  auto* body = ball->get<physics::Rigidbody>();
  // 5000 × mass as a plain force over one 0.02 s step: 100 units a second whatever the mass.
  EXPECT_NEAR(glm::length(body->velocity), 100.0f, 1.0f);
  Object* head = engine.find("Head");
  const Vec3 aim = glm::normalize(t->position() - head->position());
  EXPECT_GT(glm::dot(glm::normalize(body->velocity), aim), 0.995f);
  EXPECT_LT(glm::length(ball->eulerAngles()), 1e-3f) << "the ball is spawned with no rotation";
}

TEST_F(CannonTest, SwapCannonBallChangesWhatTheNextShotsFire) {
  Object* t = target({0, 0, 20});
  ProximityCannon* c = cannon({0, 0, 0}, [&](ProximityCannon& p) { p.cannonTarget = t->ref(); });
  play(1);
  EXPECT_EQ(balls("Ball"), 1);
  c->SwapCannonBall("OtherBall");
  EXPECT_EQ(c->cannonBall.path, "template:OtherBall");
  play(2);
  EXPECT_EQ(balls("Ball"), 1);
  EXPECT_EQ(balls("OtherBall"), 1);
  // Through the registered operation, with the full address, as the driver calls it.
  const Arg arg = std::string("template:Ball");
  c->object().sendMessage("SwapCannonBall", std::span<const Arg>(&arg, 1));
  play(2);
  EXPECT_EQ(balls("Ball"), 2);
}

TEST_F(CannonTest, WithoutASceneTargetItShootsAtTheDrone) {
  Object* drone = engine.create("Drone");
  drone->setPosition({0, 6, 20});
  drone->add<kits::drone::DroneController>();
  Object* other = target({0, 0, 10});
  ProximityCannon* byDefault = cannon({0, 0, 0});
  ProximityCannon* given = cannon({50, 0, 0}, [&](ProximityCannon& p) { p.cannonTarget = other->ref(); });
  frames(2);
  EXPECT_EQ(byDefault->cannonTarget.get(), drone);
  EXPECT_EQ(given->cannonTarget.get(), other) << "a scene target stands";
  // Each cannon found its own parts, not the first "Shaft" of the scene.
  EXPECT_TRUE(byDefault->shaft.get()->isChildOf(byDefault->object()));
  EXPECT_TRUE(given->shaft.get()->isChildOf(given->object()));
  EXPECT_TRUE(given->spawn.get()->isChildOf(given->object()));
  EXPECT_EQ(byDefault->audioSources.size(), 2u);
  EXPECT_EQ(balls(), 1) << "the drone is inside 35";
}

TEST_F(CannonTest, WithNoTargetAndNoDroneItWaits) {
  ProximityCannon* c = cannon({0, 0, 0});
  play(3);
  EXPECT_EQ(c->cannonTarget.get(), nullptr);
  EXPECT_EQ(balls(), 0);
  EXPECT_EQ(plays["clip:alert"], 0);
}

}  // namespace
}  // namespace bolt::world::test
