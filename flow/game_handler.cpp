// GameHandler: its registration, and what it does when the level ends.
#include "flow/game_handler.h"

#include <utility>

#include "base/entries.h"
#include "base/level_counters.h"
#include "base/shop_requests.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace bolt::flow {

using base::LevelCounters;

// Called from both ends of a level run: `start` clears what was pending before the level,
// `onDisable` what the level itself leaves behind. It forgets the request without paying anything.
void GameHandler::dropStaleReward() {
  // A reference, so the `clear` below empties the shared request itself and not a local copy.
  auto& kind = base::RewardedVideoShared::Reward_Check;
  if (kind.empty()) return;
  // Must stay ahead of the `clear`, as it prints the kind through the same reference.
  engine().log().print("GameHandler: pending reward \"{}\" dropped with its level", kind);
  kind.clear();
}

// Pairs with `onDisable`: each enable adds one listener and keeps its id, and the disable needs
// that id to take it off again. Overwriting the id while a listener is still registered would
// leave no way to remove that one.
void GameHandler::onEnable() {
  // By handle: a controller removed without being disabled (engine teardown) hears nothing.
  focusListener_ = engine().addFocusListener([self = handle()](bool focused) {
    // The handle is resolved at each call, so the cast is reached only while this controller
    // exists; the handle was taken from a GameHandler, which makes the downcast valid.
    // `windowFocusChanged` pauses on a loss of focus, unless a result or the pause panel is up,
    // and does nothing when the focus returns.
    if (auto* handler = static_cast<GameHandler*>(self.get())) handler->windowFocusChanged(focused);
  });
}

// Undoes what the controller does outside its own object: the listener, the global time scale and
// the shared reward request. The scale can be 0.000001 after `Pause` or 0 after the hero's fall,
// and `Next` loads its scene without touching it, so this is where it returns to 1.
void GameHandler::onDisable() {
  // The exchange hands over the old id and leaves 0, the value for not listening, so a stale id is
  // not used twice.
  engine().removeFocusListener(std::exchange(focusListener_, 0));
  // Leaving the level (a scene load, or the controller switched off) must not leave the game
  // frozen or paused, or a level reward pending, for whatever runs next.
  engine().time().timeScale = 1.0f;
  // A late payment would also be miscounted: `RealDoubleCoins` pays 200 for each `NOK` at the
  // moment it runs, so 3 counted here and 5 in a later level would pay 1000 instead of 600.
  dropStaleReward();
}

// Publishes fields and operations by name. The lifetime of a static field matters: `start` resets
// the Level ones through `resetLevelFields`, while `starsnumber` lasts for the run. Were
// `condition_checker` kept, a finished level would stop the next one from completing in
// `lateUpdate`; were `NOK` kept, old kills would count towards the new target. State that is not
// registered here, such as `paid_` and `enemies_count`, gets no such reset, so `start` sets it by
// hand.
void GameHandler::reflect() {
  // The counters are registered under this type's name although they are stored in
  // `LevelCounters`. The strings are lookup keys, so renaming one breaks whatever finds the member
  // by that text, even though the code still compiles.
  Registry::get()
      .type<GameHandler>("GameHandler")
      .staticField("NOK", &LevelCounters::NOK, Lifetime::Level)
      .staticField("Kill_Check", &LevelCounters::Kill_Check, Lifetime::Level)
      .staticField("PlayerDead", &LevelCounters::PlayerDead, Lifetime::Level)
      .staticField("Robot_Death", &LevelCounters::Robot_Death, Lifetime::Level)
      .staticField("condition_checker", &LevelCounters::condition_checker, Lifetime::Level)
      .staticField("starsnumber", &LevelCounters::starsnumber, Lifetime::Run)
      .field("Players", &GameHandler::Players)
      .field("player_profile", &GameHandler::player_profile)
      .field("Levels", &GameHandler::Levels)
      .field("Profile", &GameHandler::Profile)
      .field("Player", &GameHandler::Player)
      .field("MC_Canvas", &GameHandler::MC_Canvas)
      .field("MF_Canvas", &GameHandler::MF_Canvas)
      .field("CompleteScore", &GameHandler::CompleteScore)
      .field("CompleteScore1", &GameHandler::CompleteScore1)
      .field("Score", &GameHandler::Score)
      .field("Pause_panel", &GameHandler::Pause_panel)
      .field("InstructionPanel", &GameHandler::InstructionPanel)
      .field("MobileInput", &GameHandler::MobileInput)
      .field("Victory_anim", &GameHandler::Victory_anim)
      .field("M_C", &GameHandler::M_C)
      .field("M_f", &GameHandler::M_f)
      .field("touch_pad", &GameHandler::touch_pad)
      .field("After_mc", &GameHandler::After_mc)
      .field("After_mc2", &GameHandler::After_mc2)
      .field("After_mc3", &GameHandler::After_mc3)
      .field("After_mc4", &GameHandler::After_mc4)
      .field("Mc_P", &GameHandler::Mc_P)
      .field("Death_icon", &GameHandler::Death_icon)
      .field("Death_voice", &GameHandler::Death_voice)
      .field("Ambulanscounter", &GameHandler::Ambulanscounter)
      .field("canvas", &GameHandler::canvas)
      .field("AMB_Image", &GameHandler::AMB_Image)
      .field("Bus_Iamage", &GameHandler::Bus_Iamage)
      .field("MCText", &GameHandler::MCText)
      .field("MFText", &GameHandler::MFText)
      .field("Main_Canves", &GameHandler::Main_Canves)
      .field("Player_health_restore", &GameHandler::Player_health_restore)
      .field("Crossbtn", &GameHandler::Crossbtn)
      .field("Bonus_Mision", &GameHandler::Bonus_Mision)
      .field("CutScene", &GameHandler::CutScene)
      .field("Scense", &GameHandler::Scense)
      .field("TouchCanvas", &GameHandler::TouchCanvas)
      .field("RPG_camera", &GameHandler::RPG_camera)
      .field("Cut_Scene_Camera", &GameHandler::Cut_Scene_Camera)
      .field("SkipCut", &GameHandler::SkipCut)
      .field("MinMap", &GameHandler::MinMap)
      .field("VehicleCanvas", &GameHandler::VehicleCanvas)
      .field("VehicleCameras", &GameHandler::VehicleCameras)
      .field("Robot_Function", &GameHandler::Robot_Function)
      .field("btn1", &GameHandler::btn1)
      .field("btn2", &GameHandler::btn2)
      .field("btn3", &GameHandler::btn3)
      .field("drone", &GameHandler::drone)
      .field("function", &GameHandler::function)
      .field("MiniMap", &GameHandler::MiniMap)
      .field("Robot_Position", &GameHandler::Robot_Position)
      .field("Player_Anim", &GameHandler::Player_Anim)
      .field("Bomb_Time", &GameHandler::Bomb_Time)
      .field("CarsBtns", &GameHandler::CarsBtns)
      .field("carmodel", &GameHandler::carmodel)
      .field("REC_Text", &GameHandler::REC_Text)
      .field("Bonus_Time", &GameHandler::Bonus_Time)
      .field("DoubleCoin_Btn", &GameHandler::DoubleCoin_Btn)
      .field("Pause_Btn", &GameHandler::Pause_Btn)
      .field("storeAddress", &GameHandler::storeAddress)
      .op("Continue", &GameHandler::Continue)
      .op("Pause", &GameHandler::Pause)
      .op("Resume", &GameHandler::Resume)
      .op("Restart", &GameHandler::Restart)
      .op("Home", &GameHandler::Home)
      .op("Next", &GameHandler::Next)
      .op("Rate", &GameHandler::Rate)
      .op("More_Games", &GameHandler::More_Games)
      .op("Camera_Change", &GameHandler::Camera_Change)
      .op("DoubleCoins", &GameHandler::DoubleCoins)
      .op("HWatchVideo", &GameHandler::HWatchVideo)
      .op("CroosHealth", &GameHandler::CroosHealth)
      .op("SkipCutScene", &GameHandler::SkipCutScene)
      .op("MissionComplete", &GameHandler::MissionComplete)
      .op("RealDoubleCoins", &GameHandler::RealDoubleCoins)
      .op("RealHWatchVideo", &GameHandler::RealHWatchVideo)
      .staticOp("storedLevel", &base::storedLevel)
      .staticOp("storedHero", &base::storedHero);
}

}  // namespace bolt::flow
