// This run's hero and level from the store, the per-hero and per-level entries they pick, and
// the level-number rules.
#include <gmock/gmock.h>

#include "base/entries.h"
#include "base/level_rules.h"
#include "base/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/store/progress_service.h"

namespace bolt::base {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Something to own the lookups, as the game's components do.
class Holder : public Component {
 public:
  // The engine finds component types through the registry, so this has to run before a Holder is
  // added.
  static void reflect() { Registry::get().type<Holder>("EntriesTestHolder"); }
};

// Keeps progress in memory, so each test sets its own level and hero without touching saved
// progress. The lookups read that choice from the store themselves, which is why the tests pass
// neither number to them.
class EntriesTest : public ::testing::Test {
 protected:
  EntriesTest() {
    Holder::reflect();
    engine.log().echo = false;
    // Installed before any test writes a key through store().
    store::installMemoryProgressStore(engine);
    holder = engine.create("Holder")->add<Holder>();
    for (const char* name : {"A", "B", "C"}) three.push_back(engine.create(name)->ref());
  }
  void store(int level, int hero) {
    keys::CurrentLevel.set(level);
    keys::CurrentItemInPlay.set(hero);
  }

  Engine engine;
  Holder* holder = nullptr;
  std::vector<ObjectRef> three;
};

// Bad values are replaced on reading: a level outside 1-40 plays as 1 and a hero outside 0-2 as 0,
// each on its own. With level 0 and hero 3 both fall back, and the log gets one line for each, the
// level first.
TEST_F(EntriesTest, StoredValuesOutOfRangePlayLevelOneAndHeroZeroAndSaySo) {
  struct Case {
    int level, hero, playsLevel, playsHero;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {1, 0, 1, 0, {}},
      {40, 2, 40, 2, {}},
      {0, 3, 1, 0,
       {"GameHandler: stored level 0 is not 1-40; playing level 1", "GameHandler: stored hero 3 is not 0-2; playing hero 0"}},
      {41, -1, 1, 0,
       {"GameHandler: stored level 41 is not 1-40; playing level 1", "GameHandler: stored hero -1 is not 0-2; playing hero 0"}},
  };
  for (const Case& c : cases) {
    store(c.level, c.hero);
    // Cleared for each case, so the comparison sees the lines of this report alone.
    engine.log().clear();
    reportStoredChoice(engine.log());
    EXPECT_EQ(storedLevel(), c.playsLevel) << c.level;
    EXPECT_EQ(storedHero(), c.playsHero) << c.hero;
    EXPECT_EQ(engine.log().lines(), c.log) << c.level << "/" << c.hero;
  }
}

TEST_F(EntriesTest, EntriesFollowTheStoredChoiceAndAShortArrayIsLoggedOnce) {
  // Heroes count from 0 and levels from 1, so hero 2 and level 3 both pick index 2, the last of
  // three.
  store(3, 2);
  EXPECT_EQ(heroEntry(*holder, three, "Players"), three[2]);
  EXPECT_EQ(levelEntry(*holder, three, "Levels"), three[2]);
  EXPECT_THAT(engine.log().lines(), IsEmpty());

  const std::vector<ObjectRef> two(three.begin(), three.begin() + 2);
  // Index 2 is past the end of two entries: the lookup logs the list's name and size and returns a
  // reference to nothing.
  EXPECT_FALSE(heroEntry(*holder, two, "Players").get());
  EXPECT_FALSE(levelEntry(*holder, two, "Levels").get());
  EXPECT_THAT(engine.log().lines(),
              ElementsAre("Players has no entry 2 (the scene gives 2)", "Levels has no entry 2 (the scene gives 2)"));

  // A component's own single reference stands in for a list left short on purpose, silently.
  engine.log().clear();
  // This form takes neither owner nor name. The single reference is used only when the list is too
  // short; below, the full list wins over it.
  EXPECT_EQ(heroEntry(two, three[0]), three[0]);
  EXPECT_EQ(heroEntry(three, three[0]), three[2]);
  EXPECT_THAT(engine.log().lines(), IsEmpty());
}

TEST(LevelRules, TheTableHoldsOnItsLevelsOnly) {
  EXPECT_TRUE(rules::BombCountdown.holdsOn(18));
  EXPECT_FALSE(rules::BombCountdown.holdsOn(19));
  EXPECT_TRUE(rules::SecondQuestionBox.holdsOn(38));
  // Walks the whole table, so a rule added with a level that does not exist fails here by name.
  for (const LevelRule& rule : levelRules())
    for (int level : rule.levels) EXPECT_TRUE(level >= 1 && level <= kLevelCount) << rule.name << " " << level;
}

TEST(LevelRules, TheHardNoticeIsForTheWeakerHeroesOnTheirLevels) {
  struct Case {
    int hero, level;
    bool notice;
  };
  // The cases sit on the edges: the notice starts at level 11 for hero 0 and at 26 for hero 1.
  // Both still get it on 39, but hero 0 no longer on 40.
  for (const Case& c : {Case{0, 10, false}, Case{0, 11, true}, Case{0, 39, true}, Case{0, 40, false}, Case{1, 25, false},
                        Case{1, 26, true}, Case{1, 39, true}, Case{2, 30, false}})
    EXPECT_EQ(showsHardNotice(c.hero, c.level), c.notice) << c.hero << " on " << c.level;
}

}  // namespace
}  // namespace bolt::base
