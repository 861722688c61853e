/*
 * Two loaders that each download the feed, leave out the app's own game, and reveal their panels
 * once the pictures have been tried. In both, start either reuses an earlier fetch or runs
 * loadFeed, which parses through readFeed, sets Fetched and starts a second sequence for the
 * pictures. Catalogue and Fetched are static per class: instances of one loader share them, but
 * the two loaders do not share with each other. GotoUrl stands apart and only passes an address to
 * the opener.
 */
#include "crosspromo/panel_loaders.h"

#include "base/scene_refs.h"
#include "crosspromo/call_for_data.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/net/address_opener.h"
#include "platform/net/service_urls.h"
#include "platform/net/web_client.h"

namespace bolt::crosspromo {

namespace {
constexpr auto kAsDecoded = net::PictureConversion::AsDecodedLowerLeft;

/// The parsed feed and its games, or nothing (logged) when the text is not a feed.
std::optional<std::pair<net::JsonValue, FeedGames>> readFeed(const Component& owner, const std::string& text) {
  auto root = net::parseJson(text);
  if (!root) {
    owner.engine().log().print("the feed is malformed: {}", root.error());
    return std::nullopt;
  }
  FeedGames games = feedGames(owner, *root);
  // An empty array is accepted as a feed with count 0; only a value that is no array is rejected.
  if (!games.ok) {
    owner.engine().log().print("the feed is malformed: it has no \"games\" list");
    return std::nullopt;
  }
  return std::pair{*root, games};
}
}  // namespace

void CrossPromoDataCall::start() {
  // Fetched says that the feed was parsed in this run, not that its pictures have all arrived.
  if (Fetched) {
    base::setShown(CPShort, true);
    base::setShown(CrossPromotionScroller, true);
    enableScrollList(JSONHandler);
  } else {
    startSequence(loadFeed());
  }
  const std::string title = catalogue.title;
  catalogue.renew();
  catalogue.title = title;
}

bool CrossPromoDataCall::promoted(const net::JsonValue& game) const {
  // An exact comparison, so a package name that differs only in case counts as another game.
  return game["packagename"].text() != CurrentAppPackageName;
}

Sequence CrossPromoDataCall::loadFeed() {
  net::WebRequest feed = co_await net::webGet(engine(), net::serviceUrls(engine()).feed, net::RequestKind::Feed);
  if (!feed.ok()) {
    engine().log().print("ERROR: {}", feed.error());
    // A failed request hides both panels and leaves Fetched false, so a later start requests the
    // feed again.
    base::setShown(CPShort, false);
    base::setShown(CrossPromotionScroller, false);
    co_return;
  }
  auto read = readFeed(*this, feed.text());
  // A malformed feed ends the load with the panels as they were and Fetched still false.
  if (!read) co_return;
  // Kept in the member because stages reads the games from it in a sequence of its own, after the
  // local result is gone.
  jsonvale = read->first;
  catalogue.title = jsonvale["title"].text();
  catalogue.made = true;
  Fetched = true;
  startSequence(stages());
}

// Each stage reads its keys once the pictures of the one before are all in.
Sequence CrossPromoDataCall::stages() {
  // ok needs no test here, since readFeed has already accepted the same root.
  const FeedGames feed = feedGames(*this, jsonvale);
  for (std::size_t i = 0; i < feed.count; ++i)
    if (promoted(feed.games[i])) {
      // Banner address and link are pushed together, so they share an index that skips the app's
      // own game: for a feed of A, own app, C, game C lands at 1, not 2.
      catalogue.BackImageLink.push_back(feed.games[i]["image"].text());
      catalogue.link.push_back(feed.games[i]["linkofgame"].text());
    }
  // Downloads run one at a time and each appends a picture, so BackImages[i] belongs to
  // BackImageLink[i]. Running them in parallel would append in order of completion and break that.
  for (std::size_t i = 0; i < catalogue.BackImageLink.size(); ++i)
    co_await fetchPicture(*this, catalogue.BackImageLink[i], kAsDecoded, catalogue.BackImages);
  base::setShown(CrossPromotionScroller, true);
  enableScrollList(JSONHandler);

  // The same filter over the same feed as the first pass, so icon comes out as long as link and
  // the indexes agree.
  for (std::size_t i = 0; i < feed.count; ++i)
    if (promoted(feed.games[i])) catalogue.icon.push_back(feed.games[i]["icon"].text());
  for (std::size_t i = 0; i < catalogue.link.size() && i < catalogue.icon.size(); ++i)
    co_await fetchPicture(*this, catalogue.icon[i], kAsDecoded, catalogue.IconImages);
  base::setShown(CPShort, true);

  for (std::size_t i = 0; i < feed.count; ++i)
    if (promoted(feed.games[i])) {
      // Despite its name, InterStitialLink holds picture addresses, which the loop below
      // downloads. The address of the game itself is in link.
      catalogue.InterStitialLink.push_back(feed.games[i]["fullimage"].text());
      catalogue.GameName.push_back(feed.games[i]["GameName"].text());
    }
  for (std::size_t i = 0; i < catalogue.InterStitialLink.size(); ++i)
    co_await fetchPicture(*this, catalogue.InterStitialLink[i], kAsDecoded, catalogue.InterStitialImage);
  // Raised last, when a download has been tried for every full-size picture; failed ones are in
  // the list as empty pictures.
  InterstitialAdsCP = true;
}

void CrossPromoDataCall::reflect() {
  Registry::get()
      .type<CrossPromoDataCall>("CrossPromoDataCall")
      .field("CPShort", &CrossPromoDataCall::CPShort)
      .field("JSONHandler", &CrossPromoDataCall::JSONHandler)
      .field("CrossPromotionScroller", &CrossPromoDataCall::CrossPromotionScroller)
      .field("CurrentAppPackageName", &CrossPromoDataCall::CurrentAppPackageName)
      .staticField("Fetched", &CrossPromoDataCall::Fetched)
      .staticField("InterstitialAdsCP", &CrossPromoDataCall::InterstitialAdsCP);
}

void CallForSliderImages::start() {
  DataDone = false;
  if (Fetched) {
    // With the feed already read, the slider is shown at once, without waiting for downloads still
    // under way.
    base::setShown(CrossPromotionSlider, true);
    enableScrollList(JsonHandlerScript);
    return;
  }
  startSequence(loadFeed());
}

Sequence CallForSliderImages::loadFeed() {
  net::WebRequest feed = co_await net::webGet(engine(), net::serviceUrls(engine()).feed, net::RequestKind::Feed);
  if (!feed.ok()) {
    engine().log().print("ERROR: {}", feed.error());
    base::setShown(CrossPromotionSlider, false);
    co_return;
  }
  auto read = readFeed(*this, feed.text());
  if (!read) co_return;
  jsonvale = read->first;
  catalogue.title = jsonvale["title"].text();
  // fetchPicture appends, so both lists must start empty; a leftover picture would shift
  // BackImages against BackImageLink.
  catalogue.BackImageLink = {};
  catalogue.BackImages = {};
  catalogue.made = true;
  for (std::size_t i = 0; i < read->second.count; ++i) {
    const net::JsonValue game = read->second.games[i];
    // Only the banner address is collected, so this catalogue's link, icon and name lists are not
    // filled here.
    if (game["packagename"].text() != CurrentAppPackageName) catalogue.BackImageLink.push_back(game["image"].text());
  }
  DataDone = true;
  Fetched = true;
  startSequence(banners());
}

Sequence CallForSliderImages::banners() {
  // loadFeed sets DataDone before it starts this sequence, so the condition already holds when it
  // is reached that way.
  co_await waitUntil([this] { return DataDone; });
  for (std::size_t i = 0; i < catalogue.BackImageLink.size(); ++i)
    co_await fetchPicture(*this, catalogue.BackImageLink[i], kAsDecoded, catalogue.BackImages);
  // Reached after one attempt per banner, so failed downloads do not keep the slider hidden.
  base::setShown(CrossPromotionSlider, true);
  enableScrollList(JsonHandlerScript);
}

void CallForSliderImages::reflect() {
  Registry::get()
      .type<CallForSliderImages>("CallForSliderImages")
      .field("CrossPromotionSlider", &CallForSliderImages::CrossPromotionSlider)
      .field("JsonHandlerScript", &CallForSliderImages::JsonHandlerScript)
      .field("CurrentAppPackageName", &CallForSliderImages::CurrentAppPackageName)
      .field("DataDone", &CallForSliderImages::DataDone)
      .staticField("Fetched", &CallForSliderImages::Fetched);
}

void GotoUrl::GoTuUrl(std::string url) { net::addressOpener(engine()).open(url); }

void GotoUrl::reflect() { Registry::get().type<GotoUrl>("GotoUrl").op("GoTuUrl", &GotoUrl::GoTuUrl); }

}  // namespace bolt::crosspromo
