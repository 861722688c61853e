// The JSON reader over documents shaped like the cross-promotion feed, and over hostile input.
#include "platform/net/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace bolt::net {
namespace {

// Literal JSON goes into parseJson, and the tests check the values or the error text that come
// back. Tests that expect success go through parsed(), which records a failure with the source and
// the reader's error, then returns a missing JsonValue so that later expectations still run. Tests
// that expect rejection call parseJson directly and look for fragments of the message. A lookup
// gives another JsonValue, so lookups chain without a check between steps, and each value keeps
// the parsed tree alive by itself.
JsonValue parsed(const std::string& text) {
  auto r = parseJson(text);
  EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error());
  return r.ok() ? *r : JsonValue{};
}

TEST(JsonReader, ScalarsReadAsText) {
  // Null, arrays and objects all read as empty text, the same as a JSON string with nothing in it,
  // so a caller that must tell them apart has to ask for the kind.
  const std::pair<const char*, const char*> cases[] = {
      {R"("Bolt Racer")", "Bolt Racer"},
      {R"("a\nb \u00e9")", "a\nb \xc3\xa9"},
      {R"("")", ""},
      {"7", "7"},
      {"-7", "-7"},
      {"2.5", "2.5"},
      {"1.0", "1"},  // an integral value never shows a fraction
      {"1e3", "1000"},
      {"0.1", "0.1"},
      {"-0.25", "-0.25"},
      {"1e20", "1e+20"},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"18446744073709551615", "18446744073709551615"},
      // beyond 64 bits an integer is read as the nearest double
      {"123456789012345678901234567890", "1.2345678901234568e+29"},
      {"true", "true"},
      {"false", "false"},
      {"null", ""},
      {"[1, 2]", ""},
      {R"({"a": 1})", ""},
  };
  for (auto [source, text] : cases) {
    SCOPED_TRACE(source);
    EXPECT_EQ(parsed(source).text(), text);
  }
}

TEST(JsonReader, MembersElementsAndCounts) {
  const JsonValue feed = parsed(R"({
    "title": 12,
    "games": [
      {"packagename": "bolt.racer", "GameName": "Bolt Racer", "icon": "http://x/racer.png"},
      {"packagename": "bolt.city", "BannerAd": "1", "Slider": 0},
      {"packagename": "bolt.drone", "GameName": 2048, "note": null}
    ],
    "empty": {}, "dup": 1, "dup": 2
  })");
  EXPECT_TRUE(feed.isObject());
  // Five members are written, but title, games, empty and dup are the four distinct keys.
  EXPECT_EQ(feed.count(), 4u);  // the duplicate key counts once; the last one stands
  EXPECT_EQ(feed["dup"].text(), "2");
  EXPECT_EQ(feed["title"].text(), "12");
  const JsonValue games = feed["games"];
  EXPECT_TRUE(games.isArray());
  ASSERT_EQ(games.count(), 3u);
  EXPECT_EQ(games[0]["GameName"].text(), "Bolt Racer");
  // at() and member() must reach the same values as the two bracket operators.
  EXPECT_EQ(games.at(1).member("packagename").text(), "bolt.city");
  EXPECT_EQ(games[2]["GameName"].text(), "2048");
  EXPECT_EQ(games[0].count(), 3u);
  EXPECT_EQ(feed["empty"].count(), 0u);
  EXPECT_TRUE(feed["empty"].isObject());
  EXPECT_EQ(games[0]["icon"].count(), 0u);  // a string has no members

  // present-but-null is not missing
  EXPECT_TRUE(games[2]["note"].isNull());
  EXPECT_FALSE(games[2]["note"].missing());
  // The text matches that of a missing member, so telling the two apart takes isNull() or
  // missing().
  EXPECT_EQ(games[2]["note"].text(), "");
}

TEST(JsonReader, MissingValuesChainSafely) {
  const JsonValue feed = parsed(R"({"games": [{"icon": "a"}], "title": "t"})");
  // Each row must end in a missing value, whichever step of the chain failed. The index made from
  // -1 is the largest size_t, so a bounds test that added one to it would wrap to zero and let it
  // through.
  const JsonValue lookups[] = {
      feed["nothing"],
      feed["nothing"]["deeper"][3]["still"],
      feed["games"][1],                  // past the end
      feed["games"][static_cast<std::size_t>(-1)],
      feed["games"]["icon"],             // a key into an array
      feed[0],                           // an index into an object
      feed["title"]["x"],                // a key into a string
      feed["title"][0],
      JsonValue{},
  };
  for (const JsonValue& v : lookups) {
    EXPECT_TRUE(v.missing());
    EXPECT_FALSE(v.isNull());
    EXPECT_FALSE(v.isObject() || v.isArray() || v.isString() || v.isNumber() || v.isBool());
    EXPECT_EQ(v.count(), 0u);
    EXPECT_EQ(v.text(), "");
    EXPECT_FALSE(v.integer().has_value());
  }
}

TEST(JsonReader, IntegersFromNumbersAndDecimalText) {
  // A JSON number converts when its value is whole and fits: 4.0 gives 4, while 4.5 has a fraction
  // and 1e19 exceeds the int64_t maximum of about 9.22e18. Text is stricter, taking one optional
  // sign and decimal digits, so 4.0 in quotes is refused and 007 is 7. The quoted minimum matters
  // because its magnitude is one more than INT64_MAX, so parsing the digits as a positive int64_t
  // and then negating would overflow.
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {"5", 5},
      {"-5", -5},
      {"4.0", 4},
      {"1e3", 1000},
      {R"("42")", 42},
      {R"("-3")", -3},
      {R"("+3")", 3},
      {R"("007")", 7},
      {"9223372036854775807", INT64_MAX},
      {R"("-9223372036854775808")", INT64_MIN},
      {"4.5", std::nullopt},
      {"1e19", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {R"("9223372036854775808")", std::nullopt},
      {R"("4.0")", std::nullopt},
      {R"(" 4")", std::nullopt},
      {R"("4 ")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("-")", std::nullopt},
      {R"("+-4")", std::nullopt},
      {R"("0x10")", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (auto [source, expected] : cases) {
    SCOPED_TRACE(source);
    EXPECT_EQ(parsed(source).integer(), expected);
  }
}

TEST(JsonReader, MalformedInputIsAnErrorWithItsPlace) {
  // The sources are std::string so that the row with an embedded NUL keeps all 8 bytes; the NUL is
  // the fifth, hence column 5. In the trailing comma row, column 17 is the closing bracket found
  // where a value was due.
  const std::pair<std::string, const char*> cases[] = {
      {"", "unexpected end of input"},
      {"   \n ", "unexpected end of input"},
      {"{", "line 1, column 2: syntax error while parsing object key - unexpected end of input"},
      {R"({"games": [1, 2,]})", "line 1, column 17"},
      {R"({"a" 1})", "expected ':'"},
      {"{'a': 1}", "invalid literal"},
      {"nul", "invalid literal"},
      {"[1] [2]", "expected end of input"},
      {"\"caf\xff\"", "ill-formed UTF-8"},
      {"\"tab\there\"", "control character"},
      {"1e999", "number overflow"},
      {std::string("[1, \0 2]", 8), "line 1, column 5"},
      {"{\"a\":\n  tru}", "line 2, column"},
  };
  for (const auto& [source, message] : cases) {
    SCOPED_TRACE(source);
    auto r = parseJson(source);
    // This has to stop the test on an unexpected success, because the lines below read error().
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(message), std::string::npos) << r.error();
    EXPECT_EQ(r.error().find("json.exception"), std::string::npos) << "the library's tag stays out: " << r.error();
  }
}

TEST(JsonReader, NestingIsCappedNotRecursedInto) {
  // Wraps the number 1 in depth levels: with depth 2 and square brackets it gives [[1]].
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "1";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  // At the limit it reads, and the innermost value is reachable.
  JsonValue v = parsed(nested(kMaxJsonDepth, "[", "]"));
  // Each step replaces v with its own first element, so after kMaxJsonDepth steps v is the 1 in
  // the middle.
  for (int i = 0; i < kMaxJsonDepth; ++i) v = v[0];
  EXPECT_EQ(v.text(), "1");
  EXPECT_EQ(parsed(nested(kMaxJsonDepth, R"({"a":)", "}"))["a"]["a"].count(), 1u);

  // The last input never closes its brackets, so the depth error has to be raised on the way in,
  // before the end of input is reached.
  for (const std::string& deep : {nested(kMaxJsonDepth + 1, "[", "]"), nested(100000, "[", "]"),
                                  nested(100000, R"({"a":)", "}"), std::string(100000, '[')}) {
    auto r = parseJson(deep);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("nested deeper than 64 levels"), std::string::npos) << r.error();
  }
  auto r = parseJson(nested(kMaxJsonDepth + 1, "[", "]"));
  // The 65th opening bracket is the first one over the limit of 64, and the error points at it.
  EXPECT_NE(r.error().find("line 1, column 65"), std::string::npos) << r.error();

  // Brackets inside strings are text, not nesting.
  EXPECT_EQ(parsed("[\"" + std::string(200, '[') + "\"]")[0].text().size(), 200u);
}

TEST(JsonReader, AValueKeepsItsDocumentAlive) {
  JsonValue icon;
  {
    auto doc = parseJson(R"({"games": [{"icon": "http://x/racer.png"}]})");
    ASSERT_TRUE(doc.ok());
    icon = (*doc)["games"][0]["icon"];
  }
  // The parse result went out of scope with the block above, so this read works because icon
  // shares ownership of the tree; a bare pointer into it would dangle here.
  EXPECT_EQ(icon.text(), "http://x/racer.png");
}

}  // namespace
}  // namespace bolt::net
