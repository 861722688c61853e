// Scene loads: deferred to the frame end, survivors kept with their sequences, failures leave
// the running scene alone, the build list.
#include "tests/core/core_fixture.h"

namespace bolt::test {
namespace {

/// Ticks every frame from a sequence that reads its own label.
class Ticker : public Component {
 public:
  // The sequence tests have a Ticker of their own, registered under this same name. Code here
  // reaches this one by its C++ type.
  static void reflect() { Registry::get().type<Ticker>("Ticker"); }
  std::string label = "t";
  // The sequence reads the label through its component on each tick, so it must end before the
  // component goes.
  Sequence ticks() {
    for (;;) {
      co_await nextFrame();
      note(label + ".tick");
    }
  }
};

// The label is taken by value so that it lives inside the sequence. A reference to the caller's
// temporary would dangle after the first wait.
Sequence sceneTicks(std::string label) {
  for (;;) {
    co_await nextFrame();
    note(label + ".tick");
  }
}

/// Builds "Menu" and "Level" with one probed object each; "Broken" fails half way.
Result<void> buildScene(Engine& e, Scene& scene, std::string_view name) {
  // An unknown name fails before anything is created, while "Broken" fails only after its root
  // exists, so the two cover an empty and a half-built scene.
  if (name != "Menu" && name != "Level" && name != "Broken") return fail("no scene file " + std::string(name));
  const std::string n(name);
  // The target scene is passed explicitly, because the running scene is still the active one while
  // the new one is being built.
  Object* root = e.create(n + "Root", nullptr, &scene);
  // The "half" probe is there to give itself away: any hook run in the broken scene would put a
  // "half" line in the journal.
  addProbe(root, n == "Menu" ? "menu" : n == "Level" ? "level" : "half");
  if (name == "Broken") return fail("Broken: bad field");
  return {};
}

class SceneManagerTest : public CoreTest {
 protected:
  // The loader has to be set before the first load. Each test thus starts with Menu running and
  // with its created and enable lines still in the journal. "Broken" can be loaded by name but is
  // left out of the build list.
  SceneManagerTest() {
    engine.scenes().setLoader(buildScene);
    engine.scenes().setBuildList({"Menu", "Level"});
    EXPECT_TRUE(engine.scenes().loadNow("Menu"));
  }
  SceneManager& scenes() { return engine.scenes(); }
};

TEST_F(SceneManagerTest, ALoadRequestedDuringAFrameHappensAtItsEndAndTheLastRequestWins) {
  EXPECT_EQ(drain(), (Lines{"menu.created", "menu.enable"})) << "loadNow runs at once";
  EXPECT_EQ(scenes().currentName(), "Menu");
  // A reference and not a pointer, so that it can be asked after the load whether the object is
  // gone.
  const ObjectRef menuRoot = engine.find("MenuRoot")->ref();

  // Replaced by the next request before the frame ends, so it is never tried: no "half" line or
  // failure appears below.
  scenes().load("Broken");
  scenes().load("Level");
  EXPECT_TRUE(scenes().hasPending());
  engine.frame(0.005f);
  // The whole frame belongs to the menu; the level arrives at its end and starts the next frame.
  EXPECT_EQ(drain(), (Lines{"menu.start", "menu.update", "menu.late", "menu.disable", "menu.destroyed",
                            "level.created", "level.enable"}));
  EXPECT_FALSE(scenes().hasPending());
  EXPECT_EQ(scenes().currentName(), "Level");
  EXPECT_EQ(scenes().currentBuildIndex(), 1);
  EXPECT_EQ(menuRoot.get(), nullptr);
  EXPECT_NE(engine.find("LevelRoot"), nullptr);
  engine.frame(0.005f);
  EXPECT_EQ(drain(), (Lines{"level.start", "level.update", "level.late"}));
}

TEST_F(SceneManagerTest, SurvivorsAndTheirSequencesCarryOnWhileTheOldScenesSequencesEnd) {
  Object* keeper = engine.create("Keeper");
  Ticker* kt = keeper->add<Ticker>();
  kt->label = "keeper";
  kt->startSequence(kt->ticks());
  // Moves the object to the persistent scene with its component and running sequence, so the
  // pointer to it stays good across the load.
  engine.keepAlive(keeper);
  engine.persistentScene().startSequence(sceneTicks("persistent"));

  Object* local = engine.create("Local");
  Ticker* lt = local->add<Ticker>();
  lt->label = "local";
  lt->startSequence(lt->ticks());
  engine.activeScene().startSequence(sceneTicks("scene"));
  engine.frame(0.005f);
  drain();
  // Keeper, persistent, local and scene: one pair is meant to survive the load and the other to
  // end with it.
  EXPECT_EQ(engine.sequences().runningCount(), 4u);

  scenes().load("Level");
  engine.frame(0.005f);
  drain();
  EXPECT_EQ(engine.sequences().runningCount(), 2u) << "the menu's own two ended with it";
  EXPECT_EQ(engine.find("Keeper"), keeper);
  EXPECT_EQ(engine.find("Local"), nullptr);
  engine.frame(0.005f);
  // Both survivors tick after the update pass and before the late one, in the order they were
  // started, although one belongs to an object and the other to a scene.
  EXPECT_EQ(drain(), (Lines{"level.start", "level.update", "keeper.tick", "persistent.tick", "level.late"}));
}

TEST_F(SceneManagerTest, AFailedLoadLeavesTheRunningSceneAsItWasAndRunsNoHooksOfTheNewOne) {
  Object* menu = engine.find("MenuRoot");
  Ticker* t = menu->add<Ticker>();
  const SequenceHandle h = t->startSequence(t->ticks());
  engine.frame(0.005f);
  drain();

  // An immediate load hands its error to the caller. The deferred one further down has no caller
  // left to tell, so its error goes to the log.
  const Result<void> r = scenes().loadNow("Broken");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Broken: bad field");
  EXPECT_FALSE(scenes().loadNow("Nowhere"));

  scenes().load("Broken");
  engine.frame(0.005f);
  EXPECT_TRUE(logged("scene Broken not loaded: Broken: bad field"));
  // There is no menu.start because that hook ran in the frame drained above. Seeing it again would
  // mean the scene had been rebuilt.
  EXPECT_EQ(drain(), (Lines{"menu.update", "t.tick", "menu.late"})) << "the half-built scene stayed dormant";
  EXPECT_EQ(scenes().currentName(), "Menu");
  EXPECT_EQ(engine.find("MenuRoot"), menu);
  EXPECT_EQ(engine.find("BrokenRoot"), nullptr);
  EXPECT_TRUE(engine.sequences().running(h));
}

TEST_F(SceneManagerTest, TheBuildListNamesScenesByIndex) {
  EXPECT_EQ(scenes().buildIndexOf("Menu"), 0);
  EXPECT_EQ(scenes().buildIndexOf("Level"), 1);
  EXPECT_EQ(scenes().buildIndexOf("Broken"), -1);
  EXPECT_EQ(scenes().currentBuildIndex(), 0);

  // The list has two scenes, so valid indexes are 0 and 1. Bad ones are refused when requested,
  // which leaves nothing pending for the frame end.
  scenes().load(2);
  scenes().load(-1);
  EXPECT_FALSE(scenes().hasPending());
  EXPECT_TRUE(logged("scene build index 2 is not in the build list (2 scenes)"));
  scenes().load(1);
  engine.frame(kFrame);
  EXPECT_EQ(scenes().currentName(), "Level");
  EXPECT_EQ(scenes().currentBuildIndex(), 1);
}

TEST_F(SceneManagerTest, ATimedRemovalFollowsAnObjectKeptAcrossALoad) {
  Object* o = engine.create("Effect");
  const ObjectRef r = o->ref();
  engine.destroyAfter(o, 0.1f);
  engine.keepAlive(o);
  scenes().load("Level");
  // The load happens at the end of the first of these five frames, so the countdown has to move
  // along with the object. The sixth frame brings the time to 0.1 s.
  frames(5);  // 0.083 s
  EXPECT_NE(r.get(), nullptr);
  engine.frame(kFrame);
  EXPECT_EQ(r.get(), nullptr);
}

/// Starts a sequence from one of its dying hooks.
class Mourner : public Component {
 public:
  static void reflect() { Registry::get().type<Mourner>("Mourner"); }
  bool fromDestroyed = false;
  // The hooks run in the order disable, then destroyed. The flag picks one of them, so each point
  // of the teardown is tried separately.
  void onDisable() override {
    if (!fromDestroyed) startSequence(lament());
  }
  void destroyed() override {
    if (fromDestroyed) startSequence(lament());
  }
  Sequence lament() {
    for (;;) {
      co_await nextFrame();
      note(fromDestroyed ? "destroyed lament" : "disable lament");
    }
  }
};

TEST_F(SceneManagerTest, ASequenceStartedByAHookOfAnUnloadingObjectEndsWithIt) {
  for (const bool fromDestroyed : {false, true}) {
    engine.find("MenuRoot")->add<Mourner>()->fromDestroyed = fromDestroyed;
    // The first round loads Menu over Menu, which gives the second round a fresh MenuRoot to find.
    // Swapping the order would leave the second round without one.
    ASSERT_TRUE(scenes().loadNow(fromDestroyed ? "Level" : "Menu"));
    // Checked before any frame runs: the sequence has to be gone when the load returns, because
    // its component is gone too.
    EXPECT_EQ(engine.sequences().runningCount(), 0u) << "from destroyed: " << fromDestroyed;
    frames(3);
    drain();
  }
}

/// Leaves a sequence on its own dying scene from its destroyed hook.
class SceneHaunter : public Component {
 public:
  static void reflect() { Registry::get().type<SceneHaunter>("SceneHaunter"); }
  // The owner is the scene and not this component, so ending the component's own sequences would
  // not catch it. haunt() is static and touches no member.
  void destroyed() override { object().scene().startSequence(haunt()); }
  static Sequence haunt() {
    for (;;) co_await nextFrame();
  }
};

TEST_F(SceneManagerTest, ASequenceStartedOnTheUnloadingSceneByADyingHookEndsWithTheScene) {
  engine.find("MenuRoot")->add<SceneHaunter>();
  ASSERT_TRUE(scenes().loadNow("Level"));
  EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

}  // namespace
}  // namespace bolt::test

namespace bolt::test {
namespace {

/// Tries to swap scenes from its own teardown, as a careless "back to menu" might.
class EagerLeaver : public Component {
 public:
  static void reflect() { Registry::get().type<EagerLeaver>("EagerLeaver"); }
  // Static because the component no longer exists when the test reads the answer.
  static inline bool refused = false;
  void destroyed() override { refused = !engine().scenes().loadNow("Menu"); }
};

TEST_F(SceneManagerTest, ALoadNowFromAHookOfTheUnloadingSceneIsRefusedAndTheLoadCompletes) {
  engine.find("MenuRoot")->add<EagerLeaver>();
  // The outer load is still under way when the hook asks for Menu. The inner request fails and the
  // outer one finishes, so Level ends up current.
  ASSERT_TRUE(scenes().loadNow("Level"));
  EXPECT_TRUE(EagerLeaver::refused);
  EXPECT_EQ(scenes().currentName(), "Level");
}

}  // namespace
}  // namespace bolt::test
