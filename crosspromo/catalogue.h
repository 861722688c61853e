#pragma once
// The promoted games as the feed lists them, and how the loaders read and fetch them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/net/json_reader.h"
#include "platform/net/picture.h"

namespace bolt::ui {
class Image;
}

namespace bolt::crosspromo {

/// A feed with more games than this is read up to here: the panels build one entry per game,
/// and a hostile feed must not make them build thousands.
inline constexpr std::size_t kMaxFeedGames = 50;

/// The catalogue's lists, all index-aligned over the promoted games (the app's own entry
/// left out) in feed order.
struct Catalogue {
  std::string title;
  std::vector<std::string> icon;
  std::vector<std::string> GameName;
  std::vector<std::string> link;
  std::vector<net::Picture> IconImages;
  std::vector<net::Picture> BackImages;
  std::vector<net::Picture> InterStitialImage;
  std::vector<std::string> BackImageLink;
  std::vector<std::string> InterStitialLink;
  /// False until a feed was read in this run: the lists do not exist yet.
  bool made = false;

  /// Every list replaced by a new empty one (the title stays).
  void renew();
};

/// The feed's "games", cut at kMaxFeedGames (logged); missing when the feed has no array there.
struct FeedGames {
  net::JsonValue games;
  std::size_t count = 0;
  bool ok = false;
};
FeedGames feedGames(const Component& owner, const net::JsonValue& root);

/// Whether `address` is an http or https address (scheme in any case).
bool webAddress(std::string_view address);

/// Downloads `url` and appends the picture to `into`; a failed or refused download appends an
/// empty picture, so the list stays aligned with its addresses. Only http and https are
/// fetched; anything else is logged and never requested.
Sequence fetchPicture(Component& owner, std::string url, net::PictureConversion conversion,
                      std::vector<net::Picture>& into);

/// Puts `picture` on `image` (an empty one clears it).
void showPicture(ui::Image& image, const net::Picture& picture);

/// The feed's text value of `key` in `entry`, false when the entry lacks it (the feed is
/// malformed then, and reading stops).
bool readText(const net::JsonValue& entry, std::string_view key, std::string& out);

}  // namespace bolt::crosspromo
