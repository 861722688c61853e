/*
 * Drives a timed loading scene in which the bar and the scene change run separately: `update`
 * derives the fill from the clock, while the `leave` sequence waits the same length and then
 * loads. The two free functions hold the bar maths and its text for reuse.
 */
#include "flow/loading_level.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bolt::flow {

// Rounds to the nearest whole number, so 0.996 already reads "100".
std::string percentText(float fillAmount) { return fmt::format("{:.0f}", fillAmount * 100.0f); }

void animateFill(CompRef<ui::Image> bar, double startedAt, double now) {
  // At 1.5 s of 6 the fill is 0.25; the clamp holds it at 1 afterwards.
  if (ui::Image* image = bar.get())
    image->fillAmount = static_cast<float>(std::clamp((now - startedAt) / kLoadingSeconds, 0.0, 1.0));
}

void LoadingLevel::start() {
  startedAt_ = engine().time().time;
  animateFill(LoadingImage, startedAt_, startedAt_);
  startSequence(leave());
}

void LoadingLevel::update() {
  animateFill(LoadingImage, startedAt_, engine().time().time);
  ui::Image* image = LoadingImage.get();
  if (ui::Text* text = loadingTxt.get(); text && image) text->text = percentText(image->fillAmount);
}

Sequence LoadingLevel::leave() {
  co_await wait(kLoadingSeconds);
  engine().scenes().load(SceneName);
}

void LoadingLevel::reflect() {
  Registry::get()
      .type<LoadingLevel>("LoadingLevel")
      .field("SceneName", &LoadingLevel::SceneName)
      .field("LoadingImage", &LoadingLevel::LoadingImage)
      .field("loadingTxt", &LoadingLevel::loadingTxt);
}

}  // namespace bolt::flow
