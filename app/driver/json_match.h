#pragma once
// The comparison behind a command's "expect".
#include "platform/data/value_json.h"

namespace bolt::app {

/// Numbers a driver compares are equal within this much.
inline constexpr double kExpectTolerance = 1e-4;
/// Plus what storing the expected value in a float field can change (half a unit in the last
/// place of a float, relative), so 123456.7 still matches the float it becomes.
inline constexpr double kFloatStorage = 1.0 / (1 << 23);

/// True when `actual` equals `expected` as JSON, numbers within kExpectTolerance (an integer
/// and a float compare as numbers); objects need the same keys, lists the same length.
bool jsonMatches(const data::Json& actual, const data::Json& expected);

}  // namespace bolt::app
