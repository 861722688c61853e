/*
 * Checks JSON values for the content readers and turns the first mismatch into an error that says
 * where it is and what was found there.
 */
#include "platform/data/file_reader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace bolt::data {

std::string describeValue(const Json& j) {
  if (j.is_object()) return "an object";
  if (j.is_array()) return "a list";
  if (j.is_string()) return "a string";
  if (j.is_number()) return "a number";
  if (j.is_boolean()) return "a boolean";
  return "null";
}

Error FileReader::at(const std::string& ptr, std::string_view what) const {
  // An empty pointer means the root of the file, so the message leaves that part out.
  return fail(ptr.empty() ? fmt::format("{}: {}", file_, what) : fmt::format("{}: {}: {}", file_, ptr, what));
}

Result<void> FileReader::keys(const Json& j, const std::string& ptr, std::span<const std::string_view> allowed,
                              std::string_view what) const {
  if (!j.is_object()) return at(ptr, fmt::format("expected {} (a JSON object), got {}", what, describeValue(j)));
  // Only unknown keys are refused; a missing one passes, so required keys need their own check.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      return at(ptr + "/" + escapePointer(it.key()),
                fmt::format("unknown key \"{}\" in {} (it may have: {})", it.key(), what, fmt::join(allowed, ", ")));
  return {};
}

Result<float> FileReader::number(const Json& j, const std::string& ptr, float lo, float hi) const {
  if (!j.is_number()) return at(ptr, fmt::format("expected a number, got {}", describeValue(j)));
  const double v = j.get<double>();
  // The range is tested as a double, before narrowing: with a limit of 1, 1.00000001 is refused
  // although it would round to 1 as a float. Written this way, NaN fails too.
  if (!(v >= lo && v <= hi)) return at(ptr, fmt::format("{} is out of range ({} to {})", v, lo, hi));
  return static_cast<float>(v);
}

}  // namespace bolt::data
