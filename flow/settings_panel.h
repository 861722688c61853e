#pragma once
// SettingsPanel: the settings panel's controller (volumes, display, mouse, key and pad rebinding).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/player_settings.h"

namespace bolt::input {
struct Bindings;
}

namespace bolt::ui {
class Text;
}

namespace bolt::flow {

/// Applies the player's settings to the engine's services: the group volumes of the audio
/// system and, when there is a window, its fullscreen and windowed size. Start-up calls it
/// once; the panel calls it after every change.
void applyPlayerSettings(Engine& engine, const PlayerSettings& settings);

/// On the root of the panel file both the menu and the level include. Every change is applied
/// at once and written to the player's settings folder (bindings to input.json, the rest to
/// settings.json). A binding row is a child of `Rows` named after what it binds: a button
/// ("Jump") or one end of an axis ("Horizontal+"); its "Key/Label" and "Pad/Label" texts show
/// what is bound, and a row whose button is not bound is hidden. Capturing: after `CaptureKey`
/// or `CapturePad` the `Prompt` covers the panel and the next key (mouse buttons excepted) or
/// pad button pressed becomes the action's first key or its pad button, taken from any other
/// action that had it; Escape or a pointer press cancels. Runs on real time, so it works over
/// a paused level.
class SettingsPanel : public Component {
 public:
  ObjectRef Window;
  ObjectRef Rows;
  ObjectRef Prompt;
  CompRef<ui::Text> PromptText;
  CompRef<ui::Text> MusicValue;
  CompRef<ui::Text> EffectsValue;
  CompRef<ui::Text> FullscreenValue;
  CompRef<ui::Text> ResolutionValue;
  CompRef<ui::Text> SensitivityValue;
  CompRef<ui::Text> InvertValue;
  /// One press of a volume's - or + moves it this much.
  float volumeStep = 0.1f;
  /// The mouse sensitivity's steps and range (Mouse X and Mouse Y together).
  float sensitivityStep = 0.02f;
  float sensitivityMin = 0.02f;
  float sensitivityMax = 0.5f;
  /// The window sizes offered, "WxH" or "desktop".
  std::vector<std::string> resolutions;

  void start() override;
  void update() override;

  void Open();
  void Close();
  void MusicDown();
  void MusicUp();
  void EffectsDown();
  void EffectsUp();
  void ToggleFullscreen();
  void ResolutionPrev();
  void ResolutionNext();
  void SensitivityDown();
  void SensitivityUp();
  void ToggleInvert();
  void CaptureKey(std::string action);
  void CapturePad(std::string action);
  void CancelCapture();
  void Defaults();

  /// The action being captured, empty when none.
  const std::string& capturing() const { return capturing_; }

  static void reflect();

 private:
  void change(PlayerSettings s);
  void stepVolume(float PlayerSettings::*volume, float by);
  void stepResolution(int by);
  void stepSensitivity(float by);
  void beginCapture(std::string action, bool pad);
  void endCapture();
  bool captureCancelled() const;
  void captureKey();
  void capturePad();
  void rebind(const input::Bindings& b);
  void refresh();
  void refreshRows();

  std::string capturing_;
  bool capturingPad_ = false;
  uint64_t captureFrame_ = 0;
};

}  // namespace bolt::flow
