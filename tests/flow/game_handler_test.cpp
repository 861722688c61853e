// The level controller on a small level built in code: completion, payment, stored indexes,
// the rewarded-video rewards and the result panel's reveal.
#include <gtest/gtest.h>

#include <string>

#include "base/car_slots.h"
#include "base/level_counters.h"
#include "base/progress_keys.h"
#include "base/shop_requests.h"
#include "combat/register_combat.h"
#include "combat/status.h"
#include "flow/game_handler.h"
#include "flow/level_setting.h"
#include "flow/mission_comp.h"
#include "flow/register_flow.h"
#include "platform/ads/scripted_ads.h"
#include "platform/anim/register_anim.h"
#include "platform/audio/register_audio.h"
#include "platform/core/engine.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/ui/button.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "platform/ui/toasts.h"
#include "shop/register_shop.h"
#include "shop/rewarded_video.h"
#include "tests/support/game_services.h"

namespace bolt::flow {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Fixture for a level controller wired by hand. Tests set static counters or stored keys, call
// `build`, then change the counters and step frames to see how the controller reacts. Score,
// counters and pending rewards are static or stored, so they are read directly rather than through
// the handler.
class LevelTest : public ::testing::Test {
 protected:
  LevelTest() {
    // Components are created by looking up their type in the registry, so the types are registered
    // before `build` or `advertService` asks for them.
    registerFlowTypes();
    shop::registerShopTypes();
    combat::registerCombatTypes();
    kits::combat::registerCombatKitTypes();
    ui::registerUiTypes();
    audio::registerAudioTypes();
    anim::registerAnimTypes();
    // This silences the output only; the lines are still kept, and `logged` searches them.
    engine.log().echo = false;
    ads = &ads::installScriptedAds(engine);
    ui::installToasts(engine);
  }

  /// Builds the level: two heroes, three level roots with targets 5, 2 and 3, the panels, the
  /// result texts and the advert service. Nothing runs until `frames`.
  void build(int storedLevel, int storedHero) {
    // The handler reads both keys when it starts, so they are written before it exists. The level
    // counts from 1 and the hero from 0.
    base::keys::CurrentLevel.set(storedLevel);
    base::keys::CurrentItemInPlay.set(storedHero);
    for (int i = 0; i < 2; ++i) {
      Object* hero = engine.create("Hero" + std::to_string(i));
      hero->setTag("Player");
      // Heroes and level roots begin hidden, so whatever is shown later was switched on by the
      // handler.
      hero->setActive(false);
      hero->add(Registry::get().of<combat::StatusC>(), [](Component& c) {
        auto& s = static_cast<combat::StatusC&>(c);
        s.maxHealth = s.totalMaxHealth = s.health = 100;
      });
      heroes.push_back(hero->ref());
    }
    const int targets[] = {5, 2, 3};
    for (int i = 0; i < 3; ++i) {
      Object* root = engine.create("Level" + std::to_string(i + 1));
      root->setActive(false);
      Object* start = engine.create("Start", root);
      // The start points lie 10 units apart on x, so a hero's position tells which level placed
      // it: level 2 gives (10, 0, 5).
      start->setPosition({float(10 * i), 0, 5});
      root->add(Registry::get().of<level_setting>(), [&](Component& c) {
        auto& l = static_cast<level_setting&>(c);
        l.enemies = targets[i];
        l.Position = start->ref();
      });
      levels.push_back(root->ref());
    }
    Object* result = engine.create("MC_Canvas");
    result->setActive(false);
    completeScore = text("CompleteScore", result);
    Object* button = engine.create("DoubleCoin_Btn", result);
    doubleCoins = button->add<ui::Button>();
    advertService();

    Object* o = engine.create("GameHandler");
    // The callback fills in the references as the component is added, so they are in place before
    // its first frame.
    handler = static_cast<GameHandler*>(o->add(Registry::get().of<GameHandler>(), [&](Component& c) {
      auto& g = static_cast<GameHandler&>(c);
      g.Players = heroes;
      g.Levels = levels;
      g.MC_Canvas = result->ref();
      g.MF_Canvas = panel("MF_Canvas");
      g.InstructionPanel = panel("InstructionPanel");
      g.Player_health_restore = panel("Player_health_restore");
      g.Main_Canves = panel("Main_Canves");
      g.CompleteScore = completeScore;
      g.Score = text("Score", nullptr);
      g.DoubleCoin_Btn = doubleCoins;
    }));
    // These frames start the handler, so `build` returns with the level running. State that the
    // start should see must be set before `build`; state that it would reset, such as the kill
    // count, must be set after.
    frames(2);
  }

  shop::videoAdManager* advertService() {
    return static_cast<shop::videoAdManager*>(engine.create("AdsManager")->add(
        Registry::get().of<shop::videoAdManager>(),
        [](Component& c) { static_cast<shop::videoAdManager&>(c).VideoAdId = "test-game"; }));
  }
  ObjectRef panel(const std::string& name) { return engine.create(name)->ref(); }
  // A null parent puts the text at the top of the scene, outside the hidden result panel.
  CompRef<ui::Text> text(const std::string& name, Object* parent) {
    return CompRef<ui::Text>(engine.create(name, parent)->add<ui::Text>());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  // Adding a half rounds to the nearest frame. A quotient just below a whole number, say 137.99
  // for 2.3 s, would otherwise be cut to 137 frames.
  void play(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  combat::StatusC& heroSheet(int i) { return *heroes[size_t(i)].get()->get<combat::StatusC>(); }
  // A destroyed object counts as not shown, and so does an active one under a hidden parent.
  bool shown(ObjectRef r) { return r.get() && r.get()->activeInHierarchy(); }
  // Counts matching lines, not matches, so a line holding the fragment twice adds one.
  int logged(std::string_view fragment) {
    int n = 0;
    for (const auto& line : engine.log().lines())
      if (line.find(fragment) != std::string::npos) ++n;
    return n;
  }

  // Declared before `services`, which is bound to it, so the engine is built first and destroyed
  // last.
  Engine engine;
  test::GameServices services{engine};
  ads::ScriptedAds* ads = nullptr;
  GameHandler* handler = nullptr;
  // `build` appends to both lists, so a test that builds more than once has to clear them first or
  // its indexes point at old objects.
  std::vector<ObjectRef> heroes, levels;
  CompRef<ui::Text> completeScore;
  CompRef<ui::Button> doubleCoins;
};

TEST_F(LevelTest, StartShowsTheStoredHeroAndLevelAndPlacesTheHero) {
  build(2, 1);
  EXPECT_FALSE(shown(heroes[0]));
  EXPECT_TRUE(shown(heroes[1]));
  EXPECT_EQ(handler->Player, heroes[1]);
  EXPECT_FALSE(shown(levels[0]));
  EXPECT_TRUE(shown(levels[1]));
  EXPECT_EQ(base::LevelCounters::enemies_count, 2);
  EXPECT_EQ(heroes[1].get()->position(), (Vec3{10, 0, 5}));
  EXPECT_FALSE(base::LevelCounters::condition_checker) << "a fresh level must not complete at its start";
}

TEST_F(LevelTest, ALevelStartResetsTheLevelCountersAndKeepsWhatTheRunKeeps) {
  // What a previous level left behind.
  base::LevelCounters::NOK = 9;
  base::LevelCounters::Kill_Check = base::LevelCounters::PlayerDead = base::LevelCounters::Robot_Death = true;
  base::LevelCounters::condition_checker = true;
  base::LevelCounters::starsnumber = 2;
  base::OneByOneShared::condition = true;
  base::Pick_Car_BlueSlot::vehicleNumber = 2;
  kits::combat::GlobalConditions::freezeAll = true;
  kits::combat::GlobalConditions::eventVar[3] = 4;
  // The start runs in here, after the leftovers above are in place. Kill count, death flags,
  // completion flag and freeze are reset; stars, the shared wave flag, the vehicle number and the
  // event variables pass through.
  build(1, 0);
  EXPECT_EQ(base::LevelCounters::NOK, 0);
  EXPECT_FALSE(base::LevelCounters::Kill_Check || base::LevelCounters::PlayerDead || base::LevelCounters::Robot_Death);
  EXPECT_FALSE(base::LevelCounters::condition_checker);
  EXPECT_FALSE(kits::combat::GlobalConditions::freezeAll) << "a freeze left on by the last level must not hold this one";
  EXPECT_EQ(base::LevelCounters::starsnumber, 2);
  EXPECT_TRUE(base::OneByOneShared::condition);
  EXPECT_EQ(base::Pick_Car_BlueSlot::vehicleNumber, 2);
  EXPECT_EQ(kits::combat::GlobalConditions::eventVar[3], 4);
}

TEST_F(LevelTest, StoredIndexesOutOfRangeFallBackToLevelOneAndHeroZero) {
  struct Case {
    int level, hero, shownLevel, shownHero;
  };
  // Each index falls back on its own: level 41 with hero 1 plays level 1 but keeps hero 1, and
  // level 3 with hero 5 keeps level 3 but plays hero 0.
  for (Case c : {Case{0, 0, 1, 0}, Case{41, 1, 1, 1}, Case{3, 5, 3, 0}, Case{-7, -1, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "stored level " << c.level << ", hero " << c.hero);
    heroes.clear();
    levels.clear();
    build(c.level, c.hero);
    EXPECT_TRUE(shown(levels[size_t(c.shownLevel - 1)]));
    EXPECT_TRUE(shown(heroes[size_t(c.shownHero)]));
    // The old handler, heroes and roots are removed and a frame is run, so the next row's handler
    // does not share the static counters with this one.
    for (ObjectRef r : heroes) r.get()->destroy();
    for (ObjectRef r : levels) r.get()->destroy();
    handler->object().destroy();
    frames(1);
  }
  // Three rows store a bad level (0, 41, -7) and two a bad hero (5, -1), which gives the least
  // number of lines expected.
  EXPECT_GE(logged("playing level 1"), 3);
  EXPECT_GE(logged("playing hero 0"), 2);
}

TEST_F(LevelTest, TwoCountsInOneFrameStillCompleteTheLevelOnce) {
  build(1, 0);
  base::LevelCounters::NOK = 4;
  frames(1);
  EXPECT_FALSE(base::LevelCounters::condition_checker);
  base::LevelCounters::NOK += 2;  // a blast takes two at once: 4 -> 6 skips the target 5
  frames(1);
  EXPECT_TRUE(base::LevelCounters::condition_checker);
  // Payment is 100 for each count reached, not for the target: 6 counts pay 600 although the
  // target is 5.
  EXPECT_EQ(base::keys::Score.get(), 600);
  EXPECT_EQ(completeScore->text, "600");
  EXPECT_EQ(base::keys::Level(1).get(), 1);
  EXPECT_EQ(base::keys::Stars(1).get(), 3);
  // The count stays above the target in these frames, so the completion check has to hold itself
  // back from paying again.
  frames(5);
  EXPECT_EQ(base::keys::Score.get(), 600) << "paid once";
}

TEST_F(LevelTest, ASecondMissionCompleteInOneRunPaysNothing) {
  build(1, 0);
  base::LevelCounters::NOK = 5;
  frames(1);
  ASSERT_EQ(base::keys::Score.get(), 500);
  // The health is lowered after the payment so that stars worked out afresh from it could differ
  // from the stored 3.
  heroSheet(0).health = 20;
  handler->MissionComplete();  // a countdown or a delivery calling late
  EXPECT_EQ(base::keys::Score.get(), 500);
  EXPECT_EQ(base::keys::Stars(1).get(), 3) << "the stars of the paid completion stand";
  EXPECT_EQ(logged("not paid again"), 1);
}

TEST_F(LevelTest, VictoryRevealsTheResultAfterTwoAndAHalfSeconds) {
  build(1, 0);
  base::LevelCounters::NOK = 5;
  frames(1);
  // The two waits end at about 2.3 s and 2.6 s, one on each side of the reveal.
  play(2.3f);
  EXPECT_FALSE(shown(handler->MC_Canvas));
  play(0.3f);
  EXPECT_TRUE(shown(handler->MC_Canvas));
}

TEST_F(LevelTest, DoubleCoinsVideoPaysTwoHundredPerCountAndGreysTheButton) {
  build(1, 0);
  base::LevelCounters::NOK = 7;  // past the target of 5: seven kills when the level ended
  frames(1);
  ASSERT_EQ(base::keys::Score.get(), 700);
  handler->DoubleCoins();
  frames(2);
  // The video adds 7 x 200 = 1400 to the 700 already paid. The result text shows the video's
  // amount alone, not the new total.
  EXPECT_EQ(base::keys::Score.get(), 2100);
  EXPECT_EQ(completeScore->text, "1400");
  EXPECT_FALSE(doubleCoins->interactable);
  EXPECT_EQ(base::RewardedVideoShared::Reward_Check, "");
  ASSERT_FALSE(ui::toasts(engine).shown().empty());
  EXPECT_EQ(ui::toasts(engine).shown().back().text, "Your Coins are Double");
}

TEST_F(LevelTest, AFailedVideoPaysNothingAndSaysSo) {
  build(1, 0);
  base::LevelCounters::NOK = 5;
  frames(1);
  // The result is scripted before the request. Only the 5 x 100 of the completion remains, and the
  // button stays usable for another try.
  ads->setResult(ads::AdResult::Failed);
  handler->DoubleCoins();
  frames(2);
  EXPECT_EQ(base::keys::Score.get(), 500);
  EXPECT_TRUE(doubleCoins->interactable);
  ASSERT_FALSE(ui::toasts(engine).shown().empty());
  EXPECT_EQ(ui::toasts(engine).shown().back().text, "No Video is Availble");
}

TEST_F(LevelTest, ALevelRewardAskedForWithoutAVideoIsDroppedWithItsLevel) {
  build(1, 0);
  // With no video ready the request stays pending, as the next check shows; it is the handler's
  // removal that drops it.
  ads->setReady(false);
  handler->DoubleCoins();
  EXPECT_EQ(base::RewardedVideoShared::Reward_Check, "Double_The_Coins");
  handler->object().destroy();  // leaving the gameplay scene
  frames(1);
  EXPECT_EQ(base::RewardedVideoShared::Reward_Check, "");
}

TEST_F(LevelTest, ALevelKindWithNoLevelControllerIsNotPaidAsFreeCoins) {
  // `build` is not called here, so there is an advert service but no handler to claim a level
  // reward.
  auto* manager = advertService();
  frames(1);
  base::RewardedVideoShared::Reward_Check = "Revive_Player";
  manager->ShowRewardedAd();
  frames(2);
  EXPECT_EQ(base::keys::Score.get(), 0);
  EXPECT_EQ(base::RewardedVideoShared::Reward_Check, "");
  // The refused kind was cleared along with its video, so this one falls to the ordinary reward,
  // compared with the manager's own amount.
  manager->ShowRewardedAd();  // the next one is a plain free-coins video
  frames(2);
  EXPECT_EQ(base::keys::Score.get(), manager->AmountOfReward);
}

TEST_F(LevelTest, ReviveRestoresHealthRearmsCompletionAndResumesTime) {
  build(1, 0);
  heroSheet(0).health = 0;
  base::LevelCounters::PlayerDead = base::LevelCounters::Robot_Death = true;
  frames(1);
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_TRUE(shown(handler->Player_health_restore));
  // Raised by hand so that finding it down after the revive proves the revive lowered it; left up,
  // it would keep the level from completing.
  base::LevelCounters::condition_checker = true;
  handler->HWatchVideo();
  // Time is still stopped when the video is asked for, so the reward has to arrive in frames whose
  // time scale is 0.
  frames(2);
  EXPECT_EQ(heroSheet(0).health, 100);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_FALSE(shown(handler->Player_health_restore));
  EXPECT_FALSE(base::LevelCounters::condition_checker);
  ASSERT_FALSE(ui::toasts(engine).shown().empty());
  EXPECT_EQ(ui::toasts(engine).shown().back().text, "Now You Have New Life");
}

// Gives the reveal tests a suite name of their own. They use the engine and helpers but never call
// `build`.
class RevealTest : public LevelTest {};

TEST_F(RevealTest, StarsAppearOneByOneThenTheButtons) {
  struct Case {
    int stars;
    bool s1, s2, s3;
  };
  for (Case c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{2, true, true, false},
                 Case{3, true, true, true}}) {
    SCOPED_TRACE(c.stars);
    // The star count is set before the canvas is shown, and the rows expect exactly that many
    // stars: a count of 2 reveals the first two and leaves the third hidden.
    base::LevelCounters::starsnumber = c.stars;
    Object* canvas = engine.create("Result");
    // The canvas stays hidden while its parts are wired, so the reveal is timed from the moment it
    // is switched on below.
    canvas->setActive(false);
    auto part = [&](const char* name) {
      Object* o = engine.create(name, canvas);
      o->setActive(false);
      return o->ref();
    };
    ObjectRef mc = part("mc"), s1 = part("star1"), s2 = part("star2"), s3 = part("star3"), next = part("Next"),
              coin = part("coin");
    canvas->add(Registry::get().of<missionComp>(), [&](Component& comp) {
      auto& m = static_cast<missionComp&>(comp);
      m.mc = mc, m.star1 = s1, m.star2 = s2, m.star3 = s3, m.Next = next, m.coin = coin;
    });
    canvas->setActive(true);
    // Measured from activation, the checks fall at about 0.9, 1.1, 2.1, 6.1 and 9.6 s: nothing
    // yet, the heading part, the first star, the other two stars, then the button and coin. The
    // last two appear whatever the star count, even 0.
    play(0.9f);
    EXPECT_FALSE(shown(mc));
    play(0.2f);
    EXPECT_TRUE(shown(mc));
    EXPECT_FALSE(shown(s1));
    play(1.0f);
    EXPECT_EQ(shown(s1), c.s1);
    play(4.0f);
    EXPECT_EQ(shown(s2), c.s2);
    EXPECT_EQ(shown(s3), c.s3);
    play(3.5f);
    EXPECT_TRUE(shown(next));
    EXPECT_TRUE(shown(coin));
    canvas->destroy();
    frames(1);
  }
}

}  // namespace
}  // namespace bolt::flow
