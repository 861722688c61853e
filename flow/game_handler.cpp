#include "flow/game_handler.h"

#include <limits>

#include "flow/handling.h"
#include "flow/level_setting.h"
#include "flow/progress_keys.h"
#include "flow/scene_refs.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/kits/touch/touch_kit.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/kits/vehicle/vehicle_camera.h"
#include "platform/net/address_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shop/rewarded_video.h"
#include "world/pick_cars.h"

namespace bolt::flow {

namespace {

constexpr int kLevelCount = 40;
constexpr int kHeroCount = 3;
constexpr float kPausedTimeScale = 0.000001f;
constexpr int kCoinsPerCount = 100;
constexpr int kDoubleCoinsPerCount = 200;

/// Which levels show the "stronger hero" notice, by hero.
bool showsHardNotice(int hero, int level) {
  if (hero == 0) return level >= 11 && level <= 39;
  if (hero == 1) return level >= 26 && level <= 39;
  return false;
}

bool hasBombCountdown(int level) { return level == 1 || level == 18 || level == 33; }
bool hasBonusCountdown(int level) { return level == 14 || level == 30; }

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

void showRewardedVideo(Engine& engine, std::string_view kind) {
  shop::RewardedVideo::Reward_Check = std::string(kind);
  Object* ads = engine.find("AdsManager");
  auto* manager = ads ? ads->get<shop::videoAdManager>() : nullptr;
  if (!manager) {
    engine.log().print("GameHandler: no rewarded-video service on \"AdsManager\"");
    return;
  }
  manager->ShowRewardedAd();
}

/// A level reward asked for but never paid (no video was ready) belongs to that level run
/// only; left pending it would be paid by the next video anywhere.
void dropStaleReward(Engine& engine) {
  auto& kind = shop::RewardedVideo::Reward_Check;
  if (kind.empty()) return;
  engine.log().print("GameHandler: pending reward \"{}\" dropped with its level", kind);
  kind.clear();
}

}  // namespace

int GameHandler::storedLevel() {
  const int level = keys::CurrentLevel.get(1);
  return level >= 1 && level <= kLevelCount ? level : 1;
}

int GameHandler::storedHero() {
  const int hero = keys::CurrentItemInPlay.get();
  return hero >= 0 && hero < kHeroCount ? hero : 0;
}

void GameHandler::start() {
  Engine& e = engine();
  // A damaged or edited store must not index past the scene's arrays.
  if (const int raw = keys::CurrentLevel.get(1); raw != storedLevel())
    e.log().print("GameHandler: stored level {} is not 1-{}; playing level 1", raw, kLevelCount);
  if (const int raw = keys::CurrentItemInPlay.get(); raw != storedHero())
    e.log().print("GameHandler: stored hero {} is not 0-{}; playing hero 0", raw, kHeroCount - 1);
  const int level = storedLevel();
  const int hero = storedHero();
  paid_ = false;
  dropStaleReward(e);
  // The level's own level_setting publishes the target when its content starts; until then
  // nothing completes.
  level_setting::enemies_count = std::numeric_limits<int>::max();

  setShown(RPG_camera, false);
  setShown(TouchCanvas, false);
  setShown(Pause_Btn, false);
  for (ObjectRef model : Players) setShown(model, false);

  Kill_Check = false;
  Robot_Death = false;
  setLabel(Score, std::to_string(keys::Score.get()));

  setShown(MF_Canvas, false);
  setShown(InstructionPanel, true);
  setShown(MobileInput, false);

  Player = element(Players, hero, "Players");
  setShown(Player, true);
  Player_Anim = animatorOf(Player);

  setShown(element(Levels, level - 1, "Levels"), true);
  Scense = element(CutScene, level - 1, "CutScene");
  setShown(Scense, true);
  Profile = element(player_profile, hero, "player_profile");

  NOK = 0;
  PlayerDead = false;
  condition_checker = false;

  if (auto* music = M_C.get()) music->Stop();
  if (auto* music = M_f.get()) music->Stop();
  setShown(After_mc, false);

  if (Object* pad = touch_pad.get())
    if (auto* trackPad = pad->get<kits::touch::TouchPad>()) trackPad->smoothing = Handling::touchsmooth;

  setShown(Mc_P, false);
  setShown(Profile, true);
  if (auto* voice = Death_voice.get()) voice->Stop();
  setLabel(Ambulanscounter, "");

  setShown(canvas, false);
  setShown(Player_health_restore, false);
  setShown(SkipCut, false);
  setShown(Bomb_Time, false);

  setShown(REC_Text, showsHardNotice(hero, level));

  startSequence(introSkipButton());
  startSequence(introEnd());
}

Sequence GameHandler::introSkipButton() {
  co_await wait(3.0f);
  setShown(SkipCut, true);
}

Sequence GameHandler::introEnd() {
  co_await wait(10.0f);
  setShown(TouchCanvas, true);
  setShown(Pause_Btn, true);
  setShown(Cut_Scene_Camera, false);
  setShown(Scense, false);
  setShown(RPG_camera, true);
  setShown(SkipCut, false);
}

void GameHandler::SkipCutScene() {
  hideQuestionBoxes();
  setShown(SkipCut, false);
  setShown(Cut_Scene_Camera, false);
  setShown(Scense, false);
  setShown(RPG_camera, true);
  setShown(TouchCanvas, true);
}

void GameHandler::Continue() {
  setShown(InstructionPanel, false);
  setShown(MobileInput, true);
  const int level = storedLevel();
  if (hasBombCountdown(level)) setShown(Bomb_Time, true);
  if (hasBonusCountdown(level)) setShown(Bonus_Time, true);
}

void GameHandler::lateUpdate() {
  setLabel(Score, std::to_string(keys::Score.get()));

  // Reached or passed: two counts in one frame must not step over the target.
  if (NOK >= level_setting::enemies_count && !condition_checker) {
    MissionComplete();
    condition_checker = true;
  }

  if (Kill_Check) {
    setShown(Death_icon, true);
    if (auto* voice = Death_voice.get()) voice->Play();
    startSequence(hideKillIndicator());
    Kill_Check = false;
  }

  if (Robot_Death) handleHeroDown();
}

Sequence GameHandler::hideKillIndicator() {
  co_await wait(1.5f);
  setShown(Death_icon, false);
}

void GameHandler::handleHeroDown() {
  Engine& e = engine();
  setShown(RPG_camera, true);
  setShown(Crossbtn, true);
  setShown(Main_Canves, false);
  setShown(MinMap, false);
  setShown(VehicleCanvas, false);
  for (ObjectRef camera : VehicleCameras) setShown(camera, false);
  setShown(Player_health_restore, true);
  e.time().timeScale = 0.0f;
  Robot_Death = false;

  // Fallen at the wheel: the car and its camera go; the revive puts the hero back on foot.
  if (Object* vehicleCamera = e.findWithTag("VehicleCamera")) {
    for (ObjectRef button : CarsBtns) setShown(button, false);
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
  const int level = storedLevel();

  keys::Score.add(NOK * kCoinsPerCount);
  setLabel(CompleteScore, std::to_string(NOK * kCoinsPerCount));
  if (auto* music = M_C.get()) music->Play();

  if (Object* hero = Player.get())
    if (auto* sheet = kits::combat::combatantOf(*hero))
      if (const int stars = starsFor(sheet->currentHealth()); stars > 0) {
        keys::Stars(level).set(stars);
        starsnumber = stars;
      }

  if (auto* animator = Player_Anim.get()) animator->Play("1HandSmallWeaponVictory");
  setShown(Mc_P, true);
  startSequence(victory());
}

Sequence GameHandler::victory() {
  keys::Level(storedLevel()).set(1);
  co_await wait(0.5f);
  setShown(After_mc, false);
  setShown(MCText, true);
  co_await wait(2.0f);
  if (auto* music = M_C.get()) music->Stop();
  setShown(Main_Canves, true);
  setShown(VehicleCanvas, false);
  setShown(MinMap, false);
  setShown(MC_Canvas, true);
  setShown(Mc_P, true);
}

void GameHandler::DoubleCoins() { showRewardedVideo(engine(), "Double_The_Coins"); }

void GameHandler::RealDoubleCoins() {
  setShown(MC_Canvas, true);
  keys::Score.add(NOK * kDoubleCoinsPerCount);
  setLabel(CompleteScore, std::to_string(NOK * kDoubleCoinsPerCount));
  if (auto* button = DoubleCoin_Btn.get()) button->setInteractable(false);
}

void GameHandler::HWatchVideo() { showRewardedVideo(engine(), "Revive_Player"); }

namespace {

/// The vehicle revive applies only while all four car slots are taken and one of them holds
/// its own car number.
bool fellInVehicle() {
  using namespace world;
  const bool allSlotsTaken = PickYellowCars::player_number != 0 && Pick_Car_Yellow::player_number != 0 &&
                             Pick_Car_Blue::player_number != 0 && Pick_Car_4th::player_number != 0;
  return allSlotsTaken;
}

bool vehicleReviveApplies() {
  using namespace world;
  return PickYellowCars::vehicleNumber == 1 || Pick_Car_Yellow::vehicleNumber == 3 ||
         Pick_Car_Blue::vehicleNumber == 2 || Pick_Car_4th::vehicleNumber == 4;
}

}  // namespace

void GameHandler::RealHWatchVideo() {
  Engine& e = engine();
  pointMiniMapAt(MiniMap, Player);
  if (fellInVehicle()) {
    if (!vehicleReviveApplies()) return;
    for (ObjectRef button : CarsBtns) setShown(button, false);
    setShown(RPG_camera, true);
    if (Object* hero = Player.get()) {
      if (Object* car = e.findWithTag("Player")) {
        hero->setPosition(car->position());
        car->destroy();
      }
      if (Object* facing = element(Robot_Position, 0, "Robot_Position").get()) hero->setRotation(facing->rotation());
    }
    setShown(Player, true);
    setShown(Crossbtn, false);
    setShown(Main_Canves, true);
    setShown(MF_Canvas, false);
    setShown(Player_health_restore, false);
    setShown(MFText, false);
    setShown(MinMap, true);
    pointMiniMapAt(MiniMap, Player);
    e.time().timeScale = 1.0f;
    return;
  }

  for (ObjectRef button : CarsBtns) setShown(button, false);
  setShown(carmodel, true);
  setShown(Player, true);
  setShown(RPG_camera, true);
  Object* tagged = e.findWithTag("Player");
  if (Object* hero = Player.get(); hero && tagged) hero->setPosition(tagged->position());
  setShown(Crossbtn, false);
  setShown(Main_Canves, true);
  setShown(MF_Canvas, false);
  setShown(Player_health_restore, false);
  if (tagged)
    if (auto* sheet = kits::combat::combatantOf(*tagged)) sheet->setCurrentHealth(100);
  setShown(MFText, false);
  setShown(MinMap, true);
  setShown(VehicleCanvas, false);
  e.time().timeScale = 1.0f;
  condition_checker = false;
}

void GameHandler::CroosHealth() {
  if (auto* music = M_f.get()) music->Play();
  setShown(Player, false);
  setShown(Main_Canves, true);
  setShown(MF_Canvas, true);
  setShown(Player_health_restore, false);
  setShown(Crossbtn, false);
  engine().time().timeScale = 1.0f;
}

void GameHandler::Pause() {
  setShown(Pause_panel, true);
  engine().time().timeScale = kPausedTimeScale;
}

void GameHandler::Resume() {
  setShown(Pause_panel, false);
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
      .staticField("NOK", &GameHandler::NOK)
      .staticField("Kill_Check", &GameHandler::Kill_Check)
      .staticField("PlayerDead", &GameHandler::PlayerDead)
      .staticField("Robot_Death", &GameHandler::Robot_Death)
      .staticField("condition_checker", &GameHandler::condition_checker)
      .staticField("starsnumber", &GameHandler::starsnumber)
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
      .staticOp("storedLevel", &GameHandler::storedLevel)
      .staticOp("storedHero", &GameHandler::storedHero);
}

}  // namespace bolt::flow
