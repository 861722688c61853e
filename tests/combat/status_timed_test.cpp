// The timed parts of a status sheet: ailments against resistances, poison ticks, stun and web
// on both animation players, buffs, the guard, and what a cut-short sequence leaves behind.
#include <fstream>
#include <limits>

#include "base/level_counters.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/kits/combat/global_conditions.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat {
namespace {

using test::CombatTest;

// Time here moves only when a test calls play() or frames(), so checks are placed a little before
// and a little after the moment something should end. The constructor writes two clip files, a
// looping one of 0.4 s and a plain one of 0.5 s, and model() hangs a model on the sheet that plays
// them through either of the two animation players.
class StatusTimedTest : public CombatTest {
 protected:
  StatusTimedTest() {
    std::filesystem::create_directories(dir / "animations");
    // Loops, so it outlasts its 0.4 s and is still running when a web of 1 s has to stop it.
    std::ofstream(dir / "animations" / "dizzy.json") << R"({"pose": "hit", "length": 0.4, "wrap": "loop"})";
    std::ofstream(dir / "animations" / "shield.json") << R"({"pose": "idle", "length": 0.5})";
  }

  /// A model child for the sheet's `mainModel`, with a clip player or an animator.
  Object* model(StatusC* s, bool stateAnimator) {
    Object* m = engine.create("Model", &s->object());
    if (stateAnimator) {
      m->add(Registry::get().of<anim::Animator>(), [](Component& c) {
        auto& a = static_cast<anim::Animator&>(c);
        // Block is the state's name and shield its clip; the guard has to get its 0.5 s from the
        // clip behind the state.
        a.states = {{"Idle", {}, 1}, {"Block", ClipRef{{"clip:shield"}}, 1}};
      });
    } else {
      m->add(Registry::get().of<anim::Animation>(), [](Component& c) {
        auto& a = static_cast<anim::Animation&>(c);
        a.clips = {ClipRef{{"clip:dizzy"}}, ClipRef{{"clip:shield"}}};
        // Nothing plays by itself, so IsPlaying reports what the sheet started.
        a.playAutomatically = false;
      });
    }
    s->mainModel = m->ref();
    s->useStateAnimator = stateAnimator;
    frames(1);
    return m;
  }
};

// Maps an ailment id to the flag it raises, as a member pointer to apply to a sheet. Callers pass
// 0 to 3; an id outside 0-2 falls through to web.
bool StatusC::*ailmentFlag(int id) {
  switch (id) {
    case 0:
      return &StatusC::poison;
    case 1:
      return &StatusC::silence;
    case 2:
      return &StatusC::stun;
    default:
      return &StatusC::web;
  }
}

TEST_F(StatusTimedTest, ResistanceOfAHundredNeverLetsAnAilmentHoldAndZeroAlwaysDoes) {
  struct Case {
    int innate, equipment;
    bool holds;
  };
  // Innate and equipment resistance are added and the chance is 100 minus the sum: 60 + 40 leaves
  // 0, 250 goes below 0 and -50 above 100. The false in the 99 row is not used, since that row
  // follows the draw.
  const Case cases[] = {{100, 0, false}, {60, 40, false}, {250, 0, false},
                        {0, 0, true},    {-50, 0, true},  {99, 0, false}};
  // Twenty seeds, and one whose first draw is 0: the draw that would let a chance of 0 through.
  uint64_t seeds[21] = {};
  for (uint64_t i = 0; i < 20; ++i) seeds[i] = i + 1;
  // Looks from seed 21 on for one whose first draw is 0; a 0 in the last slot marks that none was
  // found yet, and the limit keeps the search finite.
  for (uint64_t seed = 21; seeds[20] == 0 && seed < 100000; ++seed)
    if (Random(seed).range(0, 100) == 0) seeds[20] = seed;
  ASSERT_NE(seeds[20], 0u);
  for (int id = 0; id < 4; ++id)
    for (const Case& c : cases)
      for (uint64_t seed : seeds) {
        // Reseeded for each combination, so that the outcome does not depend on the ones run
        // before it.
        engine.random().setSeed(seed);
        StatusC* s = character("Target", "", [&](StatusC& st) {
          // Ordered by ailment id, with stun before web, so that id indexes the right field.
          int* innate[] = {&st.statusResist.poisonResist, &st.statusResist.silenceResist, &st.statusResist.stunResist,
                           &st.statusResist.webResist};
          int* equipment[] = {&st.eqResist.poisonResist, &st.eqResist.silenceResist, &st.eqResist.stunResist,
                              &st.eqResist.webResist};
          *innate[id] = c.innate;
          *equipment[id] = c.equipment;
        });
        // Resistance 99 leaves a chance of 1: it holds exactly when the draw is 0 or 1.
        Random replay = engine.random();
        const bool holds = c.innate == 99 ? replay.range(0, 100) <= 1 : c.holds;
        s->ApplyAbnormalStat(id, 2.0f);
        EXPECT_EQ(s->*ailmentFlag(id), holds) << "ailment " << id << " resist " << c.innate << "+" << c.equipment;
        engine.destroy(&s->object());
        frames(1);
      }
}

TEST_F(StatusTimedTest, AilmentsDoNothingWhileThePlayerIsFrozenAndUnknownIdsNothingAtAll) {
  StatusC* s = character("Hero", "Player");
  kits::combat::GlobalConditions::freezePlayer = true;
  for (int id = 0; id < 4; ++id) s->ApplyAbnormalStat(id, 5);
  EXPECT_FALSE(s->poison || s->silence || s->stun || s->web || s->freeze);
  // Unfrozen again first, so that ids 7 and -1 are refused for being unknown and not because of
  // the freeze.
  kits::combat::GlobalConditions::freezePlayer = false;
  s->ApplyAbnormalStat(7, 5);
  s->ApplyAbnormalStat(-1, 5);
  EXPECT_FALSE(s->poison || s->silence || s->stun || s->web || s->freeze);
}

TEST_F(StatusTimedTest, PoisonTicksTwoPercentOfBaseHealthButNeverKills) {
  struct Case {
    int maxHealth, health;
    float dur;
    int after;
  };
  // A tick takes maxHealth x 2 / 100 in whole points, and the whole part of the duration is the
  // number of ticks: 3.9 gives 3 ticks of 2, so 100 becomes 94. Converting a NaN or -1e30 to int
  // is undefined in C++, so such durations have to be sorted out before a conversion.
  const Case cases[] = {
      {100, 100, 3.9f, 94},   // three ticks of 2
      {100, 3, 5.0f, 1},      // 3 - 2 = 1, then held at 1
      {40, 40, 3.0f, 40},     // 2 % of 40 is 0 points
      {100, 0, 2.0f, 0},      // a fallen character is not lifted to 1
      {500, 200, 0.9f, 200},  // less than one whole tick: poisoned, never hurt
      {100, 50, -1e30f, 50},  // nonsense durations are no ticks
      {100, 50, std::numeric_limits<float>::quiet_NaN(), 50},
  };
  for (const Case& c : cases) {
    // Tagged Enemy because a defeat would then be counted in NOK, which has to stay 0.
    StatusC* s = character("Victim", "Enemy", [&](StatusC& st) {
      st.maxHealth = c.maxHealth;
      st.health = c.health;
    });
    s->ApplyAbnormalStat(0, c.dur);
    play(8);
    EXPECT_EQ(s->health, c.after) << c.maxHealth << "/" << c.health << " for " << c.dur;
    EXPECT_FALSE(s->poison);
    EXPECT_EQ(base::LevelCounters::NOK, 0) << "poison never defeats";
    engine.destroy(&s->object());
    frames(1);
  }
}

TEST_F(StatusTimedTest, PoisonShowsItsEffectEachTickNeitherStacksNorRefreshesAndStopsWhenCleared) {
  StatusC* s = character("Victim", "", [](StatusC& st) { st.poisonEffect = TemplateRef{{"template:Bubbles"}}; });
  s->object().setEulerAngles({0, 90, 0});
  s->OnPoison(4);
  ASSERT_EQ(s->object().childCount(), 1u);
  Object* bubbles = s->object().child(0);
  EXPECT_NEAR(bubbles->eulerAngles().y, 45, 1e-3) << "the template's own rotation, not the character's";
  s->OnPoison(10);  // no stacking, no refresh
  EXPECT_EQ(s->object().childCount(), 1u);
  // Half a tick: the later steps of 0.7 s then check midway between ticks, at 1.05, 1.75 and 2.45
  // s.
  play(0.35f);
  EXPECT_EQ(s->health, 100) << "the first tick lands after 0.7 s";
  play(0.7f);
  EXPECT_EQ(s->health, 98);
  play(0.7f);
  EXPECT_EQ(s->health, 96);
  // The flag is looked at between ticks, not during a wait, so the third tick at 2.1 s still lands
  // and the fourth does not.
  s->poison = false;  // cleared by someone else during the third wait
  play(0.7f);
  EXPECT_EQ(s->health, 94) << "the tick under way still lands";
  play(2.0f);
  EXPECT_EQ(s->health, 94) << "and then it stops";
  EXPECT_EQ(s->object().childCount(), 0u) << "every tick's effect was removed";
}

TEST_F(StatusTimedTest, StunFreezesAndDrivesTheAnimatorBoolThenLetsGo) {
  StatusC* s = character("Brute", "", [](StatusC& st) {
    st.stunEffect = TemplateRef{{"template:Stars"}};
    st.stunAnimation = ClipRef{{"clip:dizzy"}};
  });
  Object* m = model(s, true);
  auto* animator = m->get<anim::Animator>();
  s->ApplyAbnormalStat(2, 1.0f);
  EXPECT_TRUE(s->stun && s->freeze && s->isFrozen());
  EXPECT_TRUE(animator->GetBool("stun"));
  EXPECT_EQ(s->object().childCount(), 2u) << "the model and the stun effect";
  s->OnStun(5);  // no refresh
  play(1.05f);
  EXPECT_FALSE(s->stun || s->freeze);
  EXPECT_FALSE(animator->GetBool("stun"));
  EXPECT_EQ(s->object().childCount(), 1u);
}

TEST_F(StatusTimedTest, WebPlaysItsClipOnLayerTwentyFiveAndStopsIt) {
  StatusC* s = character("Brute", "", [](StatusC& st) { st.webbedUpAnimation = ClipRef{{"clip:dizzy"}}; });
  Object* m = model(s, false);
  auto* player = m->get<anim::Animation>();
  s->OnWebbedUp(1.0f);
  EXPECT_TRUE(s->web && s->freeze);
  ASSERT_NE(player->state("dizzy"), nullptr);
  EXPECT_TRUE(player->IsPlaying("dizzy"));
  EXPECT_EQ(player->state("dizzy")->layer(), 25);
  play(1.05f);
  EXPECT_FALSE(s->web || s->freeze);
  EXPECT_FALSE(player->IsPlaying("dizzy"));

  s->webbedUpAnimation = ClipRef{};
  s->OnWebbedUp(0.5f);  // without a clip or an effect it still runs its full time
  play(0.4f);
  EXPECT_TRUE(s->web);
  play(0.2f);
  EXPECT_FALSE(s->web);
}

TEST_F(StatusTimedTest, SilenceLastsItsTimeWithItsEffectAttached) {
  StatusC* s = character("Caster", "", [](StatusC& st) { st.silenceEffect = TemplateRef{{"template:Bubbles"}}; });
  s->object().setEulerAngles({0, 10, 0});
  s->OnSilence(1.0f);
  EXPECT_TRUE(s->isSilenced());
  ASSERT_EQ(s->object().childCount(), 1u);
  // Silence gives its effect the character's rotation, where poison keeps the 45 degrees of the
  // same Bubbles template.
  EXPECT_NEAR(s->object().child(0)->eulerAngles().y, 10, 1e-3) << "the character's rotation";
  play(1.05f);
  EXPECT_FALSE(s->silence);
  EXPECT_EQ(s->object().childCount(), 0u);
}

TEST_F(StatusTimedTest, BuffsNeitherStackNorExtendAndEachEndsAtItsOwnTime) {
  struct Case {
    int id;
    bool StatusC::*flag;
    int StatusC::*field;
  };
  // Each id has its own flag and field; the member pointers let one loop check all four.
  const Case cases[] = {{1, &StatusC::barrier, &StatusC::buffDef},
                        {2, &StatusC::mbarrier, &StatusC::buffMdef},
                        {3, &StatusC::brave, &StatusC::buffAtk},
                        {4, &StatusC::faith, &StatusC::buffMatk}};
  for (const Case& c : cases) {
    StatusC* s = character("Knight", "", [](StatusC& st) {
      st.atk = 10;
      st.matk = 20;
    });
    s->ApplyBuff(c.id, 2.0f, 30);
    EXPECT_TRUE(s->*c.flag) << c.id;
    EXPECT_EQ(s->*c.field, 30);
    play(1.0f);
    // Refused while the first runs. Had it started, it would last until 6 s, so the last check at
    // 5.05 s would catch it.
    s->ApplyBuff(c.id, 5.0f, 99);
    EXPECT_EQ(s->*c.field, 30) << "a second buff of the kind changes nothing";
    play(1.05f);
    EXPECT_FALSE(s->*c.flag) << "the first ended at its own time";
    EXPECT_EQ(s->*c.field, 0);
    // The totals are recomputed when a buff ends: for brave, 10 + 30 has to fall back to 10.
    EXPECT_EQ(s->addAtk, 10);
    EXPECT_EQ(s->addMatk, 20);
    play(3.0f);
    EXPECT_FALSE(s->*c.flag) << "the refused one never started";
    engine.destroy(&s->object());
    frames(1);
  }
}

TEST_F(StatusTimedTest, BuffsAreCountedInTotalsAndDefence) {
  StatusC* s = character("Knight", "", [](StatusC& st) { st.atk = 10; });
  s->ApplyBuff(3, 1.0f, 15);
  EXPECT_EQ(s->addAtk, 25) << "brave is in the recomputed attack";
  s->ApplyBuff(1, 1.0f, 40);
  EXPECT_EQ(s->OnDamage(50, 0), "10") << "barrier defends";
  s->ApplyBuff(0, 1.0f, 40);
  s->ApplyBuff(5, 1.0f, 40);
  EXPECT_FALSE(s->mbarrier || s->faith) << "ids outside 1-4 do nothing";
}

TEST_F(StatusTimedTest, GuardHoldsForItsClipOrThreeQuartersOfASecond) {
  StatusC* plain = character("Plain");
  plain->GuardUp("");
  EXPECT_EQ(plain->OnDamage(50, 0), "Guard") << "a hit during the guard's wait is refused";
  // 0.7 s and then 0.1 s more straddle the 0.75 s used when no clip is named.
  play(0.7f);
  EXPECT_TRUE(plain->block);
  play(0.1f);
  EXPECT_FALSE(plain->block);

  StatusC* clips = character("Clips");
  auto* player = model(clips, false)->get<anim::Animation>();
  clips->GuardUp("shield");
  EXPECT_TRUE(player->IsPlaying("shield"));
  EXPECT_EQ(player->state("shield")->layer(), 10);
  play(0.4f);
  EXPECT_TRUE(clips->block);
  play(0.2f);
  EXPECT_FALSE(clips->block) << "the clip is 0.5 s";

  StatusC* states = character("States");
  auto* animator = model(states, true)->get<anim::Animator>();
  states->GuardUp("Block");
  EXPECT_EQ(animator->state(), "Block");
  play(0.4f);
  EXPECT_TRUE(states->block);
  play(0.2f);
  EXPECT_FALSE(states->block) << "the state's clip is 0.5 s";
}

TEST_F(StatusTimedTest, GuardBreakEndsAGuardAtOnceAndASecondGuardWaitsForNothing) {
  StatusC* s = character("Knight");
  s->GuardUp("");
  // Breaking the guard clears block but leaves its wait running, which ends at 0.75 s.
  s->GuardBreak();
  EXPECT_FALSE(s->block);
  EXPECT_EQ(s->OnDamage(50, 0), "50");
  play(0.4f);
  s->GuardUp("");  // a new guard while the first still waits
  // At 0.8 s the first wait has ended, and it clears block without asking whose guard it is; the
  // second, started at 0.4 s, would have held until 1.15 s.
  play(0.4f);
  EXPECT_FALSE(s->block) << "the first guard's end cleared the second too";
  // Runs past 1.15 s so that the second wait cannot clear the guard raised next.
  play(0.5f);

  s->GuardUp("");
  play(0.5f);
  s->GuardUp("");  // already guarding: nothing, not a longer guard
  // Now 0.8 s after the guard began; one restarted at 0.5 s would last until 1.25 s.
  play(0.3f);
  EXPECT_FALSE(s->block);
}

TEST_F(StatusTimedTest, ASequenceCutShortByDeactivationClearsWhatItOwned) {
  StatusC* s = character("Form", "Player", [](StatusC& st) { st.stunEffect = TemplateRef{{"template:Stars"}}; });
  s->GuardUp("");
  s->ApplyBuff(1, 10, 25);
  s->ApplyAbnormalStat(2, 10);
  ASSERT_TRUE(s->block && s->barrier && s->stun && s->freeze);
  // The flags are checked without a frame in between: the clean-up has to happen within the
  // deactivation itself.
  s->object().setActive(false);  // the form switch hides this body
  EXPECT_FALSE(s->block || s->barrier || s->stun || s->freeze);
  EXPECT_EQ(s->buffDef, 0);
  s->object().setActive(true);
  frames(1);
  // A leftover barrier of 25 would show here as 5.
  EXPECT_EQ(s->OnDamage(30, 0), "30") << "back without a guard left over";
  EXPECT_EQ(s->object().childCount(), 0u) << "the stun effect went with its sequence";
}

}  // namespace
}  // namespace bolt::combat
