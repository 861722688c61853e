#include "platform/kits/combat/window_manager.h"
#include "tests/kits/kit_fixture.h"

namespace bolt::kits::combat::test {
namespace {

TEST_F(KitTest, WindowManagerOpensOneWindowAtATimeAndClosesAll) {
  Object* hero = make("Hero", {0, 0, 0}, "Player");
  Object* inventory = make("Inventory", {0, 0, 0});
  Object* skills = make("Skills", {0, 0, 0});
  auto* wm = add<WindowManager>(hero, [&](WindowManager& w) { w.windows = {inventory->ref(), skills->ref()}; });
  frames(1);
  EXPECT_EQ(wm->openCount(), 0) << "windows start closed";

  EXPECT_TRUE(wm->open("Inventory"));
  EXPECT_TRUE(wm->isOpen("Inventory"));
  EXPECT_TRUE(wm->open("Skills"));
  EXPECT_FALSE(wm->isOpen("Inventory")) << "exclusive";
  EXPECT_FALSE(wm->toggle("Skills"));
  EXPECT_EQ(wm->openCount(), 0);

  wm->exclusive = false;
  wm->open("Inventory");
  wm->open("Skills");
  EXPECT_EQ(wm->openCount(), 2);
  // The hero's defeat closes them by name of the operation, as the status sheet calls it.
  EXPECT_EQ(hero->sendMessage("closeAll"), 1);
  EXPECT_EQ(wm->openCount(), 0);

  EXPECT_FALSE(wm->open("Map"));
  EXPECT_FALSE(wm->isOpen("Map"));
}

// The freezes and the hero in play belong to the level; the event counters and the hero's
// index are kept for the run, so a dialogue's progress survives the next level's start.
TEST_F(KitTest, ALevelStartClearsTheFreezesAndTheHeroButKeepsTheEventCounters) {
  GlobalConditions::freezeAll = GlobalConditions::freezePlayer = true;
  GlobalConditions::freezeCam = GlobalConditions::interacting = true;
  GlobalConditions::mainPlayer = make("Hero", {0, 0, 0}, "Player")->ref();
  GlobalConditions::eventVar.assign(3, 9);
  GlobalConditions::playerId = 4;
  EXPECT_TRUE(GlobalConditions::playerFrozen());

  Registry::get().resetLevelFields();
  EXPECT_FALSE(GlobalConditions::freezeAll || GlobalConditions::freezePlayer || GlobalConditions::freezeCam ||
               GlobalConditions::interacting);
  EXPECT_TRUE(GlobalConditions::mainPlayer.isNull());
  EXPECT_EQ(GlobalConditions::eventVar, std::vector<int>(3, 9));
  EXPECT_EQ(GlobalConditions::playerId, 4);

  Registry::get().resetAllClassFields();
  EXPECT_EQ(GlobalConditions::eventVar, std::vector<int>(GlobalConditions::kEventVarCount, 0));
  EXPECT_EQ(GlobalConditions::playerId, 0);
}

}  // namespace
}  // namespace bolt::kits::combat::test
