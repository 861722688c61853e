// Class-wide fields: each remembers its value when registered and whether a level start or
// only the end of the run takes it back there.
#include <functional>
#include <string>
#include <vector>

#include "tests/core/core_fixture.h"

namespace bolt::test {
namespace {

/// Class-wide fields of the kinds the game has: level counters, run-long switches and lists,
/// one with no lifetime given, and one a second type lists again under another name.
class Tally : public Component {
 public:
  static inline int kills = 2;
  static inline bool dead = false;
  static inline ObjectRef hero{};
  static inline float volume = 0.5f;
  static inline std::vector<int> slots = {1, 0, 0};
  static inline std::string pendingReward = "none";
  static inline int shared = 3;

  static void reflect() {
    Registry::get()
        .type<Tally>("Tally")
        .staticField("kills", &kills, Lifetime::Level)
        .staticField("dead", &dead, Lifetime::Level)
        .staticField("hero", &hero, Lifetime::Level)
        .staticField("volume", &volume, Lifetime::Run)
        .staticField("slots", &slots, Lifetime::Run)
        .staticField("pendingReward", &pendingReward)
        .staticField("shared", &shared);
  }
};

/// Lists Tally's `shared` under its own name, and is the one that says it is a level counter.
class Echo : public Component {
 public:
  static void reflect() { Registry::get().type<Echo>("Echo").staticField("echoed", &Tally::shared, Lifetime::Level); }
};

struct Case {
  const char* name;
  const void* address;
  Lifetime lifetime;
  std::function<void()> change;
  std::function<bool()> atDefault;
};

std::vector<Case> cases() {
  return {
      {"Tally.kills", &Tally::kills, Lifetime::Level, [] { Tally::kills = 40; }, [] { return Tally::kills == 2; }},
      {"Tally.dead", &Tally::dead, Lifetime::Level, [] { Tally::dead = true; }, [] { return !Tally::dead; }},
      {"Tally.hero", &Tally::hero, Lifetime::Level, [] { Tally::hero = ObjectRef{5, 1}; },
       [] { return Tally::hero.isNull(); }},
      {"Tally.volume", &Tally::volume, Lifetime::Run, [] { Tally::volume = 0; }, [] { return Tally::volume == 0.5f; }},
      {"Tally.slots", &Tally::slots, Lifetime::Run, [] { Tally::slots = {1, 1}; },
       [] { return Tally::slots == std::vector<int>{1, 0, 0}; }},
      {"Tally.pendingReward", &Tally::pendingReward, Lifetime::Run, [] { Tally::pendingReward = "coins"; },
       [] { return Tally::pendingReward == "none"; }},
      {"Tally.shared", &Tally::shared, Lifetime::Level, [] { Tally::shared = 8; }, [] { return Tally::shared == 3; }},
  };
}

class ClassFieldsTest : public CoreTest {
 protected:
  ClassFieldsTest() {
    Tally::reflect();
    Echo::reflect();
    Registry::get().resetAllClassFields();
  }
  ~ClassFieldsTest() override { Registry::get().resetAllClassFields(); }
  static void changeAll() {
    for (const Case& c : cases()) c.change();
  }
};

TEST_F(ClassFieldsTest, EachVariableHasOneRecordWithItsLifetimeRunWhenNoneIsGiven) {
  for (const Case& c : cases()) {
    const ClassField* f = Registry::get().findClassField(c.address);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->name, c.name);
    EXPECT_EQ(f->lifetime, c.lifetime) << c.name;
  }
  EXPECT_FALSE(Registry::get().findClassField(&Tally::pendingReward)->lifetimeGiven) << "run by default";
  // `shared` was listed by Tally without a lifetime and by Echo with one: one variable, one record.
  EXPECT_EQ(Registry::get().find("Echo")->findStaticField("echoed")->address(nullptr), &Tally::shared);
  EXPECT_EQ(Registry::get().find("Tally")->findStaticField("shared")->address(nullptr), &Tally::shared);
}

TEST_F(ClassFieldsTest, ALevelResetTouchesOnlyTheLevelFields) {
  changeAll();
  Registry::get().resetLevelFields();
  for (const Case& c : cases()) EXPECT_EQ(c.atDefault(), c.lifetime == Lifetime::Level) << c.name;
}

TEST_F(ClassFieldsTest, AFullResetRestoresEveryDefault) {
  changeAll();
  for (const Case& c : cases()) EXPECT_FALSE(c.atDefault()) << c.name << " did not change";
  Registry::get().resetAllClassFields();
  for (const Case& c : cases()) EXPECT_TRUE(c.atDefault()) << c.name;
}

/// Registered only inside its test, after its value was changed.
class LateTally : public Component {
 public:
  static inline int best = 0;
  static void reflect() { Registry::get().type<LateTally>("LateTally").staticField("best", &best); }
};

TEST_F(ClassFieldsTest, TheDefaultIsTheValueWhenRegisteredAndTwoLifetimesForOneVariableAreAnError) {
  LateTally::best = 12;
  LateTally::reflect();
  LateTally::best = 99;
  Registry::get().resetAllClassFields();
  EXPECT_EQ(LateTally::best, 12);

  EXPECT_DEBUG_DEATH(Registry::get().classField("Elsewhere", "kills", &Tally::kills, Lifetime::Run),
                     "Elsewhere.kills is registered with a run lifetime, but Tally.kills said level");
  EXPECT_EQ(Registry::get().findClassField(&Tally::kills)->lifetime, Lifetime::Level) << "the first stands";
}

}  // namespace
}  // namespace bolt::test
