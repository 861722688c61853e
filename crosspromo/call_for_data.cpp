/*
 * Downloads a feed of games once per run and turns it into a shared catalogue of links, names and
 * pictures. One sequence fetches the text, Processjson reads it in three passes, and each pass
 * starts a sequence that downloads one kind of picture. The entry for this app itself supplies the
 * ad switches and is left out of the catalogue. Because the catalogue and the fetched mark are
 * static, a later scene shows the panel without asking again.
 */
#include "crosspromo/call_for_data.h"

#include <limits>

#include "base/scene_refs.h"
#include "crosspromo/json_scroll_handler.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/service_urls.h"
#include "platform/net/web_client.h"

namespace bolt::crosspromo {

namespace {

/// A switch as the feed gives it (1 or "1"); nothing for anything else, which makes the feed
/// malformed.
bool readSwitch(const net::JsonValue& entry, std::string_view key, int& out) {
  // The number is read wider than an int and range-checked, so an oversized value is refused
  // instead of wrapping. `out` keeps its old value on failure.
  const auto value = entry[key].integer();
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(*value);
  return true;
}

}  // namespace

void enableScrollList(ObjectRef holder) {
  if (Object* o = holder.get())
    if (auto* list = o->get<JsonScrollHandler>()) list->setEnabled(true);
}

void CallForData::start() {
  DataDone = false;
  // Static, so it outlives this component: once a feed has been read in full, later starts go
  // straight to showing it.
  if (Fetched) {
    base::setShown(CPShort, true);
    showPanel();
    return;
  }
  startSequence(loadFeed());
}

void CallForData::hidePanel() { base::setShown(CrossPromotionScroller, false); }

void CallForData::showPanel() {
  base::setShown(CrossPromotionScroller, true);
  // The list is enabled only after its panel is shown.
  enableScrollList(JSONHandler);
}

Sequence CallForData::loadFeed() {
  net::WebRequest feed = co_await net::webGet(engine(), net::serviceUrls(engine()).feed, net::RequestKind::Feed);
  // A failed download hides both parts and leaves `Fetched` false, so the next start tries again.
  if (!feed.ok()) {
    engine().log().print("ERROR: {}", feed.error());
    base::setShown(CPShort, false);
    base::setShown(CrossPromotionScroller, false);
    co_return;
  }
  // Set only when all three passes succeed; a malformed feed is asked for again at the next start.
  if (Processjson(feed.text())) Fetched = true;
}

// Reads the feed in three passes, one per kind of picture, each starting its download sequence as
// it ends. A bad entry therefore stops only what comes after it: an unreadable "fullimage" returns
// false, yet banners and icons have already been started.
bool CallForData::Processjson(const std::string& text) {
  auto parsed = net::parseJson(text);
  if (!parsed) {
    engine().log().print("the feed is malformed: {}", parsed.error());
    return false;
  }
  jsonvale = *parsed;
  parseJSON.title = jsonvale["title"].text();
  parseJSON.renew();
  parseJSON.made = true;
  const FeedGames feed = feedGames(*this, jsonvale);
  if (!feed.ok) {
    engine().log().print("the feed is malformed: it has no \"games\" list");
    return false;
  }
  // Logs the position of the bad game and returns false, so a caller can report and leave in a
  // single statement.
  auto malformed = [&](std::size_t i, std::string_view key) {
    engine().log().print("the feed is malformed: game {} has no readable \"{}\"", i, key);
    return false;
  };
  auto own = [&](const net::JsonValue& game) { return game["packagename"].text() == CurrentAppPackageName; };

  for (std::size_t i = 0; i < feed.count; ++i) {
    const net::JsonValue game = feed.games[i];
    // Checked before own(), which compares this very key. Later passes need not repeat it, since
    // reaching them means every game has one.
    if (game["packagename"].missing()) return malformed(i, "packagename");
    if (own(game)) {
      if (!readSwitch(game, "BannerAd", Banner)) return malformed(i, "BannerAd");
      if (!readSwitch(game, "Interstitial", interstitial)) return malformed(i, "Interstitial");
      if (!readSwitch(game, "Slider", slider)) return malformed(i, "Slider");
      // This app's own entry gives only switches, so it needs no icon or link and never appears
      // among the promoted games.
      continue;
    }
    std::string icon, link;
    if (!readText(game, "icon", icon)) return malformed(i, "icon");
    if (!readText(game, "linkofgame", link)) return malformed(i, "linkofgame");
    // Both keys are read before either is stored, which keeps the two lists the same length. With
    // three games and this app second, each holds two entries: index 0 is the first game and index
    // 1 the third.
    parseJSON.icon.push_back(std::move(icon));
    parseJSON.link.push_back(std::move(link));
  }
  BackImagesDone = true;
  startSequence(banners());

  for (std::size_t i = 0; i < feed.count; ++i) {
    const net::JsonValue game = feed.games[i];
    // Skips the same entry as the first pass, so an index means the same game in every link list.
    if (own(game)) continue;
    std::string image;
    if (!readText(game, "image", image)) return malformed(i, "image");
    parseJSON.BackImageLink.push_back(std::move(image));
  }
  IconImagesDone = true;
  startSequence(icons());

  for (std::size_t i = 0; i < feed.count; ++i) {
    const net::JsonValue game = feed.games[i];
    if (own(game)) continue;
    std::string full, name;
    if (!readText(game, "fullimage", full)) return malformed(i, "fullimage");
    if (!readText(game, "GameName", name)) return malformed(i, "GameName");
    parseJSON.InterStitialLink.push_back(std::move(full));
    parseJSON.GameName.push_back(std::move(name));
  }
  InterstitialImagesDone = true;
  startSequence(fullImages());
  return true;
}

// Each sequence does its first download a frame later, once all three passes have run.
Sequence CallForData::banners() {
  co_await waitUntil([this] { return BackImagesDone; });
  co_await nextFrame();
  // Each download is awaited before the next begins, so pictures are requested one at a time in
  // catalogue order, and the panel appears only after the last.
  for (std::size_t i = 0; i < parseJSON.BackImageLink.size(); ++i)
    co_await fetchPicture(*this, parseJSON.BackImageLink[i], net::PictureConversion::OpaqueCentred, parseJSON.BackImages);
  showPanel();
}

Sequence CallForData::icons() {
  co_await waitUntil([this] { return IconImagesDone; });
  co_await nextFrame();
  // Bounded by both lists, so no icon is fetched for a position that has no link.
  for (std::size_t i = 0; i < parseJSON.link.size() && i < parseJSON.icon.size(); ++i)
    co_await fetchPicture(*this, parseJSON.icon[i], net::PictureConversion::OpaqueCentred, parseJSON.IconImages);
  base::setShown(CPShort, true);
}

Sequence CallForData::fullImages() {
  co_await waitUntil([this] { return InterstitialImagesDone; });
  co_await nextFrame();
  for (std::size_t i = 0; i < parseJSON.InterStitialLink.size(); ++i)
    co_await fetchPicture(*this, parseJSON.InterStitialLink[i], net::PictureConversion::OpaqueCentred,
                          parseJSON.InterStitialImage);
  // Raised only after the last full picture has been tried; with an empty list that is at once
  // after the frame's wait.
  InterstitialAdsCP = true;
}

void CallForData::reflect() {
  Registry::get()
      .type<CallForData>("CallForData")
      .field("CPShort", &CallForData::CPShort)
      .field("JSONHandler", &CallForData::JSONHandler)
      .field("CrossPromotionScroller", &CallForData::CrossPromotionScroller)
      .field("CurrentAppPackageName", &CallForData::CurrentAppPackageName)
      .field("DataDone", &CallForData::DataDone)
      .field("IconImagesDone", &CallForData::IconImagesDone)
      .field("BackImagesDone", &CallForData::BackImagesDone)
      .field("InterstitialImagesDone", &CallForData::InterstitialImagesDone)
      .staticField("Fetched", &CallForData::Fetched)
      .staticField("InterstitialAdsCP", &CallForData::InterstitialAdsCP)
      .staticField("Banner", &CallForData::Banner)
      .staticField("interstitial", &CallForData::interstitial)
      .staticField("slider", &CallForData::slider)
      .op("hidePanel", &CallForData::hidePanel);
  Registry& r = Registry::get();
  // The catalogue is a static object shared by all instances, so its members are registered by
  // address and not by member pointer.
  Catalogue& c = parseJSON;
  r.classField("parseJSON", "title", &c.title, Lifetime::Run);
  r.classField("parseJSON", "icon", &c.icon, Lifetime::Run);
  r.classField("parseJSON", "GameName", &c.GameName, Lifetime::Run);
  r.classField("parseJSON", "link", &c.link, Lifetime::Run);
  r.classField("parseJSON", "BackImageLink", &c.BackImageLink, Lifetime::Run);
  r.classField("parseJSON", "InterStitialLink", &c.InterStitialLink, Lifetime::Run);
}

}  // namespace bolt::crosspromo
