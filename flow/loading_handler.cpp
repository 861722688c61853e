/*
 * Decides at scene start whether to move on to gameplay or hold on the tutorial window, using the
 * stored `Tutorial` value. The bar is only decoration here: reaching full loads nothing, and only
 * the stored value or `SkipButton` leads on.
 */
#include "flow/loading_handler.h"

#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "flow/loading_level.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bolt::flow {

namespace {
constexpr const char* kGameplayScene = "Main_Scene";
}

void loading_handler::start() {
  startedAt_ = engine().time().time;
  if (base::keys::Tutorial.get() != 0) {
    engine().scenes().load(kGameplayScene);
    return;
  }
  base::setShown(TutorialWindow, true);
}

void loading_handler::update() { animateFill(LoadImage, startedAt_, engine().time().time); }

// Reads the fill back from the image, so the number matches what `update` last put on the bar.
void loading_handler::lateUpdate() {
  ui::Image* image = LoadImage.get();
  if (ui::Text* text = loading_text.get(); text && image) text->text = percentText(image->fillAmount);
}

void loading_handler::SkipButton() {
  // Stored so that the next `start` takes the direct path and leaves the window unshown.
  base::keys::Tutorial.set(1);
  engine().scenes().load(kGameplayScene);
}

void loading_handler::reflect() {
  Registry::get()
      .type<loading_handler>("loading_handler")
      .field("TutorialWindow", &loading_handler::TutorialWindow)
      .field("LoadImage", &loading_handler::LoadImage)
      .field("loading_text", &loading_handler::loading_text)
      .op("SkipButton", &loading_handler::SkipButton);
}

}  // namespace bolt::flow
