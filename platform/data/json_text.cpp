#include <fmt/format.h>

#include <algorithm>

#include "platform/data/scene_builder.h"

namespace bolt::data {

namespace {

// Reads nothing but remembers where the parser gave up: the library's own errors for a number
// it cannot hold say neither the line nor the column.
struct WhereItFailed : nlohmann::json_sax<Json> {
  size_t offset = 0;
  std::string token;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception&) override {
    offset = position;
    token = lastToken;
    return false;
  }
};

// Line and column (both from 1) of a byte offset, as an editor counts them.
std::pair<size_t, size_t> lineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const size_t lastBreak = before.rfind('\n');
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  return {line, lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak};
}

}  // namespace

Result<Json> parseJsonText(const std::string& rel, std::string_view text) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
    std::string_view what = e.what();
    const size_t at = what.find("at line ");
    std::string_view detail = at == std::string_view::npos ? what : what.substr(at);
    return fail(fmt::format("{}: malformed JSON {}", rel, detail));
  } catch (const Json::exception&) {
    // A number too large for a double is the one other way text can fail to parse.
    WhereItFailed where;
    Json::sax_parse(text.begin(), text.end(), &where);
    if (where.token.empty()) return fail(fmt::format("{}: cannot be read as JSON", rel));
    const size_t start = where.offset >= where.token.size() ? where.offset - where.token.size() : where.offset;
    const auto [line, column] = lineAndColumn(text, start);
    return fail(fmt::format("{}: line {}, column {}: the number {} is too large to hold", rel, line, column, where.token));
  }
}

}  // namespace bolt::data
