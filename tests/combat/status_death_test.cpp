// Defeats: what an enemy's and the hero's fall report to the level counters, the message to
// the character's own components, the hero's windows, and the remains, effect and coin.
#include "base/level_counters.h"
#include "platform/kits/combat/window_manager.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat {
namespace {

using test::CombatTest;

/// Journals the last-words operation a defeat sends to its character's components.
class LastWords : public Component {
 public:
  int calls = 0;
  void Explode() { ++calls; }
  // Registers Explode under its name, because a defeat finds the operation through the string in
  // sendMsgWhenDead.
  static void reflect() { Registry::get().type<LastWords>("LastWords").op("Explode", &LastWords::Explode); }
};

// Tests of the defeat itself, reached either through a fatal OnDamage or by calling Death()
// directly. The constructor registers LastWords before a test body adds one, and the two helpers
// set up an open window and look up what a defeat left behind in the scene.
class StatusDeathTest : public CombatTest {
 protected:
  StatusDeathTest() { LastWords::reflect(); }

  /// The kit's window manager on `s`'s object, with one window, "Inventory", open.
  kits::combat::WindowManager* windowsOn(StatusC* s) {
    Object* inventory = engine.create("Inventory", &s->object());
    auto* windows = static_cast<kits::combat::WindowManager*>(s->object().add(
        Registry::get().of<kits::combat::WindowManager>(),
        [&](Component& c) { static_cast<kits::combat::WindowManager&>(c).windows = {inventory->ref()}; }));
    frames(1);
    // Confirms that the window is open first; otherwise a later check that it is closed would
    // prove nothing.
    EXPECT_TRUE(windows->open("Inventory"));
    EXPECT_TRUE(windows->isOpen("Inventory"));
    return windows;
  }

  // Returns the root object of that name, or null when there is none, and fails the test on a
  // second one. Only roots are searched, so remains hung under another object would not be found.
  Object* only(std::string_view name) {
    Object* found = nullptr;
    for (Object* o : engine.activeScene().roots())
      if (o->name() == name) {
        EXPECT_EQ(found, nullptr) << "more than one " << name;
        found = o;
      }
    return found;
  }
};

TEST_F(StatusDeathTest, AnEnemyKilledTwiceInOneFrameCountsOnceButSetsKillCheckBothTimes) {
  StatusC* enemy = character("Grunt", "Enemy", [](StatusC& s) { s.health = 5; });
  EXPECT_EQ(enemy->OnDamage(50, 0), "50");
  EXPECT_EQ(enemy->health, 0);
  EXPECT_EQ(base::LevelCounters::NOK, 1);
  EXPECT_TRUE(base::LevelCounters::Kill_Check);
  EXPECT_TRUE(base::OneByOneShared::condition);
  EXPECT_TRUE(enemy->EnemeyDead);
  EXPECT_TRUE(enemy->object().pendingRemoval()) << "removed at the end of the frame";

  // Both flags are lowered by hand so that the second hit has to raise them again to pass.
  base::LevelCounters::Kill_Check = false;  // as the level controller's check would
  base::OneByOneShared::condition = false;
  EXPECT_EQ(enemy->OnDamage(1, 0), "1") << "a hit at 0 health that is not dead lands again";
  EXPECT_EQ(base::LevelCounters::NOK, 1) << "counted once";
  EXPECT_TRUE(base::LevelCounters::Kill_Check) << "set again";
  EXPECT_TRUE(base::OneByOneShared::condition);
  EXPECT_EQ(logged("Kills: 1"), 2);
  EXPECT_FALSE(enemy->dead) << "Death sets neither dead nor health";
  EXPECT_FALSE(base::LevelCounters::PlayerDead);

  // The reference is taken while the object still exists; after the frame the enemy pointer must
  // not be used.
  const ObjectRef gone = enemy->object().ref();
  frames(1);
  EXPECT_FALSE(gone.isValid());
}

TEST_F(StatusDeathTest, TheHerosFallReportsADeathClosesItsWindowsAndLeavesTheSheet) {
  StatusC* hero = character("Hero", "Player", [](StatusC& s) { s.health = 10; });
  auto* windows = windowsOn(hero);

  EXPECT_EQ(hero->OnDamage(30, 0), "30");
  EXPECT_TRUE(base::LevelCounters::PlayerDead);
  EXPECT_TRUE(base::LevelCounters::Robot_Death);
  EXPECT_FALSE(windows->isOpen("Inventory"));
  EXPECT_EQ(base::LevelCounters::NOK, 0);
  EXPECT_FALSE(base::LevelCounters::Kill_Check);
  // The frame gives a removal the chance to happen: an enemy would be gone after it, the hero has
  // to remain.
  frames(1);
  ASSERT_TRUE(hero->object().ref().isValid()) << "the hero stays, at 0 health, until revived";
  EXPECT_EQ(hero->health, 0);
  hero->health = 100;  // the revive writes health directly
  EXPECT_EQ(hero->OnDamage(30, 0), "30");
}

TEST_F(StatusDeathTest, OnlyTheHerosWindowsAreClosed) {
  StatusC* pet = character("Pet", "Ally");
  auto* windows = windowsOn(pet);
  // Death() is called directly and the tag Ally is neither Player nor Enemy, so what is done for
  // the hero and for enemies is passed over.
  pet->Death();
  EXPECT_TRUE(windows->isOpen("Inventory"));
  EXPECT_FALSE(base::LevelCounters::PlayerDead) << "neither hero nor enemy: nothing reported";
  EXPECT_EQ(base::LevelCounters::NOK, 0);
}

TEST_F(StatusDeathTest, TheLastWordsGoToEveryComponentThatHasThemAndCannotLoopBack) {
  StatusC* enemy = character(
      "Bomber", "Enemy", [](StatusC& s) { s.sendMsgWhenDead = "Explode"; }, false);
  auto* a = enemy->object().add<LastWords>();
  auto* b = enemy->object().add<LastWords>();
  frames(1);
  enemy->Death();
  EXPECT_EQ(a->calls, 1);
  EXPECT_EQ(b->calls, 1);

  // Death is itself a registered operation of the sheet, so this message finds the sheet that
  // sends it. The count of 2 below is one for Bomber and one for Loop.
  StatusC* loop = character("Loop", "Enemy", [](StatusC& s) { s.sendMsgWhenDead = "Death"; });
  loop->Death();
  EXPECT_EQ(base::LevelCounters::NOK, 2) << "the message back into Death ran no second defeat";
  EXPECT_EQ(logged("leads back into Death"), 1);

  StatusC* none = character("Quiet", "", [](StatusC& s) { s.sendMsgWhenDead = "NobodyHasThis"; });
  none->Death();  // no component has it: no error
}

TEST_F(StatusDeathTest, RemainsStandWhereItFellEffectAndCoinAtHeightOneAndAHalf) {
  StatusC* enemy = character(
      "Tank", "Enemy",
      [](StatusC& s) {
        s.deathBody = TemplateRef{{"template:Wreck"}};
        s.Death_partical = TemplateRef{{"template:Smoke"}};
        s.Coins = TemplateRef{{"template:Coin"}};
      },
      false);
  enemy->object().setPosition({4, 7, -2});
  enemy->object().setEulerAngles({0, 60, 0});
  frames(1);
  enemy->Death();

  Object* wreck = only("Wreck");
  Object* smoke = only("Smoke");
  Object* coin = only("Coin");
  ASSERT_TRUE(wreck && smoke && coin);
  EXPECT_NEAR(glm::distance(wreck->position(), Vec3(4, 7, -2)), 0, 1e-4) << "at the character's own height";
  EXPECT_NEAR(wreck->eulerAngles().y, 60, 1e-3);
  // Death stores the drop point in Position: the character's x and z with the height replaced, so
  // 7 becomes 1.5 here.
  EXPECT_NEAR(glm::distance(enemy->Position, Vec3(4, 1.5f, -2)), 0, 1e-4);
  EXPECT_NEAR(glm::distance(smoke->position(), enemy->Position), 0, 1e-4);
  EXPECT_NEAR(glm::distance(coin->position(), enemy->Position), 0, 1e-4);
  // A quaternion and its negative are the same rotation, so the absolute dot product with the
  // identity is compared with 1.
  EXPECT_NEAR(glm::abs(glm::dot(smoke->rotation(), Quat(1, 0, 0, 0))), 1, 1e-5) << "no rotation, not the template's";
  EXPECT_EQ(coin->tag(), "coin");

  const ObjectRef smokeRef = smoke->ref(), coinRef = coin->ref(), wreckRef = wreck->ref();
  // 1.9 s and then 0.2 s more bracket the effect's lifetime of 2 s.
  play(1.9f);
  EXPECT_TRUE(smokeRef.isValid());
  play(0.2f);
  EXPECT_FALSE(smokeRef.isValid()) << "the effect goes after 2 s";
  EXPECT_TRUE(coinRef.isValid() && wreckRef.isValid()) << "remains and coin stay";
}

TEST_F(StatusDeathTest, WithoutRemainsTheDefeatStillCountsButDropsNothing) {
  StatusC* enemy = character("Drone", "Enemy", [](StatusC& s) {
    s.Death_partical = TemplateRef{{"template:Smoke"}};
    s.Coins = TemplateRef{{"template:Coin"}};
  });
  enemy->Death();
  EXPECT_EQ(base::LevelCounters::NOK, 1);
  EXPECT_EQ(logged("This Object didn't assign the Death Body"), 1);
  EXPECT_EQ(count("Smoke") + count("Coin"), 0);
  // Position is still zero: had the drop point been worked out, its height would be 1.5. Missing
  // remains end the drops before that step, though the kill is counted.
  EXPECT_EQ(enemy->Position, Vec3(0));
}

}  // namespace
}  // namespace bolt::combat
