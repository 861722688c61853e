#pragma once
// Handling: the main menu's controller (coins, loading overlay, music switch, panels, links).
#include <string>

#include "platform/core/component.h"

namespace bolt::ui {
class Image;
class Text;
}  // namespace bolt::ui

namespace bolt::flow {

/// Runs the main menu: shows the balance, hides the one-time loading overlay once its bar is
/// full, keeps the music switch's face in step with `vloume`, opens and closes the menu's
/// panels, grants free coins, opens the store pages and starts play through "InappLoading".
class Handling : public Component {
 public:
  CompRef<ui::Text> Score;
  ObjectRef RateUsPanel;
  ObjectRef RateExitPanel;
  ObjectRef ExitPanel;
  /// Music on; read from the store at every menu start, carried by the music object between.
  static inline bool vloume = true;
  ObjectRef VolumeOn;
  ObjectRef VolumeOff;
  ObjectRef BackgroundImage;
  CompRef<ui::Image> LoadingImage;
  /// The loading overlay is still to be shown in this run of the app.
  static inline bool NeedBar = true;
  ObjectRef CPPanel;
  ObjectRef LoadImage_OFF;
  CompRef<ui::Text> loading_text;
  /// The smoothing the level controller gives the camera track pad.
  static inline float touchsmooth = 0.1f;
  ObjectRef langbtn;
  ObjectRef Reward_Panel;
  int WC = 500;
  /// The game's own page in the app store (`rate_yes`).
  std::string GamePageAddress;
  /// The developer's listing in the app store (`moreapps`).
  std::string DeveloperPageAddress;

  void start() override;
  void lateUpdate() override;

  void play();
  void rate();
  void rate_exit();
  void moreapps();
  void rate_yes();
  void rate_no();
  void exit();
  void rate_no_exit();
  void exit_yes();
  void exit_no();
  void VolumeHandler();
  void CP_Pannel_Hide();
  void languagebutton();
  void Language_panel_off();
  void Rewarded_Function();
  void Get_Five_Coins();

  static void reflect();

 private:
  void hideOverlay();
  void showVolumeFace();
};

}  // namespace bolt::flow
