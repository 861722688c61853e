/*
 * Builds progress keys whose names are put together at run time, by joining a prefix and a suffix;
 * the store is not touched until a caller reads or writes through the returned key.
 */
#include "base/progress_keys.h"

#include <cassert>

namespace bolt::base::keys {

namespace {

ComposedIntKey composed(std::string_view prefix, std::string_view suffix) {
  std::string name;
  name.reserve(prefix.size() + suffix.size());
  name.append(prefix).append(suffix);
  // The key owns its text, so it outlives the temporary strings the callers pass in.
  return ComposedIntKey{std::move(name), 0};
}

}  // namespace

// std::to_string writes plain decimal: no leading zeros, no separators.
ComposedIntKey Level(int n) { return composed("Level", std::to_string(n)); }
ComposedIntKey Stars(int n) { return composed("Stars", std::to_string(n)); }
ComposedIntKey item(std::string_view heroName) { return composed("item", heroName); }

// Number first, then name: 2 and "t1" give "color2t1".
ComposedIntKey color(int n, std::string_view heroName) {
  assert(n >= 1 && n <= 3 && "hero 0's colours are color1 to color3 plus its name");
  return composed("color" + std::to_string(n), heroName);
}

ComposedIntKey color(int n) {
  // Like the assert above, this vanishes when NDEBUG is defined.
  assert(n >= 4 && n <= 9 && "the fixed colour keys are color4 to color9");
  return composed("color", std::to_string(n));
}

}  // namespace bolt::base::keys
