// Fuzzes the JSON reader: no input may crash it, and whatever parses must answer every lookup
// consistently (counts match the elements that are there, lookups past them are missing).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/net/json_reader.h"

namespace {

void walk(const bolt::net::JsonValue& v, int depth) {
  if (depth > bolt::net::kMaxJsonDepth + 1) std::abort();  // the cap let a deeper tree through
  (void)v.text();
  (void)v.integer();
  const std::size_t n = v.count();
  if (n > 0 && !(v.isArray() || v.isObject())) std::abort();
  if (v.isArray()) {
    for (std::size_t i = 0; i < n; ++i) {
      const bolt::net::JsonValue e = v[i];
      if (e.missing()) std::abort();
      walk(e, depth + 1);
    }
    if (!v[n].missing()) std::abort();
  }
  if (!v["games"].missing() && !v.isObject()) std::abort();
  if (v.isObject()) walk(v["games"], depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto r = bolt::net::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!r) {
    if (r.error().empty()) std::abort();
    return 0;
  }
  walk(*r, 1);
  return 0;
}
