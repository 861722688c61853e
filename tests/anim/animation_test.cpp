// The clip player: play and stop per layer, wrap modes, the queue, speed, cross-fades, layers
// and mixing transforms.
#include "platform/anim/animation.h"
#include "tests/anim/anim_fixture.h"

namespace bolt::anim {
namespace {

using test::AnimTest;
using test::EventLog;
using test::sameRotation;

// jab and wave both turn ArmR, so a test can tell from the arm which of the two won, while of
// those two only wave turns LegL. One frame is 0.1 s, and the tests count frames against the clip
// lengths given here.
class AnimationTest : public AnimTest {
 protected:
  AnimationTest() {
    define("walk", R"({"pose": "walk", "wrap": "loop", "events": [{"time": 0.5, "op": "Step"}]})");
    // A single key at time 0 holds the arm in one place for the whole clip, so a pose check does
    // not depend on how far the clip has played.
    define("jab", R"({"length": 0.3, "tracks": {"ArmR": {"rotation": [[0, [-90, 0, 0]]]}}})");
    define("wave", R"({"length": 0.5, "tracks": {"ArmR": {"rotation": [[0, [0, 0, 120]]]},
                                                 "LegL": {"rotation": [[0, [0, 0, -30]]]}}})");
    define("fall", R"({"length": 0.5, "wrap": "clamp", "tracks": {"Body": {"rotation": [[0, [0, 0, 0]], [0.5, [-90, 0, 0]]]}}})");
  }

  // Each clip reference is "clip:" plus a name passed to define above. With the default arguments
  // nothing is set to play by itself, and the test drives the player from its first Play.
  Animation* player(Object* o, const char* defaultClip = "", bool automatically = false) {
    return static_cast<Animation*>(o->add(Registry::get().of<Animation>(), [&](Component& c) {
      auto& a = static_cast<Animation&>(c);
      for (const char* name : {"walk", "jab", "wave", "fall"}) a.clips.push_back(ClipRef{{std::string("clip:") + name}});
      a.clip = ClipRef{{defaultClip}};
      a.playAutomatically = automatically;
    }));
  }
};

TEST_F(AnimationTest, PlayStopsItsLayerAndEachWrapModeEndsItsOwnWay) {
  Object* robot = figure();
  auto* log = robot->add<EventLog>();
  Animation* a = player(robot, "clip:walk", true);
  frames(1);
  EXPECT_TRUE(a->IsPlaying("walk")) << "the default clip plays automatically";

  a->Play("jab");
  EXPECT_FALSE(a->IsPlaying("walk")) << "same layer: the walk stops";
  // The layer has to change before Play. Left on the jab's layer, the wave would stop the jab as
  // the jab has just stopped the walk.
  a->state("wave")->setLayer(1);
  a->Play("wave");
  EXPECT_TRUE(a->IsPlaying("jab")) << "another layer: the jab goes on";
  // Both clips started together, so three frames end the 0.3 s jab and two more end the 0.5 s
  // wave.
  frames(3);
  EXPECT_FALSE(a->IsPlaying("jab")) << "played once, 0.3 s";
  frames(2);
  EXPECT_FALSE(a->isPlaying());

  a->Play("fall");
  // 1 s is twice the length of the fall, so the pose checked is the one held after the end.
  frames(10);
  EXPECT_TRUE(a->IsPlaying("fall")) << "a clamped clip holds its last pose and keeps playing";
  EXPECT_TRUE(sameRotation(robot->findChild("Body")->localRotation(), eulerDegrees({-90, 0, 0})));
  a->Stop();
  EXPECT_FALSE(a->isPlaying());

  log->calls.clear();
  a->Play("walk");
  // The run stops short of 2.5 s, where a third step would fall.
  frames(24);  // 2.4 s of a 1 s loop with its step at 0.5 s: steps at 0.5 and 1.5
  EXPECT_EQ(log->calls.size(), 2u);
  EXPECT_FALSE(a->Play("moonwalk"));
  EXPECT_TRUE(logged("/Robot: Animation has no clip \"moonwalk\""));
}

TEST_F(AnimationTest, QueuedCopiesWaitForTheirLayerOrPlayNowAndGoWhenDone) {
  Animation* a = player(figure());
  a->Play("jab");
  // The returned state is a copy with the length of the wave clip. It shows up under the clip's
  // name in IsPlaying only once it has started.
  AnimationState* queued = a->PlayQueued("wave");
  ASSERT_NE(queued, nullptr);
  EXPECT_FLOAT_EQ(queued->length(), 0.5f);
  EXPECT_FALSE(a->IsPlaying("wave"));
  frames(2);
  EXPECT_EQ(a->queuedCount(), 1u) << "waits while the jab plays";
  frames(1);
  EXPECT_TRUE(a->IsPlaying("wave")) << "the jab ended at 0.3 s; the wave took over";
  EXPECT_EQ(a->queuedCount(), 0u);
  frames(5);
  EXPECT_FALSE(a->isPlaying()) << "the copy played once and went";

  a->Play("walk");
  // setLayer acts on the returned copy, which leaves the walk alone on its own layer.
  a->PlayQueued("jab", QueueMode::PlayNow)->setLayer(10);
  EXPECT_TRUE(a->IsPlaying("jab")) << "at once, beside the walk";
  EXPECT_TRUE(a->IsPlaying("walk"));
  AnimationState* stuck = a->PlayQueued("wave");
  // 2 s is far beyond the 0.3 s jab, so only the walk can still be holding the wave back.
  frames(20);
  EXPECT_FALSE(stuck->playing()) << "a looping walk never lets its layer free";
  EXPECT_EQ(a->queuedCount(), 1u);
  a->Stop();
  frames(1);
  EXPECT_EQ(a->queuedCount(), 0u) << "Stop clears the queue";

  a->state("jab")->setSpeed(3);
  a->Play("jab");
  frames(1);
  EXPECT_FALSE(a->IsPlaying("jab")) << "at speed 3 the 0.3 s jab takes 0.1 s";
}

TEST_F(AnimationTest, HigherLayersOverrideAndMixingTransformsLimitAClipToASubtree) {
  Object* robot = figure();
  Object* arm = robot->findChild("Body/ArmR");
  Object* leg = robot->findChild("LegL");
  Animation* a = player(robot);
  a->Play("jab");  // layer 0: the arm forward
  AnimationState* wave = a->state("wave");
  wave->setLayer(1);
  a->Play("wave");
  frames(1);
  EXPECT_TRUE(sameRotation(arm->localRotation(), eulerDegrees({0, 0, 120}))) << "layer 1 wins where it moves";
  EXPECT_TRUE(sameRotation(leg->localRotation(), eulerDegrees({0, 0, -30})));

  // The wave takes half of the arm and leaves the other half to the jab, which is at 0.2 s of its
  // 0.3 s here and must still be playing for this check.
  wave->setWeight(0.5f);
  frames(1);
  EXPECT_TRUE(sameRotation(arm->localRotation(), glm::slerp(eulerDegrees({-90, 0, 0}), eulerDegrees({0, 0, 120}), 0.5f), 1.0f))
      << "at half weight, half of what is left goes to layer 0";
  // The jab does not turn the leg, so the result is -30 * 0.5 = -15 degrees.
  EXPECT_TRUE(sameRotation(leg->localRotation(), eulerDegrees({0, 0, -15}), 0.1f)) << "and the rest pose takes the other half";

  wave->setWeight(1);
  // ArmR hangs under Body and is covered with it, while LegL is a child of the figure itself.
  wave->AddMixingTransform(robot->findChild("Body"));  // the upper body only, as an upper-body mix does
  frames(1);
  EXPECT_TRUE(sameRotation(arm->localRotation(), eulerDegrees({0, 0, 120})));
  EXPECT_TRUE(sameRotation(leg->localRotation(), Quat(1, 0, 0, 0))) << "the leg is outside the mixing transform";
  // Body goes first, or the arm would still be covered as part of its subtree and the check would
  // say nothing about the form with false. This fourth frame brings the wave to 0.4 s of its 0.5
  // s, so it is still playing.
  wave->RemoveMixingTransform(robot->findChild("Body"));
  wave->AddMixingTransform(arm, false);
  frames(1);
  EXPECT_TRUE(sameRotation(arm->localRotation(), eulerDegrees({0, 0, 120}))) << "the transform itself counts";
}

TEST_F(AnimationTest, CrossFadeBlendsOverItsLengthThenStopsTheOldState) {
  Object* robot = figure();
  Object* arm = robot->findChild("Body/ArmR");
  Animation* a = player(robot);
  // Played once, the 0.3 s jab would end just at the first weight check, one frame before the fade
  // and two into it. Looping leaves the fade as the only thing that can stop it.
  a->state("jab")->setWrap(Wrap::Loop);
  a->state("wave")->setWrap(Wrap::Loop);
  a->Play("jab");
  frames(1);
  a->CrossFade("wave", 0.4f);
  // 0.2 s of a 0.4 s fade gives each state a weight of 0.5.
  frames(2);
  EXPECT_NEAR(a->state("wave")->weight(), 0.5f, 1e-5f);
  EXPECT_NEAR(a->state("jab")->weight(), 0.5f, 1e-5f);
  EXPECT_TRUE(sameRotation(arm->localRotation(), glm::slerp(eulerDegrees({-90, 0, 0}), eulerDegrees({0, 0, 120}), 0.5f), 1.0f));
  frames(2);
  EXPECT_FALSE(a->IsPlaying("jab"));
  EXPECT_TRUE(sameRotation(arm->localRotation(), eulerDegrees({0, 0, 120})));
}

}  // namespace
}  // namespace bolt::anim
