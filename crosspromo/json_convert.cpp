/*
 * Cycles one button through the promoted icons with an endless sequence that waits, then advances
 * by one game. It downloads nothing itself: pictures and links come from the static catalogue in
 * CallForData, and CurrenLink carries the shown game's link from turn to the tap handler.
 */
#include "crosspromo/json_convert.h"

#include "crosspromo/call_for_data.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/address_opener.h"
#include "platform/ui/image.h"

namespace bolt::crosspromo {

void JsonConvert::start() { startSequence(rotate()); }

Sequence JsonConvert::rotate() {
  for (;;) {
    co_await wait(kTurnSeconds);
    turn();
  }
}

void JsonConvert::turn() {
  const Catalogue& catalogue = CallForData::parseJSON;
  // While pictures are still arriving, count can point just past the last one. Nothing changes
  // then, and the same index is tried again on the next turn.
  if (!catalogue.made || count < 0 || static_cast<std::size_t>(count) >= catalogue.IconImages.size()) return;
  const auto shown = static_cast<std::size_t>(count);
  if (shown >= catalogue.link.size()) return;
  if (Object* button = engine().findWithTag("CPButton"))
    if (auto* image = button->get<ui::Image>()) showPicture(*image, catalogue.IconImages[shown]);
  CurrenLink = catalogue.link[shown];
  // Wraps on the size of icon, not of IconImages, so having fewer pictures than addresses does not
  // restart the cycle: with 3 icons count goes 0, 1, 2, 0.
  count = shown + 1 >= catalogue.icon.size() ? 0 : count + 1;
}

void JsonConvert::CrossPromotionClick() {
  if (CurrenLink.empty()) return;
  net::addressOpener(engine()).open(CurrenLink);
}

void JsonConvert::NAVIG(std::string name) { engine().scenes().load(std::move(name)); }

void JsonConvert::reflect() {
  Registry::get()
      .type<JsonConvert>("JsonConvert")
      .field("count", &JsonConvert::count)
      .field("TurnOnStart", &JsonConvert::TurnOnStart)
      .field("CurrenLink", &JsonConvert::CurrenLink)
      .op("CrossPromotionClick", &JsonConvert::CrossPromotionClick)
      .op("NAVIG", &JsonConvert::NAVIG);
}

}  // namespace bolt::crosspromo
