/*
 * Turns the raw JSON of one command into typed values and keeps at most one complaint on the way.
 * The typed getters look a key up, check its shape and, on a mismatch, record a message and hand
 * back an empty value. An absent optional argument and a malformed one therefore look alike to the
 * caller; only ok() tells them apart, so a handler must check it before acting on what it read.
 */
#include "app/driver/args.h"

#include <cmath>

#include <fmt/format.h>

namespace bolt::app {

using data::Json;

std::string describeJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unexpected value";
  }
}

bool Args::has(std::string_view key) const { return find(key) != nullptr; }

// A key given as JSON null counts as present here, so the typed getters reject it instead of
// treating it as absent.
const Json* Args::find(std::string_view key) const {
  auto it = command_.find(key);
  return it == command_.end() ? nullptr : &*it;
}

void Args::problem(std::string message) {
  if (!problem_) problem_ = std::move(message);
}

const Json* Args::typed(std::string_view key, bool (Json::*is)() const noexcept, std::string_view what) {
  const Json* j = find(key);
  if (j && !(j->*is)()) {
    problem(fmt::format("\"{}\" must be {}, got {}", key, what, describeJson(*j)));
    return nullptr;
  }
  return j;
}

std::string Args::string(std::string_view key) {
  // Presence is checked first because optString lets a missing key pass; a present but empty
  // string is accepted.
  if (!has(key)) {
    problem(fmt::format("missing argument \"{}\"", key));
    return {};
  }
  return optString(key).value_or("");
}

std::optional<std::string> Args::optString(std::string_view key) {
  const Json* j = typed(key, &Json::is_string, "a string");
  return j ? std::optional(j->get<std::string>()) : std::nullopt;
}

std::optional<double> Args::optNumber(std::string_view key) {
  const Json* j = typed(key, &Json::is_number, "a number");
  return j ? std::optional(j->get<double>()) : std::nullopt;
}

std::optional<long long> Args::optInteger(std::string_view key) {
  const Json* j = typed(key, &Json::is_number, "a whole number");
  if (!j) return std::nullopt;
  const double d = j->get<double>();
  // 3.0 is accepted as 3 and 3.5 is refused; NaN is refused too, since it never equals its own
  // floor.
  if (d != std::floor(d)) {
    problem(fmt::format("\"{}\" must be a whole number, got {}", key, d));
    return std::nullopt;
  }
  // Infinity equals its own floor and is caught here. The bound also lies below 2^53, up to which
  // a double holds whole numbers exactly.
  if (std::fabs(d) > 1e15) {
    problem(fmt::format("\"{}\" is too large", key));
    return std::nullopt;
  }
  return static_cast<long long>(d);
}

std::optional<bool> Args::optBool(std::string_view key) {
  const Json* j = typed(key, &Json::is_boolean, "true or false");
  return j ? std::optional(j->get<bool>()) : std::nullopt;
}

std::optional<Vec3> Args::optVec3(std::string_view key) {
  const Json* j = find(key);
  if (!j) return std::nullopt;
  const bool shaped = j->is_array() && j->size() == 3 && (*j)[0].is_number() && (*j)[1].is_number() && (*j)[2].is_number();
  if (!shaped) {
    problem(fmt::format("\"{}\" must be a list of 3 numbers [x, y, z], got {}", key, j->dump()));
    return std::nullopt;
  }
  const Vec3 v((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
  // Checked after narrowing: 1e39 is a finite double but becomes infinite as a float.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
    problem(fmt::format("\"{}\" must hold finite numbers", key));
    return std::nullopt;
  }
  return v;
}

const Json* Args::optObject(std::string_view key) { return typed(key, &Json::is_object, "an object"); }

}  // namespace bolt::app
