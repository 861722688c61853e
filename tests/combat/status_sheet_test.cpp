// The sheet itself: start-up, totals and clamps, healing, experience and level-ups, GainEXPC,
// and the registered names scene files and the driver use.
#include <fstream>

#include "base/level_counters.h"
#include "combat/gain_exp.h"
#include "combat/status_param.h"
#include "flow/game_handler.h"
#include "platform/kits/combat/orbit_camera.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat {
namespace {

using test::CombatTest;

// Sheets are built by character(), whose callback fills fields before start-up; most tests then
// call one operation and compare the numbers. The last test comes in the other way, loading a
// sheet from scene JSON and calling it by registered names.
class StatusSheetTest : public CombatTest {};

TEST_F(StatusSheetTest, ANewSheetStartsWithTheTableValuesAndTakesItsNameAtStart) {
  // Passing false keeps character() from running the start frame, so the defaults are read before
  // start-up touches them.
  StatusC* fresh = character("Obj", "", {}, false);
  EXPECT_EQ(fresh->level, 1);
  EXPECT_EQ(fresh->maxExp, 100);
  EXPECT_EQ(fresh->health, 100);
  EXPECT_EQ(fresh->mana, 100);
  EXPECT_TRUE(fresh->canControl);
  ASSERT_EQ(fresh->elementEffective.size(), 5u);
  for (const auto& e : fresh->elementEffective) EXPECT_EQ(e.effective, 100);
  const StatusParam line;
  EXPECT_EQ(line.atk + line.def + line.matk + line.mdef, 20);
  EXPECT_EQ(line.maxHealth + line.maxMana, 200);

  StatusC* named = character("Obj", "", [](StatusC& s) { s.characterName = "Titan"; });
  EXPECT_EQ(named->object().name(), "Titan");
  StatusC* unnamed = character("Keeps", "");
  EXPECT_EQ(unnamed->object().name(), "Keeps");
}

// The kit's skills pay through the sheet: a skill it cannot afford is refused and costs nothing.
TEST_F(StatusSheetTest, SkillsArePaidFromManaAndRefusedWhenItDoesNotReach) {
  struct Case {
    int mana, cost;
    bool paid;
    int left;
  };
  // A cost equal to the mana is paid, and one point more than the mana is refused. The row with
  // cost -5 counts as paid and leaves 0, so a negative cost does not give mana back.
  for (const Case c : {Case{100, 0, true, 100}, Case{100, 30, true, 70}, Case{30, 30, true, 0}, Case{29, 30, false, 29},
                       Case{0, -5, true, 0}}) {
    StatusC* s = character("Caster", "Player", [&](StatusC& sheet) { sheet.mana = c.mana; });
    kits::combat::Combatant& asKit = *s;
    EXPECT_EQ(asKit.spendMana(c.cost), c.paid) << c.mana << " mana, cost " << c.cost;
    EXPECT_EQ(s->mana, c.left) << c.mana << " mana, cost " << c.cost;
  }
}

TEST_F(StatusSheetTest, TheOrbitCameraLearnsOfTheHerosFallFromTheLevelCounters) {
  const kits::combat::HeroState& hero = kits::combat::heroState(engine);
  EXPECT_FALSE(hero.heroDead());
  // The hero state was fetched before the flag changed, so it has to read the counter at the time
  // of the call rather than keep a copy.
  base::LevelCounters::PlayerDead = true;
  EXPECT_TRUE(hero.heroDead());
}

TEST_F(StatusSheetTest, CalculateStatusSumsTotalsClampsAndLeavesEquipmentDefence) {
  StatusC* s = character("Hero", "", [](StatusC& st) {
    st.atk = 10, st.buffAtk = 5, st.weaponAtk = 7;
    st.matk = 1, st.buffMatk = 2, st.weaponMatk = 3;
    st.maxHealth = 80, st.addHP = 10, st.health = 500;
    st.maxMana = 50, st.addMP = -10, st.mana = 40;
    st.addDef = 13, st.addMdef = 14;
    // The list order is poison, silence, web, stun, as the totals 11, 22, 33 and 44 below show;
    // ailment ids use another order, with stun as 2 and web as 3.
    st.statusResist = {10, 20, 30, 40};
    st.eqResist = {1, 2, 3, 4};
  });
  // Attack adds base, buff and weapon: 10 + 5 + 7 = 22. The maximums add only their bonus, which
  // may be negative: 50 - 10 = 40 mana.
  EXPECT_EQ(s->addAtk, 22);
  EXPECT_EQ(s->addMatk, 6);
  EXPECT_EQ(s->totalMaxHealth, 90);
  EXPECT_EQ(s->health, 90) << "clamped at start";
  EXPECT_EQ(s->totalMaxMana, 40);
  EXPECT_EQ(s->mana, 40);
  // addDef and addMdef are inputs despite their likeness to addAtk and addMatk, which are results;
  // recomputing must not overwrite them.
  EXPECT_EQ(s->addDef, 13);
  EXPECT_EQ(s->addMdef, 14);
  EXPECT_EQ(s->totalResist.poisonResist, 11);
  EXPECT_EQ(s->totalResist.silenceResist, 22);
  EXPECT_EQ(s->totalResist.webResist, 33);
  EXPECT_EQ(s->totalResist.stunResist, 44);
  s->health = 20;
  s->CalculateStatus();
  EXPECT_EQ(s->health, 20) << "only clamped from above";
}

TEST_F(StatusSheetTest, HealAddsUpToTheTotalMaximums) {
  struct Case {
    int health, mana, hp, mp, wantHealth, wantMana;
  };
  // The ceilings are 100 + 20 = 120 health and 100 mana, so 90 + 50 stops at 120. In the last row
  // 10 + 2147483647 does not fit an int, and the sum has to be limited without overflowing.
  const Case cases[] = {{50, 50, 20, 10, 70, 60},
                        {90, 95, 50, 50, 120, 100},
                        {0, 0, 0, 0, 0, 0},
                        {10, 10, 2147483647, 2147483647, 120, 100}};
  for (const Case& c : cases) {
    StatusC* s = character("Hero", "", [&](StatusC& st) {
      st.addHP = 20;
      st.health = c.health;
      st.mana = c.mana;
    });
    s->Heal(c.hp, c.mp);
    EXPECT_EQ(s->health, c.wantHealth);
    EXPECT_EQ(s->mana, c.wantMana);
  }
}

TEST_F(StatusSheetTest, ALargeGainClimbsSeveralLevelsInOneCall) {
  StatusC* s = character("Hero");
  s->health = 3;
  // maxExp grows by a quarter and drops the fraction: 125 x 1.25 = 156.25 becomes 156. The two
  // level-ups bring 5 status points, 1 skill point, 20 health and 10 mana apiece.
  s->gainEXP(250);
  EXPECT_EQ(s->level, 3);
  EXPECT_EQ(s->maxExp, 156) << "100 -> 125 -> 156";
  EXPECT_EQ(s->exp, 25) << "250 - 100 = 150, 150 - 125 = 25";
  EXPECT_EQ(s->statusPoint, 10);
  EXPECT_EQ(s->skillPoint, 2);
  EXPECT_EQ(s->maxHealth, 140);
  EXPECT_EQ(s->maxMana, 120);
  EXPECT_EQ(s->health, 140) << "each level-up refills";
  EXPECT_EQ(s->mana, 120);

  s->gainEXP(130);
  EXPECT_EQ(s->level, 3) << "155 of 156";
  // The threshold is inclusive: 25 + 130 + 1 = 156 reaches maxExp exactly, levels up and leaves 0.
  s->gainEXP(1);
  EXPECT_EQ(s->level, 4);
  EXPECT_EQ(s->exp, 0);
  s->LevelUp(7);
  EXPECT_EQ(s->level, 5);
  EXPECT_EQ(s->exp, 7);
}

TEST_F(StatusSheetTest, ABrokenExperienceCurveStopsInsteadOfClimbingForEver) {
  // With 1 the growth rounds back down to 1, and 0 stays 0, so 2000000000 points would buy levels
  // almost without end; the climb needs a limit of its own.
  for (int maxExp : {0, 1, -5}) {
    StatusC* s = character("Hero", "", [&](StatusC& st) { st.maxExp = maxExp; });
    s->gainEXP(2000000000);
    EXPECT_LE(s->level, 1002) << maxExp;
    EXPECT_GT(logged("stopped levelling"), 0);
    engine.destroy(&s->object());
    frames(1);
  }
}

TEST_F(StatusSheetTest, GainEXPCGivesTheHeroItsExperienceWhenItStarts) {
  StatusC* hero = character("Hero", "Player");
  Object* scroll = engine.create("Scroll");
  auto* gain = scroll->add<GainEXPC>();
  // Set before the first frame, because start-up is when the gain is handed over: 120 - 100 leaves
  // level 2 with 20.
  gain->expGain = 120;
  frames(1);
  EXPECT_EQ(gain->player, hero->object().ref());
  EXPECT_EQ(hero->level, 2);
  EXPECT_EQ(hero->exp, 20);
  frames(3);
  EXPECT_EQ(hero->level, 2) << "once, at start";

  engine.destroy(&hero->object());
  // Lets the hero's removal finish before Lonely starts and looks for one.
  frames(1);
  auto* lonely = engine.create("Lonely")->add<GainEXPC>();
  frames(1);
  EXPECT_TRUE(lonely->player.isNull()) << "no hero: nothing";
}

TEST_F(StatusSheetTest, AScenePutsEveryFieldByItsNameAndOperationsAnswerByTheirs) {
  namespace fs = std::filesystem;
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["Yard"]})";
  std::ofstream(dir / "scenes" / "Yard.json") << R"({"objects": [{"name": "Enemy1", "tag": "Enemy", "components": [
    {"type": "StatusC", "fields": {"characterName": "Boss", "def": 20, "maxHealth": 300, "health": 300,
      "deathBody": "template:Wreck", "Death_partical": "template:Smoke", "Coins": "template:Coin",
      "elementEffective": [{"elementName": "Normal", "effective": 100}, {"elementName": "Fire", "effective": 150},
                           {"elementName": "Ice"}, {"elementName": "Volt"}, {"elementName": "Dark", "effective": 0}],
      "statusResist": {"poisonResist": 100}, "hiddenStatus": {"autoGuard": 0, "doubleJump": true},
      "sendMsgWhenDead": "", "mainModel": ".", "stunAnimation": "clip:dizzy"}}]},
    {"name": "Area", "components": [{"type": "DamageAreaC", "fields": {"damage": 9}}]},
    {"name": "Scroll", "components": [{"type": "GainEXPC", "fields": {"expGain": 5}}]}]})";
  auto library = std::make_shared<data::SceneLibrary>(dir.path());
  ASSERT_TRUE(library->install(engine));
  auto loaded = engine.scenes().loadNow("Yard");
  ASSERT_TRUE(loaded) << loaded.error();
  frames(1);
  // Found under its characterName: start-up has renamed Enemy1 by now.
  Object* boss = engine.find("Boss");
  ASSERT_NE(boss, nullptr);
  auto* s = boss->get<StatusC>();
  EXPECT_EQ(s->elementEffective[1].elementName, "Fire");
  // Ice has no effective in the scene and takes the default.
  EXPECT_EQ(s->elementEffective[2].effective, 100);
  EXPECT_EQ(s->totalResist.poisonResist, 100);
  EXPECT_TRUE(s->hiddenStatus.doubleJump);

  const ComponentType& type = Registry::get().of<StatusC>();
  const OpDesc* onDamage = type.findOp("OnDamage");
  ASSERT_NE(onDamage, nullptr);
  ASSERT_EQ(onDamage->params.size(), 2u);
  EXPECT_EQ(onDamage->result, ArgKind::String);
  const Arg args[] = {120, 1};
  EXPECT_EQ(std::get<std::string>(onDamage->invoke(s, args)), "150") << "(120 - 20) x 150 %";
  // Scene files and the driver reach operations by these strings, so a changed registration has to
  // fail here.
  for (const char* op : {"CalculateStatus", "OnMagicDamage", "Heal", "Death", "gainEXP", "LevelUp", "ApplyAbnormalStat",
                         "OnPoison", "OnSilence", "OnStun", "OnWebbedUp", "ApplyBuff", "OnBarrier", "OnMagicBarrier",
                         "OnBrave", "OnFaith", "GuardUp", "GuardBreak"})
    EXPECT_NE(type.findOp(op), nullptr) << op;
  const Arg buff[] = {1, 2.0f, 30};
  type.findOp("ApplyBuff")->invoke(s, buff);
  EXPECT_EQ(s->buffDef, 30);
  for (const char* f : {"NOK", "Kill_Check", "PlayerDead", "Robot_Death", "condition_checker", "starsnumber"})
    EXPECT_NE(Registry::get().find("GameHandler")->findStaticField(f), nullptr) << f;
  EXPECT_NE(Registry::get().find("OneByOne")->findStaticField("condition"), nullptr);
}

}  // namespace
}  // namespace bolt::combat
