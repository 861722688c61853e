// The game's key list: composed names, the defaults readers get, and the first-start seeds.
#include "flow/progress_keys.h"

#include <gtest/gtest.h>

#include <limits>

namespace bolt::test {
namespace {

namespace keys = flow::keys;

TEST(ProgressKeys, ComposedKeysAppendPlainDecimalsOrTheHeroName) {
  const std::pair<std::string, std::string> cases[] = {
      {keys::Level(12).name, "Level12"}, {keys::Level(1).name, "Level1"},  {keys::Level(40).name, "Level40"},
      {keys::Stars(7).name, "Stars7"},   {keys::item("t1").name, "itemt1"}, {keys::color(2, "t1").name, "color2t1"},
      {keys::color(9).name, "color9"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

class ProgressKeysTest : public ::testing::Test {
 protected:
  ProgressKeysTest() { engine.log().echo = false; }
  Engine engine;  // its store is an empty memory one, made on first use
};

TEST_F(ProgressKeysTest, AbsentKeysReadAsTheirDefaultsAndReadersMayPassTheirOwn) {
  EXPECT_EQ(keys::Score.get(), 0);
  EXPECT_EQ(keys::story.get(), 1);
  EXPECT_EQ(keys::SoundVal.get(), 2);
  EXPECT_EQ(keys::CurrentLevel.get(), 0);
  EXPECT_EQ(keys::CurrentLevel.get(1), 1);
  EXPECT_EQ(keys::Textname.get(), "");
  EXPECT_EQ(keys::PlayerX.get(), 0.0f);

  keys::CurrentLevel.set(12);
  EXPECT_EQ(keys::CurrentLevel.get(1), 12) << "a reader's default only stands in for absence";
  keys::story.set(0);
  EXPECT_EQ(keys::story.get(), 0);
}

TEST_F(ProgressKeysTest, KeysReadAndWriteTheStoreUnderTheirNames) {
  keys::Level(12).set(1);
  EXPECT_EQ(store::progress().getInt("Level12"), 1);
  EXPECT_EQ(keys::Level(12).get(), 1);
  EXPECT_FALSE(keys::Level(1).has());

  keys::Textname.set("Player One");
  EXPECT_EQ(store::progress().getString("Textname"), "Player One");
  keys::PlayerY.set(3.5f);
  EXPECT_EQ(store::progress().getFloat("PlayerY"), 3.5f);
  keys::_timer.set("Standby");
  EXPECT_EQ(keys::_timer.get(), "Standby");
}

TEST_F(ProgressKeysTest, AddReadsWithTheDefaultWritesTheSumAndSaturates) {
  EXPECT_EQ(keys::Score.add(20), 20);
  EXPECT_EQ(keys::Score.add(-5), 15);
  EXPECT_EQ(keys::Score.get(), 15);
  EXPECT_EQ(keys::story.add(1), 2) << "from the key's own default";

  keys::Score.set(std::numeric_limits<int32_t>::max() - 10);
  EXPECT_EQ(keys::Score.add(500), std::numeric_limits<int32_t>::max());
  keys::Score.set(std::numeric_limits<int32_t>::min() + 10);
  EXPECT_EQ(keys::Score.add(-500), std::numeric_limits<int32_t>::min());
}

TEST_F(ProgressKeysTest, TheFirstStartOwnsEveryHero) {
  ASSERT_EQ(std::size(flow::kHeroNames), flow::firstStartSeeds().size());
  for (size_t i = 0; i < std::size(flow::kHeroNames); ++i) {
    EXPECT_EQ(flow::firstStartSeeds()[i].key, keys::item(flow::kHeroNames[i]).name);
    EXPECT_EQ(flow::firstStartSeeds()[i].value, 1);
  }
  store::installMemoryProgressStore(engine, flow::firstStartSeeds());
  for (std::string_view hero : flow::kHeroNames) EXPECT_EQ(keys::item(hero).get(), 1) << hero;
}

}  // namespace
}  // namespace bolt::test
