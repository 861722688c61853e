// The cut-scene mover: it walks (straight or through the character mover) to its target,
// turns to what it looks at, and tells its cut scene to go on exactly once.
#include <vector>

#include "platform/kits/camerapath/cut_scene_events.h"
#include "platform/physics/character_mover.h"
#include "presentation/moving_looking_event.h"
#include "tests/presentation/presentation_fixture.h"

namespace bolt::presentation::test {
namespace {

using kits::camerapath::CutSceneEvents;

/// Counts the messages that reach its object.
class ArrivalListener : public Component {
 public:
  int arrivals = 0;
  void Arrived() { ++arrivals; }
  static void reflect() {
    Registry::get().type<ArrivalListener>("PresentationTestArrivalListener").op("Arrived", &ArrivalListener::Arrived);
  }
};

class MovingLookingEventTest : public PresentationTest {
 protected:
  MovingLookingEventTest() { ArrivalListener::reflect(); }
  CutSceneEvents* cutScene(int events) {
    Object* o = make("CutScene");
    return add<CutSceneEvents>(o, [&](CutSceneEvents& c) {
      for (int i = 0; i < events; ++i) c.events.push_back(make("Event" + std::to_string(i))->ref());
    });
  }
};

TEST_F(MovingLookingEventTest, ReachingTheTargetTellsTheCutSceneOnceWhileTheMessageRepeats) {
  struct Case {
    bool characterMover;
    bool byObject;  // the destination from an object rather than a position
    bool stopWhenReach;
  };
  const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  float lane = 0;  // each case on its own ground, clear of the walkers before it
  for (const Case& c : cases) {
    lane += 20;
    SCOPED_TRACE(testing::Message() << (c.characterMover ? "character mover" : "straight") << (c.byObject ? ", to an object" : "")
                                    << (c.stopWhenReach ? ", stopping" : ""));
    CutSceneEvents* events = cutScene(3);
    Object* goal = make("Goal", {lane + 3, 0, 4});
    Object* walker = make("Walker", {lane, 0, 0});
    if (c.characterMover) add<physics::CharacterMover>(walker);
    auto* listener = add<ArrivalListener>(walker);
    auto* mover = add<MovingLookingEvent>(walker, [&](MovingLookingEvent& m) {
      m.onMoving = true;
      m.useCharacterController = c.characterMover;
      if (c.byObject) m.destinationObject = goal->ref();
      else m.destinationPosition = goal->position();
      m.sendMsgWhenReact = "Arrived";
      m.stopWhenReach = c.stopWhenReach;
      m.source = events;
    });
    play(0.5f);
    EXPECT_EQ(events->current, 0) << "on its way: the cut scene waits";
    play(2);  // 5 units at 5 a second, then a long while standing at the target
    EXPECT_LT(glm::length(walker->position() - goal->position()), mover->reachDistance + 1e-3f);
    EXPECT_EQ(events->current, 1) << "told to go on exactly once";
    EXPECT_TRUE(mover->stopSending);
    if (c.stopWhenReach) {
      EXPECT_EQ(listener->arrivals, 1);
      EXPECT_FALSE(mover->onMoving);
    } else {
      EXPECT_GT(listener->arrivals, 10) << "the message goes with every step at the target";
    }
    if (c.byObject) {
      EXPECT_EQ(mover->destinationPosition, goal->position());
    }
  }
}

TEST_F(MovingLookingEventTest, TurnsTowardsWhatItLooksAtLevelWhenTheYAngleIsLocked) {
  Object* sky = make("Sky", {10, 10, 0});
  for (const bool lock : {false, true}) {
    SCOPED_TRACE(lock ? "locked" : "free");
    Object* head = make("Head");
    auto* mover = add<MovingLookingEvent>(head, [&](MovingLookingEvent& m) {
      m.onLooking = true;
      m.lookAtObject = sky->ref();
      m.lockYAngle = lock;
    });
    play(0.05f);
    EXPECT_LT(head->forward().x, 0.9f) << "turns gradually, by the step time and look speed";
    play(3);
    const Vec3 want = lock ? Vec3(1, 0, 0) : glm::normalize(Vec3(1, 1, 0));
    EXPECT_GT(glm::dot(head->forward(), want), 0.999f);
    EXPECT_EQ(mover->stopSending, false) << "looking alone never arrives";
  }
}

}  // namespace
}  // namespace bolt::presentation::test
