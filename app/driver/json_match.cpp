/*
 * Compares two JSON values by walking arrays and objects in step: numbers get a tolerance, other
 * leaf values must be equal in type and content.
 */
#include "app/driver/json_match.h"

#include <algorithm>
#include <cmath>

namespace bolt::app {

using data::Json;

bool jsonMatches(const Json& actual, const Json& expected) {
  if (actual.is_number() && expected.is_number()) {
    const double a = actual.get<double>(), e = expected.get<double>();
    // The margin grows with the expected value: 0 allows 0.0001, while 1000000 allows about 0.119.
    return std::fabs(a - e) <= kExpectTolerance + kFloatStorage * std::fabs(e);
  }
  if (actual.type() != expected.type()) return false;
  if (actual.is_array()) {
    if (actual.size() != expected.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i)
      if (!jsonMatches(actual[i], expected[i])) return false;
    return true;
  }
  if (actual.is_object()) {
    if (actual.size() != expected.size()) return false;
    // With equal sizes, finding each expected key also rules out extra ones in `actual`.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      auto found = actual.find(it.key());
      if (found == actual.end() || !jsonMatches(*found, it.value())) return false;
    }
    return true;
  }
  return actual == expected;
}

}  // namespace bolt::app
