/*
 * Downloads a separate offline feed, reads it into parsejson, fetches every icon in turn and
 * finally puts the first one on the button. The work is one chain of awaited sequences: visit
 * checks the network, load does the rest, and any failure ends the chain. CrossPromotionClick
 * reads the same lists and uses countlocal to pick the link.
 */
#include "crosspromo/json_offline.h"

#include "crosspromo/catalogue.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/address_opener.h"
#include "platform/net/reachability.h"
#include "platform/net/service_urls.h"
#include "platform/net/web_client.h"
#include "platform/ui/image.h"

namespace bolt::crosspromo {

namespace {
bool online(Engine& engine) { return net::networkStatus(engine).reachability() != net::Reachability::None; }
}  // namespace

void JsonOffline::start() { startSequence(visit()); }

Sequence JsonOffline::visit() {
  // Without a network there is a single retry after 2 s. If that fails too, the sequence ends and
  // nothing starts it again.
  if (!online(engine())) {
    co_await wait(2.0f);
    if (!online(engine()) || DataLoaded) co_return;
  }
  // Set before the download, so it records that loading has begun, not that it succeeded.
  DataLoaded = true;
  co_await load();
}

Sequence JsonOffline::load() {
  co_await wait(1.0f);
  net::WebRequest feed = co_await net::webGet(engine(), net::serviceUrls(engine()).offlineFeed, net::RequestKind::Feed);
  if (!feed.ok()) {
    engine().log().print("ERROR: {}", feed.error());
    co_return;
  }
  // Leaving on an empty list is what makes icon[0] in the loop and sprite[0] after it valid.
  if (!parse(feed.text()) || parsejson.icon.empty()) co_return;
  for (count = 0;; ++count) {
    co_await wait(0.5f);
    co_await fetchPicture(*this, parsejson.icon[static_cast<std::size_t>(count)],
                          net::PictureConversion::AsDecodedLowerLeft, parsejson.sprite);
    // Tested after the fetch because the list has at least one icon here; with 3 icons the loop
    // ends with count at 2.
    if (static_cast<std::size_t>(count) + 1 >= parsejson.icon.size()) break;
  }
  co_await wait(3.0f);
  // sprite[0] exists even if its download failed, as fetchPicture appends an empty picture then,
  // which clears the button's image.
  if (Object* button = engine().findWithTag("CPButton"))
    if (auto* image = button->get<ui::Image>()) showPicture(*image, parsejson.sprite[0]);
  countlocal = 1;
}

bool JsonOffline::parse(const std::string& text) {
  // Starting from a fresh struct drops earlier pictures too. On a false return, the games read
  // before the bad one stay in the lists.
  parsejson = parseJSON1{};
  auto root = net::parseJson(text);
  if (!root) {
    engine().log().print("the static feed is malformed: {}", root.error());
    return false;
  }
  parsejson.title = (*root)["title"].text();
  const FeedGames feed = feedGames(*this, *root);
  if (!feed.ok) {
    engine().log().print("the static feed is malformed: it has no \"games\" list");
    return false;
  }
  for (std::size_t i = 0; i < feed.count; ++i) {
    std::string icon, link;
    if (!readText(feed.games[i], "icon", icon) || !readText(feed.games[i], "linkofgame", link)) {
      engine().log().print("the static feed is malformed: game {} lacks \"icon\" or \"linkofgame\"", i);
      return false;
    }
    // Pushed only after both keys were read, so icon and link keep the same length.
    parsejson.icon.push_back(std::move(icon));
    parsejson.link.push_back(std::move(link));
  }
  return true;
}

void JsonOffline::CrossPromotionClick() {
  // countlocal counts from 1: the value 1 set by load gives link 0. The initial 0 also gives link
  // 0, and an index past the list opens nothing.
  const std::size_t shown = countlocal > 0 ? static_cast<std::size_t>(countlocal - 1) : 0;
  if (shown < parsejson.link.size()) net::addressOpener(engine()).open(parsejson.link[shown]);
}

void JsonOffline::reflect() {
  Registry::get()
      .type<JsonOffline>("JsonOffline")
      .field("count", &JsonOffline::count)
      .field("countlocal", &JsonOffline::countlocal)
      .field("DataLoaded", &JsonOffline::DataLoaded)
      .op("CrossPromotionClick", &JsonOffline::CrossPromotionClick);
}

}  // namespace bolt::crosspromo
