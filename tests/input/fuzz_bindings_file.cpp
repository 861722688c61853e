// Fuzzes the key bindings file: no text may crash the reader, and bindings it accepts must
// write out to a file it reads back to the same bindings (the settings panel saves them so).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/input/bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read = bolt::input::parseBindings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read) {
    if (read.error().empty()) std::abort();
    return 0;
  }
  read->addMissingDefaults();
  const std::string written = bolt::input::bindingsJson(*read);
  auto again = bolt::input::parseBindings(written);
  if (!again || bolt::input::bindingsJson(*again) != written) std::abort();
  return 0;
}
