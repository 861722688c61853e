// The comparison behind "expect".
#include <gtest/gtest.h>

#include "app/driver/json_match.h"

namespace bolt::app {
namespace {

TEST(JsonMatch, NumbersWithinToleranceAndStructuresExactly) {
  struct Case {
    const char* actual;
    const char* expected;
    bool match;
  };
  const Case cases[] = {
      {"1", "1.0", true},
      {"0.30000001192092896", "0.3", true},
      {"0.3002", "0.3", false},
      {"123456.703125", "123456.7", true},  // a float field keeps about seven digits
      {"123470", "123456.7", false},
      {"1000.05", "1000", false},  // the tolerance is absolute, not a share of the value
      {"[1, 2, 3.00001]", "[1, 2, 3]", true},
      {"[1, 2, 3]", "[1, 2]", false},
      {R"({"a": 1, "b": [true]})", R"({"b": [true], "a": 1.00001})", true},
      {R"({"a": 1, "b": 2})", R"({"a": 1})", false},
      {R"({"a": 1})", R"({"a": 1, "b": null})", false},
      {"null", "null", true},
      {"0", "null", false},
      {"0", "false", false},
      {R"("1")", "1", false},
      {R"("Sample")", R"("Sample")", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(jsonMatches(data::Json::parse(c.actual), data::Json::parse(c.expected)), c.match)
        << c.actual << " vs " << c.expected;
}

}  // namespace
}  // namespace bolt::app
