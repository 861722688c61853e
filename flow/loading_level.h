#pragma once
// LoadingLevel: the loading scenes between menus, a 6 s wait with a progress read-out.
#include <string>

#include "platform/core/component.h"

namespace bolt::ui {
class Image;
class Text;
}  // namespace bolt::ui

namespace bolt::flow {

/// How long a loading scene waits (scaled seconds), and how long its bar takes to fill.
inline constexpr float kLoadingSeconds = 6.0f;

/// Fills the bar from 0 to 1 over the wait, writes fill x 100 as a whole number into the
/// read-out every frame, and loads `SceneName` 6 s after the scene started, whatever the bar
/// shows by then.
class LoadingLevel : public Component {
 public:
  std::string SceneName;
  CompRef<ui::Image> LoadingImage;
  CompRef<ui::Text> loadingTxt;

  void start() override;
  void update() override;

  static void reflect();

 private:
  Sequence leave();
  double startedAt_ = 0;
};

/// The read-out of a loading bar: fill x 100 with no decimals ("0" .. "100").
std::string percentText(float fillAmount);
/// Moves a loading bar's fill to the share of `kLoadingSeconds` gone since `startedAt`.
void animateFill(CompRef<ui::Image> bar, double startedAt, double now);

}  // namespace bolt::flow
