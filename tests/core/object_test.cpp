// Objects: weak refs, deferred removal, component lookup and removal, the transform hierarchy.
#include <glm/gtc/epsilon.hpp>

#include "tests/core/core_fixture.h"

namespace bolt::test {
namespace {

using ObjectTest = CoreTest;

TEST_F(ObjectTest, RemovalWaitsForTheFrameEndThenRefsOfTheObjectItsChildrenAndComponentsReadNull) {
  Object* root = engine.create("Root");
  Object* child = engine.create("Child", root);
  Probe* rp = addProbe(root, "root");
  addProbe(child, "child");
  // Refs are taken while everything is alive; after the removal the raw pointers dangle and only
  // these may be asked.
  const ObjectRef rootRef = root->ref(), childRef = child->ref();
  const CompRef<Probe> probeRef(rp);
  engine.frame(0.005f);
  drain();

  // Only marks the object and its child: no hook runs here, and lookups by ref and by name still
  // find them until the frame ends.
  root->destroy();
  EXPECT_TRUE(root->pendingRemoval());
  EXPECT_TRUE(child->pendingRemoval()) << "children go with the parent";
  EXPECT_EQ(rootRef.get(), root) << "still there until the end of the frame";
  EXPECT_EQ(engine.find("Child"), child);

  engine.frame(0.005f);
  // The frame still updates them; at its end they are disabled and destroyed, parent first.
  EXPECT_EQ(drain(), (Lines{"root.update", "child.update", "root.late", "child.late", "root.disable", "child.disable",
                            "root.destroyed", "child.destroyed"}));
  EXPECT_EQ(rootRef.get(), nullptr);
  EXPECT_EQ(childRef.get(), nullptr);
  EXPECT_FALSE(rootRef.isValid());
  EXPECT_FALSE(rootRef.isNull()) << "a dangling ref is not a null one";
  EXPECT_EQ(probeRef.get(), nullptr);
  EXPECT_EQ(engine.find("Child"), nullptr);
  // The scene's count covers children too, so zero shows that the child went along with its root.
  EXPECT_EQ(engine.activeScene().objectCount(), 0u);
}

TEST_F(ObjectTest, ARefToARemovedObjectStaysNullWhenItsSlotIsReused) {
  Object* a = engine.create("A");
  const ObjectRef old = a->ref();
  a->destroy();
  engine.frame(kFrame);
  Object* b = engine.create("B");
  // Both refs carry the same index, yet only the new one resolves, so an index alone does not
  // identify an object.
  EXPECT_EQ(b->ref().index, old.index) << "the slot is reused";
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_EQ(b->ref().get(), b);
  EXPECT_EQ(ObjectRef{}.get(), nullptr);
}

TEST_F(ObjectTest, AnInactiveObjectIsRemovedWithoutDisableHooksAndAnUncreatedOneWithoutDestroyed) {
  // This probe has been created and enabled, and hears its disable at `setActive(false)`, before
  // the drain. Removal then owes it only the destroyed hook.
  Object* shown = engine.create("Shown");
  addProbe(shown, "shown");
  shown->setActive(false);
  Object* never = engine.create("Never");
  // Deactivated before the probe is added, so the probe's created hook never runs and no destroyed
  // hook is due to match it.
  never->setActive(false);
  addProbe(never, "never");
  drain();
  shown->destroy();
  never->destroy();
  engine.frame(kFrame);
  EXPECT_EQ(drain(), Lines{"shown.destroyed"});
}

TEST_F(ObjectTest, DestroyAfterRemovesTheObjectOnceThatMuchGameTimeHasPassed) {
  Object* o = engine.create("Smoke");
  const ObjectRef r = o->ref();
  engine.destroyAfter(o, 0.5f);
  frames(29);  // 0.483 s
  EXPECT_NE(r.get(), nullptr);
  // These 30 frames would add another half second if the delay ran on real time; at scale 0 the
  // clock stays at 0.483 s.
  engine.time().timeScale = 0;
  frames(30);
  EXPECT_NE(r.get(), nullptr) << "game time stands still";
  engine.time().timeScale = 1;
  engine.frame(kFrame);  // 0.5 s
  EXPECT_EQ(r.get(), nullptr);
}

TEST_F(ObjectTest, RemovingAComponentDisablesItNowAndDestroysItAtTheFrameEndLeavingItsSiblings) {
  Object* o = engine.create("A");
  Probe* a = addProbe(o, "a");
  Probe* b = addProbe(o, "b");
  const CompRef<Probe> aRef(a), bRef(b);
  engine.frame(0.005f);
  drain();

  // The removal has two halves: the disable hook and the loss of lookups come at once, the
  // destroyed hook and the erasure from the list wait for the frame end.
  o->removeComponent(a);
  EXPECT_EQ(drain(), Lines{"a.disable"});
  EXPECT_EQ(o->get<Probe>(), b) << "a removed component is no longer found";
  EXPECT_EQ(aRef.get(), nullptr);
  o->removeComponent(a);  // twice is harmless
  // `a` gets no update in this frame although it is still in the object's list.
  engine.frame(0.005f);
  EXPECT_EQ(drain(), (Lines{"b.update", "b.late", "a.destroyed"}));
  EXPECT_EQ(o->components().size(), 1u);
  EXPECT_EQ(bRef.get(), b);
}

/// When destroyed, removes the next component of its object, as a component that takes its
/// companion with it does.
class TakesCompanion : public Component {
 public:
  static void reflect() { Registry::get().type<TakesCompanion>("TakesCompanion"); }
  void destroyed() override {
    note("taker.destroyed");
    // The list can still hold components that are on their way out, so the serial lookup picks one
    // that can still be found.
    for (const auto& c : object().components())
      if (c.get() != this && object().componentBySerial(c->serial())) {
        // Returns right after the removal: one companion goes, and the loop does not walk on over
        // a list it has just changed.
        object().removeComponent(c.get());
        return;
      }
  }
};

TEST_F(ObjectTest, AComponentRemovedByADestroyedHookGoesAtTheSameFrameEnd) {
  Object* o = engine.create("A");
  auto* taker = o->add<TakesCompanion>();
  addProbe(o, "companion");
  addProbe(o, "stays");
  engine.frame(0.005f);
  drain();

  o->removeComponent(taker);
  engine.frame(0.005f);
  // The companion still gets its updates, since its removal is asked for only at the frame end.
  // Its disable and destroyed hooks then follow the taker's own within that same frame end, not
  // one frame later.
  EXPECT_EQ(drain(), (Lines{"companion.update", "stays.update", "companion.late", "stays.late", "taker.destroyed",
                            "companion.disable", "companion.destroyed"}));
  ASSERT_EQ(o->components().size(), 1u);
  EXPECT_EQ(static_cast<Probe&>(*o->components()[0]).label, "stays");
}

/// What a dying object's hook does to the hierarchy around it.
enum class OnDeath { DetachChild, AdoptNewChild, MoveChildUnderSurvivor };

// Changes the hierarchy from inside the destroyed hook, while the removal of its object is under
// way. Two of the cases take `child(0)`, so the object must still have its child at that point.
class Rearranger : public Component {
 public:
  static void reflect() { Registry::get().type<Rearranger>("Rearranger"); }
  OnDeath what = OnDeath::DetachChild;
  ObjectRef survivor;
  void destroyed() override {
    switch (what) {
      case OnDeath::DetachChild: object().child(0)->setParent(nullptr); break;
      case OnDeath::AdoptNewChild: engine().create("Newcomer", &object()); break;
      case OnDeath::MoveChildUnderSurvivor: object().child(0)->setParent(survivor.get()); break;
    }
  }
};

// In each case the object that was moved or newly made must vanish with the dying one, even when
// it hangs under the survivor or at the root by then.
TEST_F(ObjectTest, ObjectsMovedOrHungUnderADyingObjectByItsHooksGoWithItAndLeaveNothingBehind) {
  for (OnDeath what : {OnDeath::DetachChild, OnDeath::AdoptNewChild, OnDeath::MoveChildUnderSurvivor}) {
    SCOPED_TRACE(static_cast<int>(what));
    Engine e;  // a fresh world per case: the roots below are the whole scene
    e.log().echo = false;
    Object* survivor = e.create("Survivor");
    Object* dying = e.create("Dying");
    Object* child = e.create("Child", dying);
    addProbe(child, "child");
    auto* r = dying->add<Rearranger>();
    r->what = what;
    // Used only by `MoveChildUnderSurvivor`, and held as a ref, not a raw pointer.
    r->survivor = survivor->ref();
    e.frame(0.005f);
    drain();

    dying->destroy();
    e.frame(0.005f);
    EXPECT_EQ(e.find("Child"), nullptr);
    EXPECT_EQ(e.find("Newcomer"), nullptr);
    ASSERT_EQ(e.activeScene().roots().size(), 1u);
    EXPECT_EQ(e.activeScene().roots()[0], survivor);
    // A child moved under the survivor must also leave the survivor's child list, or that list
    // would keep a pointer to a removed object.
    EXPECT_EQ(survivor->childCount(), 0u);
    EXPECT_EQ(e.activeScene().objectCount(), 1u);
    e.frame(0.005f);  // the next frame walks only live objects
  }
}

class Base : public Component {};
class Derived : public Base {};

TEST_F(ObjectTest, ComponentLookupsFindDerivedTypesAndSearchTheHierarchy) {
  Registry::get().type<Base>("LookupBase");
  // Tells the registry of the C++ base before any instance is added; the lookups by `Base` below
  // expect to find a `Derived`.
  Registry::get().type<Derived>("LookupDerived").base<Base>();
  Object* root = engine.create("Root");
  Object* mid = engine.create("Mid", root);
  Object* leaf = engine.create("Leaf", mid);
  Derived* d = leaf->add<Derived>();
  Base* b = root->add<Base>();

  EXPECT_EQ(leaf->get<Base>(), d);
  EXPECT_EQ(root->get<Derived>(), nullptr);
  EXPECT_EQ(mid->getInChildren<Derived>(), d);
  EXPECT_EQ(leaf->getInParent<Base>(), d) << "itself first";
  // `mid` has no component of its own, so the search climbs to the root and finds `b`; `leaf`
  // above stopped at itself.
  EXPECT_EQ(mid->getInParent<Base>(), b);
  EXPECT_EQ(leaf->getAll<Base>(), std::vector<Base*>{d});
  leaf->setActive(false);
  // The search goes by the activity of the objects it visits: `mid` is active, but the leaf
  // holding the component is not.
  EXPECT_EQ(mid->getInChildren<Derived>(), nullptr);
  EXPECT_EQ(mid->getInChildren<Derived>(/*includeInactive=*/true), d);
}

// Compares each coordinate within 0.0001, since rotations in floats rarely land on exact values.
bool near(Vec3 a, Vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST_F(ObjectTest, WorldPoseComposesParentPositionRotationAndScale) {
  struct Case {
    const char* name;
    Vec3 parentPos, parentEuler, parentScale, localPos, world;
  };
  // Scale comes first, then rotation, then the offset. In "all three" the local (0, 0, 1) grows to
  // (0, 0, 2), turns to (2, 0, 0) and moves by 10 to (12, 0, 0).
  const Case cases[] = {
      {"offset", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
      {"turned a quarter about y", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
      {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
      {"all three", {10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {12, 0, 0}},
  };
  for (const Case& c : cases) {
    Object* p = engine.create("P");
    p->setLocalPosition(c.parentPos);
    p->setEulerAngles(c.parentEuler);
    p->setLocalScale(c.parentScale);
    Object* ch = engine.create("C", p);
    ch->setLocalPosition(c.localPos);
    EXPECT_TRUE(near(ch->position(), c.world)) << c.name;
    EXPECT_TRUE(near(p->transformPoint(c.localPos), c.world)) << c.name;
    EXPECT_TRUE(near(p->inverseTransformPoint(c.world), c.localPos)) << c.name;
    // Setting the world position back gives the same local one.
    ch->setPosition(c.world);
    EXPECT_TRUE(near(ch->localPosition(), c.localPos)) << c.name;
  }
}

TEST_F(ObjectTest, MovingAParentMovesItsChildrenAndReparentingKeepsTheWorldPoseWhenAsked) {
  Object* a = engine.create("A");
  Object* b = engine.create("B");
  b->setPosition({5, 0, 0});
  b->setEulerAngles({0, 90, 0});
  Object* c = engine.create("C", a);
  c->setLocalPosition({1, 0, 0});
  // Read before the parent moves; `c` itself is not touched in between, so a rise in its version
  // can come only from `a`.
  const uint32_t version = c->transformVersion();
  a->setPosition({0, 1, 0});
  EXPECT_TRUE(near(c->position(), {1, 1, 0}));
  EXPECT_GT(c->transformVersion(), version) << "a child's pose changes with its parent's";

  // Keeping the world pose is the default: (1, 1, 0) is (-4, 1, 0) from B, and undoing B's quarter
  // turn gives the local (0, 1, -4).
  c->setParent(b);
  EXPECT_TRUE(near(c->position(), {1, 1, 0}));
  EXPECT_EQ(c->parent(), b);
  EXPECT_EQ(a->childCount(), 0u);
  c->setParent(a, /*keepWorldPose=*/false);
  // Its local position under the turned B was (0, 1, -4); under A that lands elsewhere.
  EXPECT_TRUE(near(c->localPosition(), {0, 1, -4}));
  // A stands at (0, 1, 0) without a turn, so the kept local position is simply shifted up by one.
  EXPECT_TRUE(near(c->position(), {0, 2, -4}));

  c->setParent(nullptr);
  EXPECT_EQ(engine.activeScene().roots().back(), c);
  EXPECT_TRUE(near(c->position(), {0, 2, -4}));
  // An object cannot be its own parent; the check at the end covers this call as well as the
  // longer cycle.
  a->setParent(a);
  c->setParent(nullptr);
  c->setParent(a);
  a->setParent(c);  // would make a cycle
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(ObjectTest, ReparentingUnderAnInactiveParentDeactivatesAndBackReactivates) {
  Object* off = engine.create("Off");
  off->setActive(false);
  Object* o = engine.create("O");
  addProbe(o, "o");
  drain();
  o->setParent(off);
  EXPECT_FALSE(o->activeInHierarchy());
  // The object's own active flag was never cleared, so leaving the inactive parent is enough to
  // enable it again.
  o->setParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
  EXPECT_EQ(drain(), (Lines{"o.disable", "o.enable"}));
}

TEST_F(ObjectTest, LookAtPointsForwardAtTheTarget) {
  Object* o = engine.create("Eye");
  o->setPosition({1, 1, 1});
  // The third target is straight above the eye, where the view direction and a vertical up
  // coincide; the others look along z, along x and askew.
  for (const Vec3 target : {Vec3(1, 1, 5), Vec3(-3, 1, 1), Vec3(1, 9, 1), Vec3(4, 5, -2)}) {
    o->lookAt(target);
    EXPECT_TRUE(near(o->forward(), glm::normalize(target - Vec3(1, 1, 1))));
  }
}

TEST_F(ObjectTest, LookAtStillPointsAtTheTargetWhenTheUpIsAlongTheViewOrMissing) {
  Object* o = engine.create("Eye");
  // With the view along z, the cross product with each of these ups is zero, so it gives no
  // sideways axis to build a rotation from. A negative or longer up fails in the same way as a
  // parallel one.
  for (const Vec3 up : {Vec3(0, 0, 1), Vec3(0, 0, -2), Vec3(0)}) {
    o->lookAt({0, 0, 5}, up);
    EXPECT_TRUE(near(o->forward(), Vec3(0, 0, 1))) << up.x << "," << up.y << "," << up.z;
  }
  o->lookAt({0, 7, 0}, Vec3(0, 1, 0));  // straight up, with the usual up
  EXPECT_TRUE(near(o->forward(), Vec3(0, 1, 0)));
}

/// Starts a one-frame sequence when asked, to show whether its object may still run them.
class Starter : public Component {
 public:
  static void reflect() { Registry::get().type<Starter>("Starter"); }
  // The sequence waits for the next frame, so it is still running when asked right after its
  // start; a refused one would not be.
  bool tryStart() { return engine().sequences().running(startSequence(pause())); }
  static Sequence pause() { co_await nextFrame(); }
};

TEST_F(ObjectTest, AChildTakenOutOfADyingParentLivesOnAndOneHungUnderItGoesWithIt) {
  Object* parent = engine.create("Parent");
  Object* rescued = engine.create("Rescued", parent);
  Object* doomed = engine.create("Doomed", parent);
  Object* joiner = engine.create("Joiner");
  auto* starter = rescued->add<Starter>();
  parent->destroy();
  // Marked twice over, by its parent and by itself. Leaving the parent lifts only the first mark,
  // which is all that `rescued` had.
  doomed->destroy();  // removed in its own right: moving it out does not save it
  rescued->setParent(nullptr);
  doomed->setParent(nullptr);
  // Joins after `destroy()` was called, so the mark has to reach it through the new parent.
  joiner->setParent(parent);
  EXPECT_TRUE(starter->tryStart()) << "no longer marked for removal";
  const ObjectRef r = rescued->ref(), d = doomed->ref(), j = joiner->ref();
  engine.frame(kFrame);
  EXPECT_NE(r.get(), nullptr);
  EXPECT_EQ(d.get(), nullptr);
  EXPECT_EQ(j.get(), nullptr);
}

TEST_F(ObjectTest, EulerAnglesRoundTripInTheEditorsRange) {
  // Angles come back from 0 up to 360, so 350 must not return as -10. The pitch stops at 89: at 90
  // the other two turns share an axis and many triples mean the same rotation.
  for (const Vec3 d : {Vec3(0, 0, 0), Vec3(30, 45, 60), Vec3(0, 270, 0), Vec3(350, 10, 200), Vec3(89, 0, 0)}) {
    EXPECT_TRUE(near(toEulerDegrees(eulerDegrees(d)), d)) << d.x << " " << d.y << " " << d.z;
  }
  // Applied Z, then X, then Y: each pair below would land elsewhere in another order.
  EXPECT_TRUE(near(eulerDegrees({0, 90, 90}) * Vec3(1, 0, 0), {0, 1, 0}));
  // Z takes (1, 0, 0) to (0, 1, 0) and X takes that to (0, 0, 1). With X first the vector would
  // not move until Z, and would end at (0, 1, 0).
  EXPECT_TRUE(near(eulerDegrees({90, 0, 90}) * Vec3(1, 0, 0), {0, 0, 1}));
  // A single turn has no order to test; this one pins the direction, with a positive yaw swinging
  // forward towards +x.
  EXPECT_TRUE(near(eulerDegrees({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0}));
}

}  // namespace
}  // namespace bolt::test
