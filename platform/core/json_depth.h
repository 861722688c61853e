#pragma once
// A bracket scan that finds JSON nested too deeply before any recursive parser or writer sees it.
#include <cstddef>
#include <string_view>

namespace bolt {

/// The offset of the first '[' or '{' (outside strings) that opens more than `maxDepth` levels,
/// or npos when the text stays within them. Not a validator: malformed text just scans on.
inline size_t firstTooDeep(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > maxDepth) return i;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace bolt
