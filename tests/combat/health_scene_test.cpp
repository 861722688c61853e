// The health set pieces on the real gameplay scene: the status panel over the controls, a
// level 8 car blown up through its own button, and the harbour's water on level 11.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/level_counters.h"
#include "bench/flow/headless_game.h"
#include "combat/car_health_dec.h"
#include "combat/health_bar.h"
#include "combat/status.h"
#include "platform/core/object.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace bolt::test {
namespace {

// Loads the whole game without a screen, passes the briefing and then acts on the scene by
// hierarchy path: at finds objects, click presses buttons through the UI system and play moves
// time on. start has to come first in each test, because the other helpers work on the game it
// creates. Results are read from the scene, the recorded drawing and the static LevelCounters.
class HealthScene : public ::testing::Test {
 protected:
  // A further call replaces the running game, so pointers taken from the earlier one must not be
  // used after it; the panel test looks everything up again for each hero.
  void start(int level, int hero) {
    game = std::make_unique<bench::HeadlessGame>(level, hero);
    ASSERT_TRUE(game->load("Main_Scene"));
    // Past the fly-over and into play, as a player who reads the briefing and goes on.
    play(14);
    click("/InstructionPanel/Box/Continue");
    play(1);
  }
  void play(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a quotient that lands just under a whole
    // number does not lose a frame.
    for (int i = 0; i < static_cast<int>(seconds / bench::HeadlessGame::kFrame + 0.5f); ++i)
      game->engine.frame(bench::HeadlessGame::kFrame);
  }
  Object* at(std::string_view path) { return game->engine.findPath(path); }
  // Insists that the button exists and is visible through all its parents, so a click here stands
  // for one the player could make.
  void click(std::string_view path) {
    Object* o = at(path);
    ASSERT_NE(o, nullptr) << path;
    auto* button = o->get<ui::Button>();
    ASSERT_TRUE(button && o->activeInHierarchy()) << path;
    game->engine.service<ui::UiSystem>()->click(*button);
  }
  Object& hero() { return *game->engine.findWithTag("Player"); }
  bool drewText(std::string_view text) {
    auto* renderer = dynamic_cast<render::NullRenderer*>(game->engine.service<render::Renderer>());
    const auto& drawn = renderer->recorder().commands();
    return std::any_of(drawn.begin(), drawn.end(), [&](const render::DrawCommand& c) { return c.text == text; });
  }

  std::unique_ptr<bench::HeadlessGame> game;
};

TEST_F(HealthScene, ThePanelShowsTheHerosHealthInPlay) {
  for (int h : {0, 1, 2}) {
    SCOPED_TRACE("hero " + std::to_string(h));
    start(8, h);
    Object* panel = at("/MobileInput/StatusPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy());
    auto* bar = panel->get<combat::HealthBarC>();
    ASSERT_TRUE(bar && bar->player.get() == &hero()) << "the hero in play";
    auto* sheet = hero().get<combat::StatusC>();
    // Half the maximum differs from a full bar, so the text has to follow the value written here.
    sheet->health = sheet->totalMaxHealth / 2;
    play(0.1f);
    EXPECT_TRUE(drewText(std::to_string(sheet->health) + "/" + std::to_string(sheet->totalMaxHealth)));
  }
}

TEST_F(HealthScene, ALevelEightCarBlowsUpThroughItsOwnButtonAndCountsOnce) {
  start(8, 0);
  Object* car = at("/Levels/Level8/Cars/BlastCar1");
  ASSERT_NE(car, nullptr);
  const std::string button = "/Levels/Level8/Cars/BlastCar1/BlastCanvas/Blastbutton";
  EXPECT_FALSE(at(button)->activeSelf());
  hero().setPosition(car->position() + Vec3(-2.3f, 0.1f, 0));
  play(0.5f);
  ASSERT_TRUE(at(button)->activeSelf()) << "offered beside the car";
  click(button);
  EXPECT_FALSE(at("/Levels/Level8/Cars/BlastCar1/Intact")->activeSelf());
  EXPECT_TRUE(at("/Levels/Level8/Cars/BlastCar1/Wreck")->activeSelf());
  EXPECT_FALSE(at(button)->activeSelf());
  // The two waits close in on the moment of the count: none after 2.4 seconds, one after 2.6.
  play(2.4f);
  EXPECT_EQ(base::LevelCounters::NOK, 0);
  play(0.2f);
  EXPECT_EQ(base::LevelCounters::NOK, 1);
  EXPECT_EQ(at("/Levels/Level8/Cars/BlastCar1"), nullptr);
}

TEST_F(HealthScene, TheHarbourWaterOnLevelElevenDrownsTheHero) {
  start(11, 2);
  Object* quay = at("/Levels/Level11/Start");
  ASSERT_NE(quay, nullptr);
  // Only x comes from the level's start; the height of -1 and z = 78 are tied to where the scene
  // has its water and must change with it.
  hero().setPosition(Vec3(quay->position().x, -1, 78));
  play(0.5f);
  EXPECT_TRUE(base::LevelCounters::PlayerDead);
  EXPECT_TRUE(at("/Player_health_restore")->activeSelf()) << "the revive offer";
}

}  // namespace
}  // namespace bolt::test
