/*
 * Converts reflected values to and from JSON by switching on a TypeDesc's kind and recursing
 * through list elements and record fields. fromJson drives read, which checks a value and stores
 * it through an untyped address, and toJson walks the same descriptors the other way. References
 * depend on context, so both directions hand them to the caller's RefCodec callbacks. Errors carry
 * a JSON pointer that is assembled from a chain of Where links only when a message needs it.
 * walkFieldPath uses the same descriptors to find the address and type of a nested value.
 */
#include "platform/data/value_json.h"

#include <fmt/format.h>

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/engine.h"

namespace bolt::data {

namespace {

/// Where a value sits in its file; spelled out as a JSON pointer only when a message needs it,
/// since most values read fine and a string per list element is most of a load's cost.
struct Where {
  const std::string* root = nullptr;  // the outermost pointer; the others step from `up`
  // Borrowed from the caller's stack frame, as `key` is from the JSON or its iterator, so a Where
  // must not outlive the call it is passed to.
  const Where* up = nullptr;
  std::string_view key;
  size_t index = 0;
  bool isIndex = false;

  // Recurses to the outermost link, then appends one step per level on the way back. Root
  // "/objects/0" with key "a/b" and index 2 gives "/objects/0/a~1b/2".
  std::string str() const {
    if (!up) return *root;
    std::string s = up->str();
    s += '/';
    s += isIndex ? std::to_string(index) : escapePointer(key);
    return s;
  }
};

// Keeps the address of `w`, so the parent must stay alive while the child is in use.
Where child(const Where& w, size_t i) { return {nullptr, &w, {}, i, true}; }
Where child(const Where& w, std::string_view key) { return {nullptr, &w, key, 0, false}; }

Error at(const Where& where, std::string what) {
  // An empty pointer means there is no file position to name, or the value is the document root;
  // the message then stands alone without a leading colon.
  const std::string pointer = where.str();
  return fail(pointer.empty() ? std::move(what) : pointer + ": " + what);
}

std::string describe(const Json& j) {
  // Names the type and not the contents, so a large misplaced value cannot flood the message;
  // arrays add their length because a wrong count is a common reason to fail.
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::array:
      return fmt::format("an array of {}", j.size());
    case Json::value_t::object:
      return "an object";
    default:
      return "an unusable value";
  }
}

// Euler angles come out of a quaternion with float noise; a thousandth of a degree keeps
// dumps stable across a load and a second dump.
Json degreesJson(float v) {
  // Widened before rounding so that the result is the double nearest the three-place decimal:
  // 89.99999 becomes 90.0, and 12.3454 becomes 12.345.
  double d = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
  if (d == 0) d = 0;  // no "-0.0"
  return d;
}

Result<float> readFloat(const Json& j, const Where& pointer) {
  if (!j.is_number()) return at(pointer, "expected a number, got " + describe(j));
  // Checked after narrowing: the shortest text of the largest float reads as a double just
  // above it, and must still come back as that float.
  const double d = j.get<double>();
  // Converting a double far beyond float range is undefined, so anything from 1e39 up skips the
  // cast and becomes infinity, which the next test rejects.
  const float f = std::fabs(d) < 1e39 ? static_cast<float>(d) : HUGE_VALF;
  if (!std::isfinite(f)) return at(pointer, fmt::format("{} is out of range for a float", j.dump()));
  return f;
}

// Accepts any JSON number with a whole value that fits an int, so 3, 3.0 and 1e3 all read, while
// 2.5 fails.
Result<int> readInt(const Json& j, const Where& pointer) {
  constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Has to come before the is_number_integer branch, which is also true for unsigned numbers;
  // there a value above the int64 range would wrap before the range check.
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > static_cast<uint64_t>(hi)) return at(pointer, j.dump() + " is out of range for an int");
    return static_cast<int>(j.get<uint64_t>());
  }
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) return at(pointer, j.dump() + " is out of range for an int");
    return static_cast<int>(v);
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return at(pointer, "expected an integer, got " + j.dump());
    // Compared before the cast, since converting an out-of-range double to int is undefined. Both
    // int limits are exact as doubles, so the comparison loses nothing.
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
      return at(pointer, j.dump() + " is out of range for an int");
    return static_cast<int>(d);
  }
  return at(pointer, "expected an integer, got " + describe(j));
}

template <int N>
Result<glm::vec<N, float>> readVector(const Json& j, const Where& pointer) {
  glm::vec<N, float> v(0);
  // The length must match exactly: missing components are not filled in and extra ones are not
  // ignored.
  if (!j.is_array() || j.size() != N)
    return at(pointer, fmt::format("expected an array of {} numbers, got {}", N, describe(j)));
  for (int i = 0; i < N; ++i) {
    auto f = readFloat(j[static_cast<size_t>(i)], child(pointer, static_cast<size_t>(i)));
    if (!f) return Error{f.error()};
    v[i] = *f;
  }
  return v;
}

// Returns 0 to 15, or -1 for a character that is not a hex digit, which readColour tests for.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Result<Vec4> readColour(const Json& j, const Where& pointer) {
  // Anything but a string is read as four plain numbers, which are not limited to the 0 to 1 range
  // that hex digits give.
  if (!j.is_string()) return readVector<4>(j, pointer);
  const std::string& s = j.get_ref<const std::string&>();
  const auto bad = [&] {
    return at(pointer, fmt::format("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"{}\"", s));
  };
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return bad();
  // Alpha starts at 1, so the six-digit form comes out opaque.
  Vec4 c(0, 0, 0, 1);
  // Takes two digits per channel: "#ff800080" gives 255/255 = 1, 128/255 = about 0.502, 0, and
  // alpha 0.502. The size test above guarantees that s[i + 1] exists.
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return bad();
    c[static_cast<int>(k)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return c;
}

Result<std::string> readAsset(const Json& j, const TypeDesc& t, const RefCodec& refs, const Where& pointer) {
  // Null and "" both mean no asset, and neither reaches checkAsset.
  if (j.is_null()) return std::string();
  if (!j.is_string())
    return at(pointer, fmt::format("expected a {} address (\"{}:name\") or null, got {}", t.assetKind, t.assetKind,
                                   describe(j)));
  const std::string& s = j.get_ref<const std::string&>();
  if (s.empty()) return s;
  // The first colon ends the kind, so later colons belong to the name. The part before it must
  // equal assetKind in full, and something must follow it.
  const size_t colon = s.find(':');
  if (colon == std::string::npos || s.compare(0, colon, t.assetKind) != 0 || colon + 1 == s.size())
    return at(pointer, fmt::format("expected a {} address (\"{}:name\"), got \"{}\"", t.assetKind, t.assetKind, s));
  if (refs.checkAsset)
    if (auto r = refs.checkAsset(t.assetKind, s); !r) return at(pointer, r.error());
  return s;
}

Result<ObjectRef> readObjectRef(const Json& j, const RefCodec& refs, const Where& pointer) {
  // Null is handled before the callback is looked at, so a codec without readObject can still read
  // null references.
  if (j.is_null()) return ObjectRef{};
  if (!j.is_string()) return at(pointer, "expected an object path or null, got " + describe(j));
  if (!refs.readObject) return at(pointer, "object references cannot be read here");
  auto r = refs.readObject(j);
  if (!r) return at(pointer, r.error());
  return r;
}

Result<ComponentHandle> readComponentRef(const Json& j, const TypeDesc& t, const RefCodec& refs,
                                         const Where& pointer) {
  if (j.is_null()) return ComponentHandle{};
  if (!j.is_string()) return at(pointer, "expected a component path (\"/A/B#Type\") or null, got " + describe(j));
  const std::string& s = j.get_ref<const std::string&>();
  const ComponentType* target = Registry::get().find(t.target);
  if (!target) return at(pointer, "the field refers to a component type that is not registered");
  // With "/A#1/B#Light" the last "#" splits the text into object path "/A#1/B" and type "Light".
  const size_t hash = s.rfind('#');  // type names have no "#"; object names might
  // Without a "#" the field's own declared type is looked up on the object.
  const ComponentType* want = target;
  if (hash != std::string::npos) {
    const std::string_view name = std::string_view(s).substr(hash + 1);
    want = Registry::get().find(name);
    if (!want) return at(pointer, fmt::format("unknown component type \"{}\"", name));
    // A named type may be more specific than the field's, but must be one of its kind; otherwise
    // the handle would point at a component the field cannot hold.
    if (!want->isA(*target)) return at(pointer, fmt::format("{} is not a {}", want->name, target->name));
  }
  // Only the part before the "#" goes to the codec, so readObject sees plain object paths here as
  // it does for object fields.
  auto obj = readObjectRef(hash == std::string::npos ? j : Json(s.substr(0, hash)), refs, pointer);
  if (!obj) return Error{obj.error()};
  // The codec answers a null ref when it only checks syntax; the reference stays null then.
  if (obj->isNull()) return ComponentHandle{};
  assert(refs.engine && "a codec that reads component references needs its engine");
  // Where asserts are compiled out, a missing engine ends as the "names no live object" error
  // below instead of a null dereference.
  Object* o = refs.engine ? refs.engine->resolve(*obj) : nullptr;
  if (!o) return at(pointer, fmt::format("\"{}\" names no live object", s));
  Component* c = o->find(*want);
  if (!c) return at(pointer, fmt::format("no {} on {}", want->name, o->path()));
  return c->handle();
}

// A leaf is stored in one step after it has been read in full, so a failure cannot leave it half
// written and fromJson needs just one pass.
bool isLeaf(Kind k) { return k != Kind::List && k != Kind::Record; }

template <class T>
void store(void* dst, T v) {
  // The cast is unchecked: T must be the exact type behind `dst`, so a case in read has to pass
  // the type its Kind stands for. A null `dst` is the check-only pass.
  if (dst) *static_cast<T*>(dst) = std::move(v);
}

// Reads `j` as a `t`; with `dst` null it only checks. Leaves write only once fully read, so
// only lists and records need the check-then-write pair that fromJson does.
Result<void> read(void* dst, const TypeDesc& t, const Json& j, const RefCodec& refs, const Where& pointer) {
  switch (t.kind) {
    case Kind::Bool:
      if (!j.is_boolean()) return at(pointer, "expected true or false, got " + describe(j));
      store(dst, j.get<bool>());
      return {};
    case Kind::Int: {
      auto v = readInt(j, pointer);
      if (!v) return Error{v.error()};
      store(dst, *v);
      return {};
    }
    case Kind::Float: {
      auto v = readFloat(j, pointer);
      if (!v) return Error{v.error()};
      store(dst, *v);
      return {};
    }
    case Kind::String:
      if (!j.is_string()) return at(pointer, "expected a string, got " + describe(j));
      store(dst, j.get<std::string>());
      return {};
    case Kind::Vector2: {
      auto v = readVector<2>(j, pointer);
      if (!v) return Error{v.error()};
      store(dst, *v);
      return {};
    }
    case Kind::Vector3: {
      auto v = readVector<3>(j, pointer);
      if (!v) return Error{v.error()};
      store(dst, *v);
      return {};
    }
    // Four-component vectors also take the hex colour strings, since the read goes through
    // readColour.
    case Kind::Vector4: {
      auto v = readColour(j, pointer);
      if (!v) return Error{v.error()};
      store(dst, *v);
      return {};
    }
    // Files hold rotations as three Euler angles in degrees; the field itself stores the
    // quaternion made from them.
    case Kind::Rotation: {
      auto v = readVector<3>(j, pointer);
      if (!v) return Error{v.error()};
      store(dst, eulerDegrees(*v));
      return {};
    }
    case Kind::Asset: {
      auto v = readAsset(j, t, refs, pointer);
      if (!v) return Error{v.error()};
      // Sets only the path, through the AssetRef type, and leaves the rest of the field's object
      // alone.
      if (dst) static_cast<AssetRef*>(dst)->path = std::move(*v);
      return {};
    }
    case Kind::Object: {
      auto v = readObjectRef(j, refs, pointer);
      if (!v) return Error{v.error()};
      store(dst, *v);
      return {};
    }
    case Kind::Component: {
      auto v = readComponentRef(j, t, refs, pointer);
      if (!v) return Error{v.error()};
      store(dst, *v);
      return {};
    }
    case Kind::List: {
      if (!j.is_array()) return at(pointer, "expected an array, got " + describe(j));
      // Tested before the resize and the loop, so an oversized list costs neither memory nor time.
      if (j.size() > kMaxListLength)
        return at(pointer, fmt::format("a list of {} values, more than the {} a list may hold", j.size(), kMaxListLength));
      // The list takes the length of the JSON array before its elements are written, because t.at
      // needs them to exist. In the check-only pass nothing is resized and a null address is
      // handed down at each level.
      if (dst) t.resize(dst, j.size());
      for (size_t i = 0; i < j.size(); ++i)
        if (auto r = read(dst ? t.at(dst, i) : nullptr, *t.element, j[i], refs, child(pointer, i)); !r)
          return r;
      return {};
    }
    case Kind::Record: {
      if (!j.is_object())
        return at(pointer,
                  fmt::format("expected an object{}, got {}", t.name.empty() ? "" : " (" + t.name + ")", describe(j)));
      // Visits the keys in the JSON, not the fields of the type, so a field left out keeps its
      // current value and {} changes nothing.
      for (const auto& [key, value] : j.items()) {
        const FieldDesc* f = t.field(key);
        // Made before the field lookup so that an unknown key is reported at its own position
        // rather than at the record's.
        const Where inner = child(pointer, std::string_view(key));
        if (!f) return at(inner, fmt::format("{} has no field \"{}\"", t.name.empty() ? "the record" : t.name, key));
        if (auto r = read(dst ? f->address(dst) : nullptr, *f->type, value, refs, inner); !r) return r;
      }
      return {};
    }
  }
  return at(pointer, "unsupported value type");
}

}  // namespace

// The shortest decimal that reads back as the same float, so dumps stay readable
// (0.1 rather than 0.10000000149011612) and a dump of a dump is the same text.
Json floatJson(float v) {
  // JSON has no spelling for infinity or NaN.
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  double d = v;
  // Parsing the short text as a double is the point: 0.1f prints as "0.1", which reads as the
  // double 0.1, whereas widening the float directly would keep its extra digits.
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}


std::string escapePointer(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  // Escapes in one pass over the input, so a "~" that it writes is never escaped again: the key
  // "~1" becomes "~01", and "a/b" becomes "a~1b".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

Json toJson(const void* value, const TypeDesc& t, const RefCodec& refs) {
  switch (t.kind) {
    case Kind::Bool:
      return *static_cast<const bool*>(value);
    case Kind::Int:
      return *static_cast<const int*>(value);
    case Kind::Float:
      return floatJson(*static_cast<const float*>(value));
    case Kind::String:
      return *static_cast<const std::string*>(value);
    case Kind::Vector2: {
      const Vec2& v = *static_cast<const Vec2*>(value);
      return Json::array({floatJson(v.x), floatJson(v.y)});
    }
    case Kind::Vector3: {
      const Vec3& v = *static_cast<const Vec3*>(value);
      return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)});
    }
    case Kind::Vector4: {
      const Vec4& v = *static_cast<const Vec4*>(value);
      return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z), floatJson(v.w)});
    }
    case Kind::Rotation: {
      // The reverse of the Rotation case in read, with the angles rounded by degreesJson instead
      // of written as shortest floats.
      const Vec3 e = toEulerDegrees(*static_cast<const Quat*>(value));
      return Json::array({degreesJson(e.x), degreesJson(e.y), degreesJson(e.z)});
    }
    case Kind::Asset: {
      const AssetRef& a = *static_cast<const AssetRef*>(value);
      // An empty reference is written as null, which readAsset turns back into an empty path.
      return a.empty() ? Json(nullptr) : Json(a.path);
    }
    case Kind::Object: {
      const ObjectRef r = *static_cast<const ObjectRef*>(value);
      // A codec without a writer yields null, here and for components, so a caller that does not
      // care about references can leave both callbacks unset.
      return refs.writeObject ? refs.writeObject(r) : Json(nullptr);
    }
    case Kind::Component: {
      const ComponentHandle& h = *static_cast<const ComponentHandle*>(value);
      return refs.writeComponent ? refs.writeComponent(h, t) : Json(nullptr);
    }
    case Kind::List: {
      Json out = Json::array();
      // The descriptor's accessors take a mutable pointer; here and for records the value is only
      // read through it.
      void* list = const_cast<void*>(value);
      const size_t n = t.size(list);
      for (size_t i = 0; i < n; ++i) out.push_back(toJson(t.at(list, i), *t.element, refs));
      return out;
    }
    case Kind::Record: {
      Json out = Json::object();
      void* rec = const_cast<void*>(value);
      // Writes each field the type declares, including those that hold their default value.
      for (const FieldDesc& f : t.fields) out[f.name] = toJson(f.address(rec), *f.type, refs);
      return out;
    }
  }
  return nullptr;
}

Result<void> fromJson(void* value, const TypeDesc& t, const Json& j, const RefCodec& refs, const std::string& pointer) {
  // Points at the caller's string, which outlives the reads below.
  const Where where{&pointer, nullptr, {}, 0, false};
  if (isLeaf(t.kind)) return read(value, t, j, refs, where);
  // The first pass has no destination, so an error in the last element of a list is found before
  // the first one is changed. The codec's callbacks therefore run twice for references and assets
  // inside lists and records, and must give the same answer both times.
  if (auto r = read(nullptr, t, j, refs, where); !r) return r;
  return read(value, t, j, refs, where);
}

// An empty `tail` gives the field itself. With a list field "items" and the tail "2.count", the
// first step takes element 2 and the second its "count" field, so each round needs the type found
// by the one before.
Result<FieldTarget> walkFieldPath(void* owner, const FieldDesc& first, std::string_view tail) {
  FieldTarget at{first.address(owner), first.type};
  std::string walked = first.name;
  while (!tail.empty()) {
    const size_t dot = tail.find('.');
    const std::string_view step = tail.substr(0, dot);
    tail = dot == std::string_view::npos ? std::string_view{} : tail.substr(dot + 1);
    // Refuses "a..b" and also a trailing dot as in "a.", where the loop would otherwise end as if
    // the dot were not there.
    if (step.empty() || (dot != std::string_view::npos && tail.empty()))
      return fail(fmt::format("empty step in the field path after \"{}\"", walked));
    const TypeDesc& t = *at.type;
    if (t.kind == Kind::List) {
      size_t index = 0;
      auto [ptr, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
      // The whole step has to be digits: "2x" stops early at the "x", and "-1" fails because the
      // index is unsigned.
      if (ec != std::errc() || ptr != step.data() + step.size())
        return fail(fmt::format("{} is a list: \"{}\" is not an index", walked, step));
      const size_t n = t.size(at.address);
      // The bounds are tested before t.at, and against the live list, so the valid range follows
      // its current length.
      if (index >= n) return fail(fmt::format("{} has {} element(s): index {} is out of range", walked, n, index));
      at = {t.at(at.address, index), t.element};
    } else if (t.kind == Kind::Record) {
      const FieldDesc* f = t.field(step);
      if (!f) return fail(fmt::format("{} ({}) has no field \"{}\"", walked, t.name, step));
      at = {f->address(at.address), f->type};
    } else {
      // Reached when steps remain but the value is neither a list nor a record; vector components,
      // for example, cannot be addressed this way.
      return fail(fmt::format("{} ({}) has no part \"{}\"", walked, t.name, step));
    }
    // Extended only after a step succeeds, so messages name the part of the path that was actually
    // reached.
    walked += '.';
    walked += step;
  }
  // The address points into the owner's own storage, so use it before the owner goes away or a
  // list along the path is resized.
  return at;
}

}  // namespace bolt::data
