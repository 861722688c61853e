#include "platform/core/log.h"

#include <cstdio>

namespace bolt {

void Log::write(std::string line) {
  if (echo) std::fprintf(stderr, "%s\n", line.c_str());
  if (lines_.size() >= kKeep) lines_.erase(lines_.begin(), lines_.begin() + kKeep / 2);
  lines_.push_back(std::move(line));
}

}  // namespace bolt
