/*
 * Decides each frame whether a locked pointer is let go, from a held key or from what the UI
 * shows. PointerCapture::pollInput first locks or unlocks when heroInPlay changes, then tries
 * freeKeyHeld and, if that fails, pointerPanelOpen. That test lays the UI out, looks for a marked
 * panel anywhere, then probes the screen centre with stopperAt and reads the nearest mark with
 * markOf. The layout has to come first, because these helpers walk the UI's element list.
 */
#include "platform/kits/combat/pointer_capture.h"

#include <memory>

#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"

namespace bolt::kits::combat {

namespace {

// The nearest PointerPanel at or above `at` in the layout, or null.
const PointerPanel* markOf(const ui::UiSystem& ui, int at) {
  const auto& elements = ui.elements();
  // A mark that is inactive or disabled is passed over and the climb goes on, so one further out
  // can still decide.
  for (; at >= 0; at = elements[static_cast<size_t>(at)].parent)
    if (const auto* mark = elements[static_cast<size_t>(at)].object->get<PointerPanel>(); mark && mark->isActiveAndEnabled())
      return mark;
  return nullptr;
}

bool markedPanelShown(const ui::UiSystem& ui) {
  for (const ui::UiSystem::Element& e : ui.elements())
    if (const auto* mark = e.object->get<PointerPanel>(); mark && mark->isActiveAndEnabled() && mark->freesPointer) return true;
  return false;
}

// What a pointer at `point` would meet, as the UI routes it: the topmost element that stops or
// takes pointers, skipping handlers that do not take them now. -1 when it would meet nothing.
int stopperAt(const ui::UiSystem& ui, Vec2 point, bool* gameControl) {
  const auto& elements = ui.elements();
  const auto& widgets = ui.widgets();
  // Later elements lie on top, so the walk runs from the end. The test comes before the decrement,
  // so element 0 is still visited.
  for (size_t i = elements.size(); i-- > 0;) {
    const ui::UiSystem::Element& e = elements[i];
    if (!e.rect.contains(point)) continue;
    bool stops = false;
    for (uint32_t w = e.firstWidget; w < e.firstWidget + e.widgetCount; ++w)
      stops = stops || widgets[w]->blocksPointer() || widgets[w]->handlesPointer();
    if (!stops) continue;
    // The handler may sit on an ancestor: a label that merely blocks pointers inside a button
    // counts as that button.
    const ui::Widget* handler = nullptr;
    for (int at = static_cast<int>(i); at >= 0 && !handler; at = elements[static_cast<size_t>(at)].parent) {
      const ui::UiSystem::Element& up = elements[static_cast<size_t>(at)];
      for (uint32_t w = up.firstWidget; w < up.firstWidget + up.widgetCount && !handler; ++w)
        if (widgets[w]->handlesPointer()) handler = widgets[w];
    }
    // A handler that refuses pointers now lets the probe fall through to what lies beneath. A
    // blocker with no handler above it still stops it.
    if (handler && !handler->acceptsPointer()) continue;
    *gameControl = handler && handler->gameControl();
    return static_cast<int>(i);
  }
  return -1;
}

bool freeKeyHeld(const input::Input& in) {
  return in.hasButton(kFreePointerButton) ? in.button(kFreePointerButton) : in.key(kFreePointerFallbackKey);
}

}  // namespace

bool pointerPanelOpen(Engine& engine) {
  auto* ui = engine.service<ui::UiSystem>();
  if (!ui) return false;
  ui->layout(ui->screenSize());
  if (markedPanelShown(*ui)) return true;
  bool gameControl = false;
  const int stopper = stopperAt(*ui, ui->screenSize() * 0.5f, &gameControl);
  if (stopper < 0 || gameControl) return false;
  const PointerPanel* mark = markOf(*ui, stopper);
  // A mark found here has freesPointer off, since markedPanelShown has already answered for active
  // marks with it on.
  return !mark || mark->freesPointer;
}

bool heroInPlay() {
  const Object* hero = GlobalConditions::mainPlayer.get();
  return hero && hero->activeInHierarchy() && !hero->pendingRemoval();
}

void PointerCapture::pollInput(Engine& engine) {
  auto* in = engine.service<input::Input>();
  if (!in) return;
  const bool inPlay = heroInPlay();
  // Acts on changes alone, so a lock set by other code in between is not overwritten every frame.
  if (inPlay != lockedForHero_) {
    lockedForHero_ = inPlay;
    in->setPointerLocked(inPlay);
    in->setPointerVisible(!inPlay);
  }
  // Only a locked pointer is released; the panel test (a layout) is skipped otherwise.
  in->setPointerReleased(in->pointerLocked() && (freeKeyHeld(*in) || pointerPanelOpen(engine)));
}

PointerCapture& installPointerCapture(Engine& engine) {
  if (auto* installed = engine.service<PointerCapture>()) return *installed;
  return engine.setSystemService(std::make_shared<PointerCapture>());
}

void PointerPanel::reflect() {
  Registry::get().type<PointerPanel>("PointerPanel").field("freesPointer", &PointerPanel::freesPointer);
}

}  // namespace bolt::kits::combat
