#pragma once
// Debug log: informational lines without levels, echoed to standard error and kept for
// tests and the automation driver.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace bolt {

class Log {
 public:
  void write(std::string line);
  template <class... A>
  void print(fmt::format_string<A...> f, A&&... a) {
    write(fmt::format(f, std::forward<A>(a)...));
  }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  bool echo = true;

 private:
  static constexpr size_t kKeep = 20000;  // older lines are dropped so long runs stay bounded
  std::vector<std::string> lines_;
};

}  // namespace bolt
