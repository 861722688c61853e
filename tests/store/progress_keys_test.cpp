// The game's key list: composed names, the defaults readers get, and the first-start seeds.
#include "base/progress_keys.h"

#include <gtest/gtest.h>

#include <limits>

namespace bolt::test {
namespace {


// The builders only join text: Level(12) gives "Level12" with no padding, and color(2, "t1") puts
// the number before the hero's name. Saved values are found by these exact strings, so a change in
// the format would lose them.
TEST(ProgressKeys, ComposedKeysAppendPlainDecimalsOrTheHeroName) {
  // Each name is copied into a string of the pair, so it does not depend on the temporary key
  // object it came from.
  const std::pair<std::string, std::string> cases[] = {
      {base::keys::Level(12).name, "Level12"}, {base::keys::Level(1).name, "Level1"},  {base::keys::Level(40).name, "Level40"},
      {base::keys::Stars(7).name, "Stars7"},   {base::keys::item("t1").name, "itemt1"}, {base::keys::color(2, "t1").name, "color2t1"},
      {base::keys::color(9).name, "color9"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

// Every test gets a new engine with an empty memory store, so no test sees keys that another one
// has set.
class ProgressKeysTest : public ::testing::Test {
 protected:
  ProgressKeysTest() {
    engine.log().echo = false;
    // The key objects take no engine argument and work on the store that store::progress()
    // returns, so one must be installed before any key is used.
    store::installMemoryProgressStore(engine);
  }
  Engine engine;
};

// A key has its own default, such as 1 for story and 2 for SoundVal, and a default passed to get()
// takes its place for that call.
TEST_F(ProgressKeysTest, AbsentKeysReadAsTheirDefaultsAndReadersMayPassTheirOwn) {
  EXPECT_EQ(base::keys::Score.get(), 0);
  EXPECT_EQ(base::keys::story.get(), 1);
  EXPECT_EQ(base::keys::SoundVal.get(), 2);
  EXPECT_EQ(base::keys::CurrentLevel.get(), 0);
  EXPECT_EQ(base::keys::CurrentLevel.get(1), 1);
  EXPECT_EQ(base::keys::Textname.get(), "");
  EXPECT_EQ(base::keys::PlayerX.get(), 0.0f);

  base::keys::CurrentLevel.set(12);
  EXPECT_EQ(base::keys::CurrentLevel.get(1), 12) << "a reader's default only stands in for absence";
  // A stored 0 must win over the default of 1, so absence cannot be judged by the value being
  // zero.
  base::keys::story.set(0);
  EXPECT_EQ(base::keys::story.get(), 0);
}

// Writing through a key and reading through the store under a literal name checks both the name
// and the stored type, since a read of another type would give the default.
TEST_F(ProgressKeysTest, KeysReadAndWriteTheStoreUnderTheirNames) {
  base::keys::Level(12).set(1);
  EXPECT_EQ(store::progress().getInt("Level12"), 1);
  EXPECT_EQ(base::keys::Level(12).get(), 1);
  // "Level1" is a prefix of "Level12", yet the two are separate keys.
  EXPECT_FALSE(base::keys::Level(1).has());

  base::keys::Textname.set("Player One");
  EXPECT_EQ(store::progress().getString("Textname"), "Player One");
  base::keys::PlayerY.set(3.5f);
  EXPECT_EQ(store::progress().getFloat("PlayerY"), 3.5f);
  base::keys::_timer.set("Standby");
  EXPECT_EQ(base::keys::_timer.get(), "Standby");
}

// add() returns the value it has stored, so 0 + 20 gives 20 and then 20 - 5 gives 15.
TEST_F(ProgressKeysTest, AddReadsWithTheDefaultWritesTheSumAndSaturates) {
  EXPECT_EQ(base::keys::Score.add(20), 20);
  EXPECT_EQ(base::keys::Score.add(-5), 15);
  EXPECT_EQ(base::keys::Score.get(), 15);
  // The key is absent, so the sum starts at its default: 1 + 1 = 2, where a start from zero would
  // give 1.
  EXPECT_EQ(base::keys::story.add(1), 2) << "from the key's own default";

  // Ten below the maximum plus 500 does not fit in 32 bits, so the sum stops at the maximum
  // instead of wrapping to a negative score. The lower end works the same way.
  base::keys::Score.set(std::numeric_limits<int32_t>::max() - 10);
  EXPECT_EQ(base::keys::Score.add(500), std::numeric_limits<int32_t>::max());
  base::keys::Score.set(std::numeric_limits<int32_t>::min() + 10);
  EXPECT_EQ(base::keys::Score.add(-500), std::numeric_limits<int32_t>::min());
}

TEST_F(ProgressKeysTest, TheFirstStartOwnsEveryHero) {
  // The loop uses one index for both lists, so their lengths must match before it starts.
  ASSERT_EQ(std::size(base::kHeroNames), base::firstStartSeeds().size());
  for (size_t i = 0; i < std::size(base::kHeroNames); ++i) {
    EXPECT_EQ(base::firstStartSeeds()[i].key, base::keys::item(base::kHeroNames[i]).name);
    EXPECT_EQ(base::firstStartSeeds()[i].value, 1);
  }
  // This replaces the fixture's empty store with a seeded one, so the ownership read below comes
  // from the seeds.
  store::installMemoryProgressStore(engine, base::firstStartSeeds());
  for (std::string_view hero : base::kHeroNames) EXPECT_EQ(base::keys::item(hero).get(), 1) << hero;
}

}  // namespace
}  // namespace bolt::test
