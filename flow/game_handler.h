#pragma once
// GameHandler: the level controller of the gameplay scene, from level start to the result.
#include <string>
#include <vector>

#include "base/level_counters.h"
#include "platform/core/component.h"

namespace bolt::ui {
class Text;
class Button;
}  // namespace bolt::ui
namespace bolt::audio {
class AudioSource;
}
namespace bolt::anim {
class Animator;
}

namespace bolt::flow {

/// Runs one level of "Main_Scene" on the object named "GameHandler": activates the stored
/// hero and level, plays the intro, watches the level counters each frame (completion, kills,
/// the hero's fall) and owns the in-level buttons. The level counters it registers live in the
/// game's shared base (base::LevelCounters), reset when the scene starts (except `starsnumber`).
class GameHandler : public Component {
 public:
  // Scene references, in the scene's order.
  std::vector<ObjectRef> Players;
  std::vector<ObjectRef> player_profile;
  std::vector<ObjectRef> Levels;
  ObjectRef Profile;
  ObjectRef Player;
  ObjectRef MC_Canvas;
  ObjectRef MF_Canvas;
  CompRef<ui::Text> CompleteScore;
  CompRef<ui::Text> CompleteScore1;
  CompRef<ui::Text> Score;
  ObjectRef Pause_panel;
  ObjectRef InstructionPanel;
  ObjectRef MobileInput;
  CompRef<anim::Animator> Victory_anim;
  CompRef<audio::AudioSource> M_C;
  CompRef<audio::AudioSource> M_f;
  ObjectRef touch_pad;
  ObjectRef After_mc;
  ObjectRef After_mc2, After_mc3, After_mc4;
  ObjectRef Mc_P;
  ObjectRef Death_icon;
  CompRef<audio::AudioSource> Death_voice;
  CompRef<ui::Text> Ambulanscounter;
  ObjectRef canvas;
  ObjectRef AMB_Image, Bus_Iamage;
  ObjectRef MCText;
  ObjectRef MFText;
  ObjectRef Main_Canves;
  ObjectRef Player_health_restore;
  ObjectRef Crossbtn;
  ObjectRef Bonus_Mision;
  std::vector<ObjectRef> CutScene;
  ObjectRef Scense;
  ObjectRef TouchCanvas;
  ObjectRef RPG_camera;
  ObjectRef Cut_Scene_Camera;
  ObjectRef SkipCut;
  ObjectRef MinMap;
  ObjectRef VehicleCanvas;
  std::vector<ObjectRef> VehicleCameras;
  ObjectRef Robot_Function, btn1, btn2, btn3, drone, function;
  ObjectRef MiniMap;
  std::vector<ObjectRef> Robot_Position;
  CompRef<anim::Animator> Player_Anim;
  ObjectRef Bomb_Time;
  std::vector<ObjectRef> CarsBtns;
  ObjectRef carmodel;
  ObjectRef REC_Text;
  ObjectRef Bonus_Time;
  CompRef<ui::Button> DoubleCoin_Btn;
  ObjectRef Pause_Btn;

  /// The page `Rate` and `More_Games` open (scene data).
  std::string storeAddress = "https://play.example.com/store/apps/dev?id=boltcity";

  void start() override;
  void lateUpdate() override;
  void onEnable() override;
  void onDisable() override;

  // Buttons.
  void Continue();
  /// The pause panel up and the game held (over the revive offer: frozen, the offer hidden
  /// until the resume).
  void Pause();
  /// The pause panel down and the game running again, or back at the frozen revive offer it
  /// paused over.
  void Resume();
  void Restart();
  void Home();
  void Next();
  void Rate();
  void More_Games();
  void Camera_Change();
  void DoubleCoins();
  void HWatchVideo();
  void CroosHealth();
  void SkipCutScene();

  // Called by other rules.
  /// Pays the level, rates it and starts the victory sequence; pays once per level run.
  void MissionComplete();
  /// The double-coins video was watched.
  void RealDoubleCoins();
  /// The revive video was watched: the hero comes back (in its body after a car).
  void RealHWatchVideo();

  static void reflect();

 private:
  Sequence introSkipButton();
  Sequence introEnd();
  Sequence hideKillIndicator();
  Sequence victory();
  void handleHeroDown();
  /// A level reward asked for but never paid (no video was ready) belongs to that level run
  /// only; left pending it would be paid by the next video anywhere.
  void dropStaleReward();
  /// The window lost or regained the focus.
  void windowFocusChanged(bool focused);
  bool levelOver() const;
  bool paid_ = false;  // this run's MissionComplete has paid coins and stars
  bool offerUnderPause_ = false;  // the pause panel came up over the revive offer
  uint64_t focusListener_ = 0;    // 0: not listening
};

}  // namespace bolt::flow
