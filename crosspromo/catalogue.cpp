/*
 * Holds the steps the feed loaders have in common: bounding the games array, reading text keys,
 * fetching pictures and putting them on an image. A loader takes its loop bound from feedGames,
 * collects addresses, then awaits fetchPicture once per address. Each completed call appends
 * exactly one picture, even after a refusal or failure, so a picture list can be indexed like its
 * address list.
 */
#include "crosspromo/catalogue.h"

#include <cctype>

#include "platform/core/engine.h"
#include "platform/net/address_opener.h"
#include "platform/net/web_client.h"
#include "platform/ui/image.h"

namespace bolt::crosspromo {

void Catalogue::renew() {
  icon = {};
  GameName = {};
  link = {};
  IconImages = {};
  BackImages = {};
  InterStitialImage = {};
  BackImageLink = {};
  InterStitialLink = {};
}

FeedGames feedGames(const Component& owner, const net::JsonValue& root) {
  FeedGames out;
  out.games = root["games"];
  if (!out.games.isArray()) return out;
  out.ok = true;
  out.count = out.games.count();
  // Only count is cut while games keeps its full length: with 60 entries count becomes 50, so
  // callers must loop to count.
  if (out.count > kMaxFeedGames) {
    owner.engine().log().print("the feed lists {} games; only the first {} are read", out.count, kMaxFeedGames);
    out.count = kMaxFeedGames;
  }
  return out;
}

bool webAddress(std::string_view address) {
  auto startsWith = [&](std::string_view scheme) {
    if (address.size() < scheme.size()) return false;
    // tolower is undefined for negative char values, hence the cast. Only the address is lowered,
    // so scheme must be passed in lower case.
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

Sequence fetchPicture(Component& owner, std::string url, net::PictureConversion conversion,
                      std::vector<net::Picture>& into) {
  Engine& engine = owner.engine();
  if (!webAddress(url)) {
    engine.log().print("refused picture {}: only http and https are fetched", net::quotedAddress(url));
    into.push_back(net::emptyPicture(conversion));
    co_return;
  }
  // url is a by-value parameter and survives the suspension here, but into is a reference and must
  // outlive the download.
  net::PictureRequest request = co_await net::downloadPicture(engine, url, conversion);
  if (!request.ok()) engine.log().print("picture {} failed: {}", net::quotedAddress(url), request.error());
  into.push_back(request.picture());
}

void showPicture(ui::Image& image, const net::Picture& picture) {
  if (picture.empty()) {
    image.clearPicture();
    return;
  }
  image.setPicture(render::PictureView{
      .pixels = picture.pixels,
      .width = picture.width,
      .height = picture.height,
      .format = picture.format == net::PixelFormat::Rgb8 ? render::PixelFormat::RGB8 : render::PixelFormat::RGBA8});
}

bool readText(const net::JsonValue& entry, std::string_view key, std::string& out) {
  const net::JsonValue value = entry[key];
  // A key that is present with an empty text still counts as read; out is left untouched when the
  // key is missing.
  if (value.missing()) return false;
  out = value.text();
  return true;
}

}  // namespace bolt::crosspromo
