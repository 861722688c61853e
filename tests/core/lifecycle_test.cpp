// Lifecycle hooks: their order within a frame, enabling and disabling, activation of parents,
// and which hooks a type is called for at all.
#include "tests/core/core_fixture.h"

namespace bolt::test {
namespace {

using LifecycleTest = CoreTest;

// A frame of 0.02 s holds exactly one fixed step, so every per-frame hook shows up once.
constexpr float kStepFrame = 0.02f;

TEST_F(LifecycleTest, HooksRunCreatedEnableAtOnceThenStartBeforeTheFirstFixedUpdateAndUpdate) {
  Object* o = engine.create("A");
  addProbe(o, "a");
  // Added to an active object: created and enabled at once, nothing per-frame yet.
  EXPECT_EQ(drain(), (Lines{"a.created", "a.enable"}));

  engine.frame(kStepFrame);
  // After one frame the probe has started, then had one fixed update, one update, one late update.
  EXPECT_EQ(drain(), (Lines{"a.start", "a.fixed", "a.update", "a.late"}));

  engine.frame(kStepFrame);
  EXPECT_EQ(drain(), (Lines{"a.fixed", "a.update", "a.late"}));

  // A frame too short for a fixed step has no fixed update.
  engine.frame(0.005f);
  EXPECT_EQ(drain(), (Lines{"a.update", "a.late"}));
}

/// On its first update, adds a probe to its own object and copies a prototype.
class Spawner : public Component {
 public:
  static void reflect() { Registry::get().type<Spawner>("Spawner"); }
  ObjectRef prototype;
  void update() override {
    note("spawner.update");
    if (engine().time().frameCount != 1) return;
    addProbe(&object(), "added");
    engine().instantiate(*prototype.get());
  }
};

TEST_F(LifecycleTest, ComponentsAddedAndObjectsCopiedDuringAnUpdateStartOnTheNextFrame) {
  Object* proto = prototype("Proto");
  addProbe(proto, "copy");
  EXPECT_EQ(drain(), Lines{}) << "a dormant prototype runs no hooks";

  Object* o = engine.create("Host");
  o->add<Spawner>()->prototype = proto->ref();

  engine.frame(kStepFrame);
  // In the first frame both newcomers are created and enabled during the spawner's update but
  // neither starts nor gets a late update in that frame.
  EXPECT_EQ(drain(), (Lines{"spawner.update", "added.created", "added.enable", "copy.created", "copy.enable"}));

  engine.frame(kStepFrame);
  // On the next frame they start before the fixed step, in the order they were added.
  EXPECT_EQ(drain(), (Lines{"added.start", "copy.start", "added.fixed", "copy.fixed", "spawner.update",
                            "added.update", "copy.update", "added.late", "copy.late"}));
}

class OnlyStart : public Component {
 public:
  static void reflect() { Registry::get().type<OnlyStart>("OnlyStart"); }
  void start() override { note("onlyStart.start"); }
};
class Mover : public Component {
 public:
  static void reflect() { Registry::get().type<Mover>("Mover"); }
  void update() override { note("mover.update"); }
  void lateUpdate() override {}
};
/// Gets its update from a game base class, not from Component directly.
class FastMover : public Mover {
 public:
  static void reflect() { Registry::get().type<FastMover>("FastMover"); }
};
class Everything : public Probe {
 public:
  static void reflect() { Registry::get().type<Everything>("Everything"); }
  void onTriggerEnter(Component&) override {}
  void onTriggerStay(Component&) override {}
  void onTriggerExit(Component&) override {}
  void onCollisionEnter(const Collision&) override {}
  void drawGui() override {}
};

uint32_t mask(std::initializer_list<Hook> hooks) {
  uint32_t m = 0;
  for (Hook h : hooks) m |= hookBit(h);
  return m;
}

TEST_F(LifecycleTest, ATypeIsListedOnlyForTheHooksItOverrides) {
  using H = Hook;
  struct Case {
    const ComponentType& type;
    uint32_t hooks;
  };
  const uint32_t all = mask({H::Created, H::Enable, H::Disable, H::Start, H::Update, H::LateUpdate, H::FixedUpdate,
                             H::TriggerEnter, H::TriggerStay, H::TriggerExit, H::CollisionEnter, H::DrawGui,
                             H::Destroyed});
  const Case cases[] = {
      {Registry::get().of<OnlyStart>(), mask({H::Start})},
      {Registry::get().of<Mover>(), mask({H::Update, H::LateUpdate})},
      {Registry::get().of<FastMover>(), mask({H::Update, H::LateUpdate})},
      {Registry::get().of<Everything>(), all},
  };
  for (const Case& c : cases) EXPECT_EQ(c.type.hooks, c.hooks) << c.type.name;
}

TEST_F(LifecycleTest, AStartOnlyComponentStartsOnceAndAnInheritedUpdateIsCalled) {
  Object* o = engine.create("A");
  o->add<OnlyStart>();
  o->add<FastMover>();
  frames(3);
  EXPECT_EQ(drain(), (Lines{"onlyStart.start", "mover.update", "mover.update", "mover.update"}));
}

TEST_F(LifecycleTest, TogglingAComponentCallsDisableAndEnableAndPausesItsUpdatesWithoutARestart) {
  Object* o = engine.create("A");
  Probe* p = addProbe(o, "a");
  engine.frame(kStepFrame);
  drain();

  p->setEnabled(false);
  EXPECT_EQ(drain(), Lines{"a.disable"});
  p->setEnabled(false);
  EXPECT_EQ(drain(), Lines{}) << "no change, no hook";
  engine.frame(kStepFrame);
  EXPECT_EQ(drain(), Lines{}) << "a disabled component gets no per-frame hooks";

  p->setEnabled(true);
  EXPECT_EQ(drain(), Lines{"a.enable"});
  engine.frame(kStepFrame);
  EXPECT_EQ(drain(), (Lines{"a.fixed", "a.update", "a.late"})) << "started once already";
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsWholeActivePartParentFirst) {
  Object* root = engine.create("Root");
  Object* child = engine.create("Child", root);
  Object* off = engine.create("Off", root);
  addProbe(root, "root");
  addProbe(child, "child");
  addProbe(off, "off");
  off->setActive(false);
  engine.frame(kStepFrame);
  drain();

  root->setActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  // "off" was inactive already and hears nothing.
  EXPECT_EQ(drain(), (Lines{"root.disable", "child.disable"}));
  engine.frame(kStepFrame);
  EXPECT_EQ(drain(), Lines{});

  root->setActive(true);
  EXPECT_EQ(drain(), (Lines{"root.enable", "child.enable"})) << "no second created, no second start";
  EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(LifecycleTest, AnObjectCopiedInactiveIsCreatedOnItsFirstActivationAndStartsTheFrameAfter) {
  Object* proto = prototype("Proto");
  addProbe(proto, "copy");
  proto->setActive(false);
  Object* copy = engine.instantiate(*proto);
  frames(2);
  EXPECT_EQ(drain(), Lines{}) << "never active, never created";

  copy->setActive(true);
  EXPECT_EQ(drain(), (Lines{"copy.created", "copy.enable"}));
  engine.frame(kStepFrame);
  EXPECT_EQ(drain(), (Lines{"copy.start", "copy.fixed", "copy.update", "copy.late"}));
}

TEST_F(LifecycleTest, ADisabledComponentThatNeverStartedStartsWhenEnabled) {
  Object* o = engine.create("A");
  Probe* p = addProbe(o, "a", /*enabled=*/false);
  // Disabled from the start: created, but neither enabled nor disabled.
  EXPECT_EQ(drain(), Lines{"a.created"});
  frames(2, kStepFrame);
  EXPECT_EQ(drain(), Lines{});

  p->setEnabled(true);
  EXPECT_EQ(drain(), Lines{"a.enable"});
  engine.frame(kStepFrame);
  EXPECT_EQ(drain(), (Lines{"a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, TogglingAComponentOfAnInactiveObjectRunsNoHooksUntilTheObjectActivates) {
  Object* o = engine.create("A");
  Probe* p = addProbe(o, "a");
  engine.frame(kStepFrame);
  o->setActive(false);
  drain();

  p->setEnabled(false);
  p->setEnabled(true);
  p->setEnabled(false);
  EXPECT_EQ(drain(), Lines{}) << "the object is inactive: the change does not matter yet";
  o->setActive(true);
  EXPECT_EQ(drain(), Lines{}) << "still disabled";
  p->setEnabled(true);
  EXPECT_EQ(drain(), Lines{"a.enable"});
}

/// When created, enables the disabled probe that comes after it on the same object.
class Enabler : public Component {
 public:
  static void reflect() { Registry::get().type<Enabler>("Enabler"); }
  void created() override { object().get<Probe>()->setEnabled(true); }
};

TEST_F(LifecycleTest, EnablingASiblingThatIsNotCreatedYetGivesItOneEnableAfterItsCreated) {
  Object* proto = prototype("Proto");
  proto->add<Enabler>();
  addProbe(proto, "b", /*enabled=*/false);
  engine.instantiate(*proto);
  EXPECT_EQ(drain(), (Lines{"b.created", "b.enable"}));
  engine.frame(kStepFrame);
  EXPECT_EQ(drain(), (Lines{"b.start", "b.fixed", "b.update", "b.late"}));
}

TEST_F(LifecycleTest, AComponentDisabledBeforeItsStartStartsOnlyOnceReEnabled) {
  Object* o = engine.create("A");
  Probe* p = addProbe(o, "a");
  p->setEnabled(false);
  EXPECT_EQ(drain(), (Lines{"a.created", "a.enable", "a.disable"}));
  frames(2, kStepFrame);
  EXPECT_EQ(drain(), Lines{}) << "its queued start is dropped while disabled";
  p->setEnabled(true);
  engine.frame(kStepFrame);
  EXPECT_EQ(drain(), (Lines{"a.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, UpdatesStayRightAfterTheListsAreSqueezedAtTheFrameEnd) {
  std::vector<Probe*> probes;
  std::vector<Object*> objects;
  for (const char* label : {"a", "b", "c", "d", "e"}) {
    objects.push_back(engine.create(label));
    probes.push_back(addProbe(objects.back(), label));
  }
  engine.frame(0.005f);
  objects[1]->destroy();
  objects[3]->destroy();
  engine.frame(0.005f);  // leaves holes, squeezed out at the end of the frame
  drain();

  // "e" moved up in the lists; leaving them must take out "e" and no one else.
  probes[4]->setEnabled(false);
  probes[0]->setEnabled(false);
  probes[0]->setEnabled(true);  // rejoins at the back
  engine.frame(0.005f);
  EXPECT_EQ(drain(), (Lines{"e.disable", "a.disable", "a.enable", "c.update", "a.update", "c.late", "a.late"}));
}

/// Journals the system hooks of a frame with the delta it was given.
class JournalSystem : public System {
 public:
  void physicsStep(Engine&, float) override { note("system.physics"); }
  void frameUpdate(Engine&, float dt) override { note(fmt::format("system.frame {:.3f}", dt)); }
  void draw(Engine&) override { note("system.draw"); }
};

TEST_F(LifecycleTest, ASystemsFrameUpdateRunsOncePerFrameAfterStartsAndFixedStepsBeforeUpdate) {
  JournalSystem system;
  engine.addSystem(&system);
  addProbe(engine.create("A"), "a");
  drain();

  engine.frame(0.04f);  // two fixed steps, then one frame update with the whole scaled delta
  EXPECT_EQ(drain(), (Lines{"a.start", "a.fixed", "system.physics", "a.fixed", "system.physics", "system.frame 0.040",
                            "a.update", "a.late", "system.draw"}));

  engine.time().timeScale = 0.5f;
  engine.frame(0.01f);  // too short for a fixed step; the frame update still runs, on scaled time
  EXPECT_EQ(drain(), (Lines{"system.frame 0.005", "a.update", "a.late", "system.draw"}));
  engine.removeSystem(&system);
}

}  // namespace
}  // namespace bolt::test
