// Trigger and collision events: what each step reports, and what deactivating, removing or
// teleporting an object in the middle of a contact does to the reports.
#include <functional>
#include <string>

#include "tests/physics/physics_fixture.h"

namespace bolt::test {
namespace {

// Runs the physics a step at a time and compares what the probes heard with what should have been
// reported. A probe writes lines such as "Ball.enter Trigger" to a shared journal and keeps
// counts; draining the journal hands over the lines since the last drain, which ties them to a
// step. The lifecycle test disturbs a ball held in a trigger and checks the following steps line
// by line. Where cases share one engine, each destroys its objects and runs a frame before the
// next begins.
class ContactEvents : public PhysicsTest {};

TEST_F(ContactEvents, ABodyFallingThroughATriggerEntersOnceStaysEveryStepInsideAndExitsOnce) {
  Object* trigger = wall("Trigger", {0, 0, 0}, {4, 1, 4}, true);  // y from -0.5 to 0.5
  probe(trigger);
  Object* b = ball("Ball", {0, 2, 0}, 0.25f);
  probe(b);

  std::vector<Lines> perStep;
  std::vector<float> heights;
  for (int i = 0; i < 60; ++i) {
    steps(1);
    perStep.push_back(drain());
    // Taken after step i, so heights[i - 1] is where the ball stood when step i began. The checks
    // below lean on that shift.
    heights.push_back(b->position().y);
  }
  ASSERT_LT(heights.back(), -2.0f) << "the ball has fallen through";
  size_t enter = 0, exit = 0;
  while (enter < perStep.size() && perStep[enter].empty()) ++enter;
  ASSERT_LT(enter, perStep.size());
  EXPECT_EQ(perStep[enter], (Lines{"Trigger.enter Ball", "Ball.enter Trigger"}));
  // Bullet finds contacts where the bodies stand when a step begins: the enter comes with the
  // first step that began with the ball overlapping the trigger's top face.
  ASSERT_GE(enter, 2u);
  // With a radius of 0.25 the ball's lowest point is 0.25 under its centre. The reporting step
  // began with that point below the trigger's top at 0.5, and the step before it began with the
  // ball still clear.
  EXPECT_LT(heights[enter - 1] - 0.25f, 0.5f);
  EXPECT_GE(heights[enter - 2] - 0.25f, 0.5f - 1e-3f);
  // The loop has no body: it walks over the steps in which both sides report a stay and stops at
  // the first that differs, which must be the exit.
  for (exit = enter + 1; exit < perStep.size() && perStep[exit] == Lines{"Trigger.stay Ball", "Ball.stay Trigger"}; ++exit) {
  }
  ASSERT_LT(exit, perStep.size());
  EXPECT_GT(exit, enter + 1) << "it stayed for some steps";
  EXPECT_EQ(perStep[exit], (Lines{"Trigger.exit Ball", "Ball.exit Trigger"}));
  // The same reasoning at the bottom face, now with the ball's highest point: it is below -0.5
  // when the exit step begins and not yet so one step earlier.
  EXPECT_LT(heights[exit - 1] + 0.25f, -0.5f + 1e-3f);
  EXPECT_GE(heights[exit - 2] + 0.25f, -0.5f - 1e-3f);
  for (size_t i = exit + 1; i < perStep.size(); ++i) EXPECT_TRUE(perStep[i].empty()) << "step " << i;
}

TEST_F(ContactEvents, ATriggerTouchedByTwoBodiesReportsEachOnItsOwn) {
  Object* trigger = wall("Trigger", {0, 0, 0}, {6, 1, 6}, true);
  ContactProbe* p = probe(trigger);
  ball("Low", {-1, 1.5f, 0}, 0.25f);
  ball("High", {1, 3.0f, 0}, 0.25f);
  Lines enters, exits;
  for (int i = 0; i < 80; ++i) {
    steps(1);
    // The balls carry no probes, so the lines are the trigger's alone. Stays are left out of both
    // lists; the probe's counter covers them.
    for (const std::string& line : drain()) {
      if (line.find(".enter") != std::string::npos) enters.push_back(line);
      if (line.find(".exit") != std::string::npos) exits.push_back(line);
    }
  }
  EXPECT_EQ(enters, (Lines{"Trigger.enter Low", "Trigger.enter High"}));
  EXPECT_EQ(exits, (Lines{"Trigger.exit Low", "Trigger.exit High"}));
  EXPECT_GT(p->stays, 2);
}

// A ball held inside a trigger (no gravity) that has entered and stayed once; each case then
// does something to it between frames and names what the next two steps report.
struct LifecycleCase {
  const char* name;
  std::function<void(PhysicsTest&, Object* trigger, Object* ball)> act;
  std::vector<Lines> next;  // the journal of each of the following steps
};

class ContactLifecycle : public ContactEvents {
 protected:
  void run(const LifecycleCase& c) {
    SCOPED_TRACE(c.name);
    Object* trigger = wall("Trigger", {0, 0, 0}, {4, 4, 4}, true);
    probe(trigger);
    Object* b = ball("Ball", {0, 0, 0}, 0.5f);
    // Without gravity the ball stays at the origin, so whatever the journal shows next comes from
    // the case's own action.
    b->get<Rigidbody>()->useGravity = false;
    probe(b);
    steps(2);
    // The first step gives the enters and the second the stays. Draining also empties the journal
    // for the action. A failure here returns from this function only, so the caller has to ask for
    // fatal failures.
    ASSERT_EQ(drain(), (Lines{"Trigger.enter Ball", "Ball.enter Trigger", "Trigger.stay Ball", "Ball.stay Trigger"}));
    c.act(*this, trigger, b);
    for (size_t i = 0; i < c.next.size(); ++i) {
      steps(1);
      EXPECT_EQ(drain(), c.next[i]) << "step " << i + 1 << " after the change";
    }
  }
};

const Lines kStay{"Trigger.stay Ball", "Ball.stay Trigger"};
const Lines kExitBoth{"Trigger.exit Ball", "Ball.exit Trigger"};
const Lines kNothing{};

// What counts is the state when a step runs, not the changes since the last one: off and on again,
// or out and back, reads as a stay. Destroying an object ends its contacts without an exit on
// either side, while deactivating it lets the side that is still active hear one.
TEST_F(ContactLifecycle, DeactivatingRemovingOrTeleportingAnObjectInsideATrigger) {
  const LifecycleCase cases[] = {
      {"nothing happens: it stays", [](PhysicsTest&, Object*, Object*) {}, {kStay, kStay}},
      {"the body is removed: neither side hears of it again",
       [](PhysicsTest&, Object*, Object* b) { b->destroy(); }, {kNothing, kNothing}},
      {"the trigger is removed", [](PhysicsTest&, Object* t, Object*) { t->destroy(); }, {kNothing, kNothing}},
      {"the body is deactivated: the trigger hears it leave on the next step, once",
       [](PhysicsTest&, Object*, Object* b) { b->setActive(false); }, {{"Trigger.exit Ball"}, kNothing}},
      {"the trigger is deactivated: the body hears it go",
       [](PhysicsTest&, Object* t, Object*) { t->setActive(false); }, {{"Ball.exit Trigger"}, kNothing}},
      {"only the body's collider is disabled: both sides hear the exit (its object is still active)",
       [](PhysicsTest&, Object*, Object* b) { b->get<Collider>()->setEnabled(false); }, {kExitBoth, kNothing}},
      {"deactivated and active again before a step: nothing changed",
       [](PhysicsTest&, Object*, Object* b) {
         b->setActive(false);
         b->setActive(true);
       },
       {kStay, kStay}},
      {"deactivated for a step, then active again: it leaves and comes back",
       [](PhysicsTest& t, Object*, Object* b) {
         b->setActive(false);
         t.steps(1);
         // The exit is drained here, inside the action, so the list below begins with the return.
         EXPECT_EQ(t.drain(), (Lines{"Trigger.exit Ball"}));
         b->setActive(true);
       },
       {{"Trigger.enter Ball", "Ball.enter Trigger"}, kStay}},
      {"teleported out: one exit", [](PhysicsTest&, Object*, Object* b) { b->setPosition({10, 0, 0}); }, {kExitBoth, kNothing}},
      {"teleported within: it stays", [](PhysicsTest&, Object*, Object* b) { b->setPosition({1, 1, 1}); }, {kStay, kStay}},
      {"teleported out and back before a step: it stays",
       [](PhysicsTest&, Object*, Object* b) {
         b->setPosition({10, 0, 0});
         b->setPosition({0, 0, 0});
       },
       {kStay, kStay}},
      {"removed, and another body made in its place before the next step: a fresh enter, no exit",
       [](PhysicsTest& t, Object*, Object* b) {
         b->destroy();
         t.engine.frame(0);  // the removal happens at the end of a frame
         // Same name, same place, but a new object. If the old contact were carried over, the
         // journal would show a stay where an enter is expected.
         Object* again = t.ball("Ball", {0, 0, 0}, 0.5f);
         again->get<Rigidbody>()->useGravity = false;
         t.probe(again);
       },
       {{"Trigger.enter Ball", "Ball.enter Trigger"}, kStay}},
  };
  for (const LifecycleCase& c : cases) {
    run(c);
    if (HasFatalFailure()) return;
    // A fresh scene for the next case.
    for (Object* root : std::vector<Object*>(engine.activeScene().roots())) root->destroy();
    // The removals happen in this frame; leftovers would overlap the next case's ball at the
    // origin. The drain after it clears lines they might have caused.
    engine.frame(0);
    drain();
  }
}

/// Removes its own object when something enters.
class SelfRemover : public Component {
 public:
  static void reflect() { Registry::get().type<SelfRemover>("SelfRemover"); }
  // Asks for the removal from inside the event, while the step is still handing out its reports.
  void onTriggerEnter(Component&) override { object().destroy(); }
};

TEST_F(ContactEvents, AnObjectRemovedByAHandlerStillCompletesThatStepAndIsThenSilent) {
  Object* pickup = wall("Pickup", {0, 0, 0}, {2, 2, 2}, true);
  add<SelfRemover>(pickup);
  probe(pickup);
  Object* b = ball("Ball", {0, 0, 0}, 0.5f);
  b->get<Rigidbody>()->useGravity = false;
  probe(b);
  steps(1);
  // Both sides hear the enter of this step, whoever asked for a removal during it.
  EXPECT_EQ(drain(), (Lines{"Pickup.enter Ball", "Ball.enter Pickup"}));
  steps(3);
  EXPECT_EQ(drain(), kNothing) << "the pickup went at the end of the frame without an exit";
  EXPECT_EQ(engine.find("Pickup"), nullptr);
}

TEST_F(ContactEvents, ABodyLandingOnTheGroundCollidesOnceWithANormalTowardsEachSide) {
  probe(ground());
  Object* b = ball("Ball", {0, 1, 0}, 0.5f);
  ContactProbe* p = probe(b);
  // Long enough to fall the half unit to the ground and come to rest, so a contact that kept being
  // reported would show up as further lines.
  steps(100);
  EXPECT_EQ(drain(), (Lines{"Ground.collision Ball", "Ball.collision Ground"})) << "resting contact is not reported again";
  EXPECT_NEAR(b->position().y, 0.5f, 0.02f);
  EXPECT_GT(p->lastCollision.normal.y, 0.99f) << "the ball's normal points up, away from the ground";
  EXPECT_NEAR(p->lastCollision.point.y, 0.0f, 0.05f);
  EXPECT_EQ(&p->lastCollision.collider->object(), engine.find("Ground"));
  EXPECT_LT(p->lastCollision.relativeVelocity.y, 0.0f) << "the ball was moving down into the ground";
}

TEST_F(ContactEvents, WhoCanTouchWhom) {
  struct Case {
    const char* name;
    bool triggerMoves;    // the trigger sits on a kinematic body
    bool visitorMoves;    // the visitor is a character mover rather than a static box
    bool expectEvents;
  };
  const Case cases[] = {
      {"a static trigger and a static box never touch", false, false, false},
      {"a character mover walking into a static trigger enters it", false, true, true},
      {"a kinematic trigger swept over a static box enters it", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* trigger = wall("Trigger", {0, 0, 0}, {2, 2, 2}, true);
    // A kinematic body does not fall or get pushed, yet it counts as moving, so its trigger is
    // tested against static colliders. Two static colliders are not tested against each other.
    if (c.triggerMoves) add<Rigidbody>(trigger, [](Rigidbody& r) { r.isKinematic = true; });
    ContactProbe* p = probe(trigger);
    Object* visitor = make("Visitor", {5, 0, 0});
    if (c.visitorMoves) add<CharacterMover>(visitor);
    else boxCollider(visitor, {1, 1, 1});
    steps(1);
    // Each branch brings the pair together at one spot, the origin or x 5. In the static case the
    // two overlap as well, so the silence comes from their kind and not from distance.
    if (c.visitorMoves) visitor->get<CharacterMover>()->move({-5, 0, 0});
    else if (c.triggerMoves) trigger->setPosition({5, 0, 0});
    else visitor->setPosition({0, 0, 0});
    steps(2);
    EXPECT_EQ(p->enters, c.expectEvents ? 1 : 0);
    EXPECT_EQ(p->stays, c.expectEvents ? 1 : 0);
    trigger->destroy();
    visitor->destroy();
    engine.frame(0);
  }
}

TEST_F(ContactEvents, IgnoredPairsAndTheLayerMatrixLetBodiesPassThrough) {
  struct Case {
    const char* name;
    std::function<void(PhysicsWorld&, Object* floor, Object* body)> setUp;
    bool passesThrough;
  };
  const Case cases[] = {
      {"nothing ignored: it lands", [](PhysicsWorld&, Object*, Object*) {}, false},
      {"the pair ignored", [](PhysicsWorld& w, Object* f, Object* b) { w.ignoreCollision(*f->get<Collider>(), *b->get<Collider>()); },
       true},
      {"the pair ignored through the registered op",
       [](PhysicsWorld&, Object* f, Object* b) { b->get<Collider>()->IgnoreCollision(f, true); }, true},
      {"ignored, then considered again",
       [](PhysicsWorld& w, Object* f, Object* b) {
         w.ignoreCollision(*f->get<Collider>(), *b->get<Collider>());
         w.ignoreCollision(*f->get<Collider>(), *b->get<Collider>(), false);
       },
       false},
      {"their layers do not collide",
       [](PhysicsWorld& w, Object*, Object* b) {
         b->setLayer(8);
         w.setLayerCollision(8, 0, false);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The layer matrix belongs to the world and outlives a case, so the pair is switched on again
    // before each one.
    world->setLayerCollision(8, 0, true);
    Object* floor = wall("Floor", {0, -0.5f, 0}, {10, 1, 10});
    ContactProbe* p = probe(floor);
    Object* b = ball("Ball", {0, 0.6f, 0});
    // A step runs before the rule is set, so the rule has to work on bodies the world already
    // knows.
    steps(1);
    c.setUp(*world, floor, b);
    steps(40);
    EXPECT_EQ(b->position().y < -1.0f, c.passesThrough) << b->position().y;
    EXPECT_EQ(p->collisions, c.passesThrough ? 0 : 1);
    floor->destroy();
    b->destroy();
    engine.frame(0);
  }
}

// A sphere and a box with a trigger between them are told apart by where they really meet:
// inside, across a face, near a corner, or just clear of either; whichever of the two is the
// trigger, and whichever has the body.
TEST_F(ContactEvents, ASphereAndABoxOverlapWhereTheyMeetWhicheverIsTheTrigger) {
  struct Case {
    const char* name;
    Vec3 sphereAt;  // the box (2 x 2 x 2) is centred on the origin; the sphere's radius is 0.5
    bool overlaps;
  };
  // The deciding figure is the distance from the sphere's centre to the nearest point of the box,
  // against 0.5. Over the corner, 0.3 each way gives about 0.42, which touches. On the diagonal,
  // 0.4 each way gives about 0.57, which does not, though the sphere's bounding box, from 0.9 to
  // 1.9, still overlaps the box.
  const Case cases[] = {
      {"centre inside the box", {0.3f, 0.2f, 0}, true},
      {"across a face", {1.3f, 0, 0}, true},
      {"clear of a face", {1.6f, 0, 0}, false},
      {"over a corner", {1.3f, 1.3f, 0}, true},
      {"clear of a corner on the diagonal", {1.4f, 1.4f, 0}, false},
  };
  for (const bool sphereIsTrigger : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (sphereIsTrigger ? ", sphere trigger" : ", box trigger"));
      Object* box = wall("Box", {0, 0, 0}, {2, 2, 2}, !sphereIsTrigger);
      Object* sphere = make("Sphere", c.sphereAt);
      add<SphereCollider>(sphere, [&](SphereCollider& s) {
        s.radius = 0.5f;
        s.isTrigger = sphereIsTrigger;
      });
      add<Rigidbody>(sphere, [](Rigidbody& r) { r.isKinematic = true; });
      ContactProbe* p = probe(sphere);
      steps(2);
      EXPECT_EQ(p->enters, c.overlaps ? 1 : 0);
      // And it leaves once it is moved clear.
      sphere->setPosition({3, 0, 0});
      steps(2);
      EXPECT_EQ(p->exits, c.overlaps ? 1 : 0);
      box->destroy();
      sphere->destroy();
      engine.frame(0);
    }
  }
}

}  // namespace
}  // namespace bolt::test
