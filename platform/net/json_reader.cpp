/*
 * Turns JSON text into a shared, immutable tree and answers lookups with a missing value where
 * something is absent. parseJson feeds the text to a builder that puts each value into the
 * innermost open container, then moves the finished tree into a shared document. A JsonValue pairs
 * that document with a pointer to one node, so a lookup copies no JSON. What the parse throws is
 * caught in parseJson and becomes an error result.
 */
#include "platform/net/json_reader.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/json_depth.h"

namespace bolt::net {

namespace {

using Json = nlohmann::json;

/// Builds the document like the library's own DOM parser, but refuses to open a container
/// beyond the depth limit, which stops the parse at once (the library's recursive copy, dump
/// and comparison then never see a deep tree).
class DepthLimitedBuilder : public nlohmann::json_sax<Json> {
 public:
  Json root;
  // Filled by parse_error; stays empty when the depth limit stopped the parse, which tooDeep
  // reports instead.
  std::string error;
  bool tooDeep = false;

  bool null() override { return add(Json(nullptr)); }
  bool boolean(bool v) override { return add(Json(v)); }
  bool number_integer(number_integer_t v) override { return add(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return add(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return add(Json(v)); }
  bool string(string_t& v) override { return add(Json(std::move(v))); }
  bool binary(binary_t& v) override { return add(Json::binary(std::move(v))); }

  bool start_object(std::size_t) override { return open(Json::object()); }
  bool key(string_t& k) override {
    // Creates the member as null and remembers its slot for the value that follows. A repeated key
    // finds the same slot, so the last value wins: {"a":1,"a":2} gives 2.
    pendingMember_ = &(*open_.back())[std::move(k)];
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t, const std::string&, const Json::exception& e) override {
    // Drop the library's "[json.exception.parse_error.101] " tag; keep where and what.
    std::string_view what = e.what();
    if (auto end = what.find("] "); what.starts_with("[") && end != std::string_view::npos) what.remove_prefix(end + 2);
    // Copies the text, since the view points into the exception, which does not outlive the parse.
    error = what;
    return false;
  }

 private:
  // Stores a value as the root, as a new array element or in the pending member's slot, and
  // returns where it now lives; open keeps that address to fill the container.
  Json* place(Json&& v) {
    if (open_.empty()) {
      root = std::move(v);
      return &root;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    *pendingMember_ = std::move(v);
    return pendingMember_;
  }
  bool add(Json&& v) {
    place(std::move(v));
    return true;
  }
  bool open(Json&& container) {
    // Tested before anything is placed: with 64 containers open, the 65th is refused. Returning
    // false makes the library end the parse without calling parse_error.
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      tooDeep = true;
      return false;
    }
    // A container only grows while it is the innermost open one, so these stay valid.
    open_.push_back(place(std::move(container)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  std::vector<Json*> open_;
  Json* pendingMember_ = nullptr;
};

/// Line and column (both from 1) of the bracket that opens one level too many.
std::string tooDeepAt(std::string_view text, size_t offset) {
  int line = 1, column = 0;
  for (char ch : text.substr(0, offset + 1)) {
    ++column;
    if (ch == '\n') {
      ++line;
      column = 0;
    }
  }
  return fmt::format("at line {}, column {}: nested deeper than {} levels", line, column, kMaxJsonDepth);
}

// Reads the sign apart and the digits as an unsigned magnitude, because the lowest int64_t has a
// magnitude one above the highest.
std::optional<int64_t> integerFromText(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Refuses a lone sign, a second sign as in "+-5" and leading spaces.
  if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  // Digits beyond 64 bits set ec; trailing text, as in "12x", leaves end short of the text's end.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (!negative) {
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<int64_t>(magnitude);
  }
  if (magnitude > kMaxPositive + 1) return std::nullopt;
  // The lowest value is returned directly: its magnitude, 2^63, does not fit int64_t, so it cannot
  // be cast first and negated afterwards.
  return magnitude == kMaxPositive + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
}

}  // namespace

JsonValue JsonValue::operator[](std::string_view key) const {
  if (!node_ || !node_->is_object()) return {};
  // Uses find because the library's const operator[] requires the key to exist.
  auto it = node_->find(key);
  if (it == node_->end()) return {};
  return JsonValue(document_, &*it);
}

JsonValue JsonValue::operator[](std::size_t index) const {
  if (!node_ || !node_->is_array() || index >= node_->size()) return {};
  return JsonValue(document_, &(*node_)[index]);
}

std::size_t JsonValue::count() const {
  // The library reports size 1 for a scalar, so the type is tested first to make it 0.
  if (!node_ || !(node_->is_object() || node_->is_array())) return 0;
  return node_->size();
}

std::string JsonValue::text() const {
  if (!node_) return {};
  switch (node_->type()) {
    case Json::value_t::string:
      return node_->get_ref<const std::string&>();
    case Json::value_t::number_integer:
      return fmt::format("{}", node_->get<int64_t>());
    // The parser stores integers without a minus sign as unsigned, so values above the int64_t
    // maximum still print exactly.
    case Json::value_t::number_unsigned:
      return fmt::format("{}", node_->get<uint64_t>());
    case Json::value_t::number_float:
      // Shortest round trip; an integral value prints without a fraction ("1", not "1.0").
      return fmt::format("{}", node_->get<double>());
    case Json::value_t::boolean:
      return node_->get<bool>() ? "true" : "false";
    default:
      return {};
  }
}

std::optional<int64_t> JsonValue::integer() const {
  if (!node_) return std::nullopt;
  switch (node_->type()) {
    case Json::value_t::number_integer:
      return node_->get<int64_t>();
    case Json::value_t::number_unsigned: {
      const uint64_t v = node_->get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return static_cast<int64_t>(v);
    }
    // Accepts floats that hold a whole number: 1e3 gives 1000, while 2.5 fails the trunc test. The
    // negated range test refuses NaN too.
    case Json::value_t::number_float: {
      const double v = node_->get<double>();
      // 2^63 is exact as a double; the range check must come before the cast.
      if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0) || std::trunc(v) != v) return std::nullopt;
      return static_cast<int64_t>(v);
    }
    case Json::value_t::string:
      return integerFromText(node_->get_ref<const std::string&>());
    default:
      return std::nullopt;
  }
}

// A missing value answers false here and in the type tests below, so isNull tells a null in the
// document from an absent one.
bool JsonValue::isNull() const { return node_ && node_->is_null(); }
bool JsonValue::isObject() const { return node_ && node_->is_object(); }
bool JsonValue::isArray() const { return node_ && node_->is_array(); }
bool JsonValue::isString() const { return node_ && node_->is_string(); }
bool JsonValue::isNumber() const { return node_ && node_->is_number(); }
bool JsonValue::isBool() const { return node_ && node_->is_boolean(); }

Result<JsonValue> parseJson(std::string_view text) {
  try {
    DepthLimitedBuilder builder;
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
      // The builder is not told text offsets, so the text is scanned again for the position, on
      // this failure only.
      if (builder.tooDeep) return fail(tooDeepAt(text, firstTooDeep(text, kMaxJsonDepth)));
      return fail(builder.error.empty() ? std::string("malformed JSON") : builder.error);
    }
    auto document = std::make_shared<const Json>(std::move(builder.root));
    // Taken before the move below, which empties document; the tree itself stays where it is, so
    // the pointer remains valid.
    const Json* root = document.get();
    return JsonValue(std::move(document), root);
  } catch (const std::exception& e) {
    // Out of memory on a huge document, or anything else the library throws: still a value.
    return fail(fmt::format("cannot parse JSON: {}", e.what()));
  }
}

}  // namespace bolt::net
