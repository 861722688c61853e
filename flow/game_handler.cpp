#include "flow/game_handler.h"

#include <limits>

#include "base/car_slots.h"
#include "base/entries.h"
#include "base/level_counters.h"
#include "base/level_rules.h"
#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "base/shop_requests.h"
#include "flow/handling.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/kits/touch/touch_kit.h"
#include "platform/kits/vehicle/vehicle_camera.h"
#include "platform/net/address_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace bolt::flow {

using base::LevelCounters;

namespace {

constexpr float kPausedTimeScale = 0.000001f;
constexpr int kCoinsPerCount = 100;
constexpr int kDoubleCoinsPerCount = 200;

/// The question-and-answer boxes register their hide flags themselves; until they exist in the
/// build there is nothing to hide.
void hideQuestionBoxes() {
  for (const char* box : {"Dialogue_Box", "Dialogue_Box_1"})
    if (const ComponentType* type = Registry::get().find(box))
      if (const FieldDesc* flag = type->findStaticField("Check_Box"))
        *static_cast<bool*>(flag->address(nullptr)) = true;
}

/// Stars for the hero's remaining health out of 100; 0 when the health is negative (no stars
/// are written then).
int starsFor(int health) {
  if (health > 89) return 3;
  if (health > 44) return 2;
  if (health >= 0) return 1;
  return 0;
}

/// A level reward asked for but never paid (no video was ready) belongs to that level run
/// only; left pending it would be paid by the next video anywhere.
void dropStaleReward(Engine& engine) {
  auto& kind = base::RewardedVideoShared::Reward_Check;
  if (kind.empty()) return;
  engine.log().print("GameHandler: pending reward \"{}\" dropped with its level", kind);
  kind.clear();
}

}  // namespace

void GameHandler::start() {
  Engine& e = engine();
  // A damaged or edited store must not index past the scene's arrays.
  base::reportStoredChoice(e.log());
  const int level = base::storedLevel();
  paid_ = false;
  dropStaleReward(e);
  // The level's own level_setting publishes the target when its content starts; until then
  // nothing completes.
  LevelCounters::enemies_count = std::numeric_limits<int>::max();

  base::setShown(RPG_camera, false);
  base::setShown(TouchCanvas, false);
  base::setShown(Pause_Btn, false);
  for (ObjectRef model : Players) base::setShown(model, false);

  LevelCounters::Kill_Check = false;
  LevelCounters::Robot_Death = false;
  base::setLabel(Score, std::to_string(base::keys::Score.get()));

  base::setShown(MF_Canvas, false);
  base::setShown(InstructionPanel, true);
  base::setShown(MobileInput, false);

  Player = base::heroEntry(*this, Players, "Players");
  base::setShown(Player, true);
  Player_Anim = base::animatorOf(Player);

  base::setShown(base::levelEntry(*this, Levels, "Levels"), true);
  Scense = base::levelEntry(*this, CutScene, "CutScene");
  base::setShown(Scense, true);
  Profile = base::heroEntry(*this, player_profile, "player_profile");

  LevelCounters::NOK = 0;
  LevelCounters::PlayerDead = false;
  LevelCounters::condition_checker = false;

  if (auto* music = M_C.get()) music->Stop();
  if (auto* music = M_f.get()) music->Stop();
  base::setShown(After_mc, false);

  if (Object* pad = touch_pad.get())
    if (auto* trackPad = pad->get<kits::touch::TouchPad>()) trackPad->smoothing = Handling::touchsmooth;

  base::setShown(Mc_P, false);
  base::setShown(Profile, true);
  if (auto* voice = Death_voice.get()) voice->Stop();
  base::setLabel(Ambulanscounter, "");

  base::setShown(canvas, false);
  base::setShown(Player_health_restore, false);
  base::setShown(SkipCut, false);
  base::setShown(Bomb_Time, false);

  base::setShown(REC_Text, base::showsHardNotice(base::storedHero(), level));

  startSequence(introSkipButton());
  startSequence(introEnd());
}

Sequence GameHandler::introSkipButton() {
  co_await wait(3.0f);
  base::setShown(SkipCut, true);
}

Sequence GameHandler::introEnd() {
  co_await wait(10.0f);
  base::setShown(TouchCanvas, true);
  base::setShown(Pause_Btn, true);
  base::setShown(Cut_Scene_Camera, false);
  base::setShown(Scense, false);
  base::setShown(RPG_camera, true);
  base::setShown(SkipCut, false);
}

void GameHandler::SkipCutScene() {
  hideQuestionBoxes();
  base::setShown(SkipCut, false);
  base::setShown(Cut_Scene_Camera, false);
  base::setShown(Scense, false);
  base::setShown(RPG_camera, true);
  base::setShown(TouchCanvas, true);
}

void GameHandler::Continue() {
  base::setShown(InstructionPanel, false);
  base::setShown(MobileInput, true);
  const int level = base::storedLevel();
  if (base::rules::BombCountdown.holdsOn(level)) base::setShown(Bomb_Time, true);
  if (base::rules::BonusCountdown.holdsOn(level)) base::setShown(Bonus_Time, true);
}

void GameHandler::lateUpdate() {
  base::setLabel(Score, std::to_string(base::keys::Score.get()));

  // Reached or passed: two counts in one frame must not step over the target.
  if (LevelCounters::NOK >= LevelCounters::enemies_count && !LevelCounters::condition_checker) {
    MissionComplete();
    LevelCounters::condition_checker = true;
  }

  if (LevelCounters::Kill_Check) {
    base::setShown(Death_icon, true);
    if (auto* voice = Death_voice.get()) voice->Play();
    startSequence(hideKillIndicator());
    LevelCounters::Kill_Check = false;
  }

  if (LevelCounters::Robot_Death) handleHeroDown();
}

Sequence GameHandler::hideKillIndicator() {
  co_await wait(1.5f);
  base::setShown(Death_icon, false);
}

void GameHandler::handleHeroDown() {
  Engine& e = engine();
  base::setShown(RPG_camera, true);
  base::setShown(Crossbtn, true);
  base::setShown(Main_Canves, false);
  base::setShown(MinMap, false);
  base::setShown(VehicleCanvas, false);
  for (ObjectRef camera : VehicleCameras) base::setShown(camera, false);
  base::setShown(Player_health_restore, true);
  e.time().timeScale = 0.0f;
  LevelCounters::Robot_Death = false;

  // Fallen at the wheel: the car and its camera go; the revive puts the hero back on foot.
  if (Object* vehicleCamera = e.findWithTag("VehicleCamera")) {
    for (ObjectRef button : CarsBtns) base::setShown(button, false);
    vehicleCamera->destroy();
    if (Object* car = e.findWithTag("Player")) car->destroy();
  }
}

void GameHandler::MissionComplete() {
  Engine& e = engine();
  // Coins and stars are paid once per level run, whoever calls first (the per-frame check, a
  // countdown, a delivery).
  if (paid_) {
    e.log().print("GameHandler: mission already complete; not paid again");
    return;
  }
  paid_ = true;
  const int level = base::storedLevel();

  base::keys::Score.add(LevelCounters::NOK * kCoinsPerCount);
  base::setLabel(CompleteScore, std::to_string(LevelCounters::NOK * kCoinsPerCount));
  if (auto* music = M_C.get()) music->Play();

  if (Object* hero = Player.get())
    if (auto* sheet = kits::combat::combatantOf(*hero))
      if (const int stars = starsFor(sheet->currentHealth()); stars > 0) {
        base::keys::Stars(level).set(stars);
        LevelCounters::starsnumber = stars;
      }

  if (auto* animator = Player_Anim.get()) animator->Play("1HandSmallWeaponVictory");
  base::setShown(Mc_P, true);
  startSequence(victory());
}

Sequence GameHandler::victory() {
  base::keys::Level(base::storedLevel()).set(1);
  co_await wait(0.5f);
  base::setShown(After_mc, false);
  base::setShown(MCText, true);
  co_await wait(2.0f);
  if (auto* music = M_C.get()) music->Stop();
  base::setShown(Main_Canves, true);
  base::setShown(VehicleCanvas, false);
  base::setShown(MinMap, false);
  base::setShown(MC_Canvas, true);
  base::setShown(Mc_P, true);
}

void GameHandler::DoubleCoins() { base::askRewardedVideo(engine(), base::kDoubleTheCoins); }

void GameHandler::RealDoubleCoins() {
  base::setShown(MC_Canvas, true);
  base::keys::Score.add(LevelCounters::NOK * kDoubleCoinsPerCount);
  base::setLabel(CompleteScore, std::to_string(LevelCounters::NOK * kDoubleCoinsPerCount));
  if (auto* button = DoubleCoin_Btn.get()) button->setInteractable(false);
}

void GameHandler::HWatchVideo() { base::askRewardedVideo(engine(), base::kRevivePlayer); }

void GameHandler::RealHWatchVideo() {
  Engine& e = engine();
  base::pointMiniMapAt(MiniMap, Player);
  // The vehicle revive applies only while all four car slots are taken and one of them holds
  // its own car number.
  if (base::allCarSlotsTaken()) {
    if (!base::carSlotHoldsOwnCar()) return;
    for (ObjectRef button : CarsBtns) base::setShown(button, false);
    base::setShown(RPG_camera, true);
    if (Object* hero = Player.get()) {
      if (Object* car = e.findWithTag("Player")) {
        hero->setPosition(car->position());
        car->destroy();
      }
      if (Object* facing = base::element(*this, Robot_Position, 0, "Robot_Position").get()) hero->setRotation(facing->rotation());
    }
    base::setShown(Player, true);
    base::setShown(Crossbtn, false);
    base::setShown(Main_Canves, true);
    base::setShown(MF_Canvas, false);
    base::setShown(Player_health_restore, false);
    base::setShown(MFText, false);
    base::setShown(MinMap, true);
    base::pointMiniMapAt(MiniMap, Player);
    e.time().timeScale = 1.0f;
    return;
  }

  for (ObjectRef button : CarsBtns) base::setShown(button, false);
  base::setShown(carmodel, true);
  base::setShown(Player, true);
  base::setShown(RPG_camera, true);
  Object* tagged = e.findWithTag("Player");
  if (Object* hero = Player.get(); hero && tagged) hero->setPosition(tagged->position());
  base::setShown(Crossbtn, false);
  base::setShown(Main_Canves, true);
  base::setShown(MF_Canvas, false);
  base::setShown(Player_health_restore, false);
  if (tagged)
    if (auto* sheet = kits::combat::combatantOf(*tagged)) sheet->setCurrentHealth(100);
  base::setShown(MFText, false);
  base::setShown(MinMap, true);
  base::setShown(VehicleCanvas, false);
  e.time().timeScale = 1.0f;
  LevelCounters::condition_checker = false;
}

void GameHandler::CroosHealth() {
  if (auto* music = M_f.get()) music->Play();
  base::setShown(Player, false);
  base::setShown(Main_Canves, true);
  base::setShown(MF_Canvas, true);
  base::setShown(Player_health_restore, false);
  base::setShown(Crossbtn, false);
  engine().time().timeScale = 1.0f;
}

void GameHandler::Pause() {
  base::setShown(Pause_panel, true);
  engine().time().timeScale = kPausedTimeScale;
}

void GameHandler::Resume() {
  base::setShown(Pause_panel, false);
  engine().time().timeScale = 1.0f;
}

void GameHandler::Restart() {
  engine().scenes().load("Main_Scene");
  engine().time().timeScale = 1.0f;
}

void GameHandler::Home() {
  engine().time().timeScale = 1.0f;
  engine().scenes().load("MainMenuLoading");
}

void GameHandler::Next() { engine().scenes().load("LevelManager"); }

void GameHandler::Rate() {
  net::addressOpener().open(storeAddress);
  engine().scenes().load("MainMenuLoading");
}

void GameHandler::More_Games() { net::addressOpener().open(storeAddress); }

void GameHandler::Camera_Change() {
  if (Object* camera = engine().findWithTag("VehicleCamera"))
    if (auto* follow = camera->get<kits::vehicle::VehicleCamera>()) follow->nextView();
}

void GameHandler::onDisable() {
  // Leaving the level (a scene load, or the controller switched off) must not leave the game
  // frozen or paused, or a level reward pending, for whatever runs next.
  engine().time().timeScale = 1.0f;
  dropStaleReward(engine());
}

void GameHandler::reflect() {
  Registry::get()
      .type<GameHandler>("GameHandler")
      .staticField("NOK", &LevelCounters::NOK)
      .staticField("Kill_Check", &LevelCounters::Kill_Check)
      .staticField("PlayerDead", &LevelCounters::PlayerDead)
      .staticField("Robot_Death", &LevelCounters::Robot_Death)
      .staticField("condition_checker", &LevelCounters::condition_checker)
      .staticField("starsnumber", &LevelCounters::starsnumber)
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
