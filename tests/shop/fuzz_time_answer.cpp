// Fuzzes the time service's answer: no text may crash the parser, and an accepted answer must
// be one the daily reward can count with (a valid day number and second of the day) that reads
// back the same when written out again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shop/time_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)bolt::shop::secondsOfDay(text);
  (void)bolt::shop::dateNumber(text);
  const auto answer = bolt::shop::parseTimeAnswer(text);
  if (!answer) return 0;
  const auto seconds = bolt::shop::secondsOfDay(answer->time);
  const auto day = bolt::shop::dateNumber(answer->date);
  if (!seconds || *seconds < 0 || *seconds >= 24 * 3600) std::abort();
  if (!day || *day < 0 || *day > 99991231) std::abort();
  const auto again = bolt::shop::parseTimeAnswer(answer->date + "/" + answer->time);
  if (!again || again->date != answer->date || again->time != answer->time) std::abort();
  return 0;
}
