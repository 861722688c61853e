#pragma once
// loading_handler: the pre-gameplay loading scene and its one-time tutorial window.
#include "platform/core/component.h"

namespace bolt::ui {
class Image;
class Text;
}  // namespace bolt::ui

namespace bolt::flow {

/// Goes straight on to "Main_Scene" once the tutorial was dismissed ("Tutorial" non-zero);
/// until then shows `TutorialWindow`, whose skip button (`SkipButton`) dismisses it for good.
/// The bar behind the window fills like a loading scene's and its read-out follows it.
class loading_handler : public Component {
 public:
  ObjectRef TutorialWindow;
  CompRef<ui::Image> LoadImage;
  CompRef<ui::Text> loading_text;

  void start() override;
  void update() override;
  void lateUpdate() override;

  void SkipButton();

  static void reflect();

 private:
  double startedAt_ = 0;
};

}  // namespace bolt::flow
