/*
 * Builds one list entry per banner address in CallForData's catalogue, then opens a game's link
 * when its entry is tapped. The entry's object name is the key between the two halves: build
 * writes the catalogue index into it, and ClickOnScrollView parses it back to index the link list.
 * Building is a sequence that suspends at a download for each entry, so object references are
 * looked up again rather than kept as raw pointers.
 */
#include "crosspromo/json_scroll_handler.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "base/scene_refs.h"
#include "crosspromo/call_for_data.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/address_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bolt::crosspromo {

namespace {

/// The entry's name as the index it stands for: a whole 16-bit number, nothing else.
std::optional<int16_t> entryIndex(const std::string& name) {
  int16_t value = 0;
  const char* end = name.data() + name.size();
  // from_chars stops at the first character that does not fit, so "12a" fails the end check, and
  // "40000" fails as out of range for 16 bits. "-1" does parse, which is why the caller also tests
  // for negatives.
  const auto [at, error] = std::from_chars(name.data(), end, value);
  if (error != std::errc() || at != end || name.empty()) return std::nullopt;
  return value;
}

}  // namespace

void JsonScrollHandler::onEnable() {
  if (built_) return;
  // Set before the sequence starts, so disabling and enabling the list again does not add a second
  // set of entries.
  built_ = true;
  startSequence(build());
}

Sequence JsonScrollHandler::build() {
  const Catalogue& catalogue = CallForData::parseJSON;
  if (!catalogue.made) co_return;
  std::vector<net::Picture> paced;  // the second download only paces the list
  for (std::size_t i = 0; i < catalogue.BackImageLink.size(); ++i) {
    Object* source = Button_instantiate.get();
    Object* content = ScrollViewContent.get();
    // Looked up on each pass because either object may have gone during the previous download; the
    // list then stays as long as it got.
    if (!source || !content) co_return;
    Object* entry = engine().instantiate(*source, content);
    entry->setName(std::to_string(i));
    place(*entry, i);
    entry->setActive(true);
    // A reference rather than the raw pointer has to cross the await, since the entry can be
    // destroyed while the download runs.
    ObjectRef made = entry->ref();
    co_await fetchPicture(*this, catalogue.BackImageLink[i], net::PictureConversion::AsDecodedLowerLeft, paced);
    paced.clear();
    // wire indexes BackImages without a check of its own, so building stops here if the catalogue
    // has fewer pictures than addresses.
    if (i >= catalogue.BackImages.size()) co_return;
    if (Object* still = made.get()) wire(*still, i);
  }
}

void JsonScrollHandler::place(Object& entry, std::size_t index) const {
  auto* rect = entry.get<ui::RectTransform>();
  if (!rect) return;
  // Offsets from the position copied from the template: with a height of 100 and spacing 12, entry
  // 2 moves down by 2 * 112 = 224.
  rect->anchoredPosition.y -= static_cast<float>(index) * (rect->sizeDelta.y + spacing);
}

void JsonScrollHandler::wire(Object& entry, std::size_t index) {
  if (auto* image = entry.get<ui::Image>()) showPicture(*image, CallForData::parseJSON.BackImages[index]);
  auto* button = entry.get<ui::Button>();
  if (!button) return;
  // A tap, a click and the pad's submit all end here; the selection names the entry.
  CompRef<JsonScrollHandler> self(this);
  // The listener holds references, not pointers, so a tap that comes after the handler is gone
  // does nothing.
  ObjectRef tapped = entry.ref();
  button->addListener([self, tapped] {
    JsonScrollHandler* list = self.get();
    if (!list) return;
    if (auto* ui = list->engine().service<ui::UiSystem>()) ui->setSelected(tapped);
    list->ClickOnScrollView();
  });
}

void JsonScrollHandler::ClickOnScrollView() {
  Object* selected = ui::selectedElement(engine()).get();
  if (!selected) return;
  const auto index = entryIndex(selected->name());
  const auto& links = CallForData::parseJSON.link;
  // The selection can be an object outside this list, so a name that is no index, or one beyond
  // the links, is ignored.
  if (!index || *index < 0 || static_cast<std::size_t>(*index) >= links.size()) return;
  net::addressOpener(engine()).open(links[static_cast<std::size_t>(*index)]);
}

void JsonScrollHandler::Hide_CP() { base::setShown(CP_Panel, false); }

void JsonScrollHandler::reflect() {
  Registry::get()
      .type<JsonScrollHandler>("JsonScrollHandler")
      .field("ScrollViewContent", &JsonScrollHandler::ScrollViewContent)
      .field("Button_instantiate", &JsonScrollHandler::Button_instantiate)
      .field("CP_Panel", &JsonScrollHandler::CP_Panel)
      .field("spacing", &JsonScrollHandler::spacing)
      .op("ClickOnScrollView", &JsonScrollHandler::ClickOnScrollView)
      .op("Hide_CP", &JsonScrollHandler::Hide_CP);
}

}  // namespace bolt::crosspromo
