// Fuzzes the JSON reader on feed-shaped input: a cross-promotion feed is a "games" list of
// entries whose text and number members the feed reads by name. Whatever the bytes, each
// lookup answers, and a member read as text or number is missing or of that kind.
// The feed's own parser is on its way; once it lands, this target should call it instead.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/json_reader.h"

namespace {

constexpr std::string_view kMembers[] = {"id", "name", "title", "url", "link", "picture", "image", "icon",
                                         "package", "priority", "weight", "version", "enabled"};

void readEntry(const bolt::net::JsonValue& entry) {
  for (std::string_view member : kMembers) {
    const bolt::net::JsonValue v = entry[member];
    if (v.missing()) continue;
    const std::string text = v.text();
    // A number written as whole digits reads the same as text and as a number (a big whole
    // double may read as text in exponent form, which the reader allows).
    const bool digits = text.find_first_not_of("-0123456789") == std::string::npos;
    if (const auto n = v.integer(); n && v.isNumber() && digits && text != std::to_string(*n)) std::abort();
    if (v.count() > 0 && !(v.isArray() || v.isObject())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto feed = bolt::net::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!feed) {
    if (feed.error().empty()) std::abort();
    return 0;
  }
  const bolt::net::JsonValue games = (*feed)["games"];
  (void)(*feed)["version"].integer();
  for (std::size_t i = 0; games.isArray() && i < games.count(); ++i) {
    const bolt::net::JsonValue entry = games[i];
    if (entry.missing()) std::abort();
    readEntry(entry);
  }
  return 0;
}
