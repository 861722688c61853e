/*
 * Reads the stack of open files: top down to show a route, innermost first to explain an error,
 * and by name to spot a cycle.
 */
#include "platform/data/load_chain.h"

#include <algorithm>

#include <fmt/format.h>

namespace bolt::data {

bool LoadChain::contains(std::string_view file) const {
  return std::any_of(steps_.begin(), steps_.end(), [&](const Step& s) { return s.file == file; });
}

std::string LoadChain::reachedBy() const {
  std::string out;
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    // The wording follows the pointer's ending: "/objects/2/include" gives "included by",
    // "/objects/0/template" gives "needed by".
    const std::string_view how = std::string_view(it->pointer).ends_with("/include") ? "included by" : "needed by";
    out += fmt::format("{}{} {}: {}", out.empty() ? " (" : ", ", how, it->file, it->pointer);
  }
  return out.empty() ? out : out + ")";
}

std::string LoadChain::through(std::string_view file) const {
  std::string out;
  for (const Step& s : steps_) out += s.file + " -> ";
  return out.append(file);
}

}  // namespace bolt::data
