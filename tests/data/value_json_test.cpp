/*
 * Checks the conversion between JSON values and component fields, and the walk along a dotted path
 * to a value inside a field. The fixture sets up an engine with two objects and a codec whose
 * callbacks turn object paths into references and back; set() and get() run one Gadget field
 * through fromJson and toJson with it. The tests cover round trips, exact error texts, and the
 * rule that a failed read leaves the gadget unchanged. The path tests check that a walk yields the
 * real address and type of a value, or says where it had to stop.
 */
#include "platform/data/value_json.h"

#include <gmock/gmock.h>

#include "tests/data/data_fixture.h"

namespace datatest {
namespace {

using data::Json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class ValueJsonTest : public ::testing::Test {
 protected:
  // The callbacks capture the fixture and the codec holds a pointer to its engine, so the codec
  // can be used only while the fixture lives.
  void SetUp() override {
    registerTypes();
    a = engine.create("A");
    b = engine.create("B");
    codec.engine = &engine;
    // Paths in the active scene, as the driver writes them.
    codec.readObject = [this](const Json& j) -> Result<ObjectRef> {
      Object* o = engine.findPath(j.get<std::string>());
      if (!o) return fail("no object " + j.get<std::string>());
      return o->ref();
    };
    // A reference that no longer resolves is written as null, the same as one that was never set.
    codec.writeObject = [this](ObjectRef r) -> Json {
      Object* o = engine.resolve(r);
      return o ? Json(o->path()) : Json(nullptr);
    };
    // Needed because snapshot() writes every field, buddy included. It gives only the object's
    // path and ignores the type. There is no reading counterpart here, so these tests do not set
    // component references.
    codec.writeComponent = [this](const ComponentHandle& h, const TypeDesc&) -> Json {
      Object* o = engine.resolve(h.object);
      return o ? Json(o->path()) : Json(nullptr);
    };
  }

  // The result of the lookup is dereferenced directly, so the name must be a registered field of
  // Gadget.
  const FieldDesc& field(std::string_view name) { return *Registry::get().of<Gadget>().findField(name); }
  // The address passes through void*, which loses the type, so owner() first converts to
  // Component*, the type the accessor expects. The last argument is the pointer that error
  // messages begin with; with "/f" a fault in the second list element reads "/f/1: ...".
  Result<void> set(Gadget& g, std::string_view name, const Json& j, const std::string& ptr = "/f") {
    return data::fromJson(field(name).address(owner(g)), *field(name).type, j, codec, ptr);
  }
  Json get(Gadget& g, std::string_view name) {
    return data::toJson(field(name).address(owner(g)), *field(name).type, codec);
  }
  /// Field accessors take the component base, as the loader hands them.
  static void* owner(Gadget& g) { return static_cast<Component*>(&g); }
  /// Every field of the gadget, to see that a failed read touched nothing.
  Json snapshot(Gadget& g) {
    Json out;
    for (const FieldDesc& f : Registry::get().of<Gadget>().fields) out[f.name] = get(g, f.name);
    return out;
  }

  Engine engine;
  Object* a = nullptr;
  Object* b = nullptr;
  data::RefCodec codec;
};

TEST_F(ValueJsonTest, ReadsEveryKindAndWritesItBack) {
  struct Case {
    const char* field;
    const char* in;
    const char* out;
  };
  // Input and output differ where the written form is normalised. In "#ff8000" the byte 80 is 128
  // / 255 = 0.5019608 and the missing alpha becomes 1, while "#FF000000" sets alpha to 0. An angle
  // of -90 comes back as 270, an empty address as null, and a record lists its unset fields with
  // their defaults.
  const Case cases[] = {
      {"on", "true", "true"},
      {"count", "-7", "-7"},
      {"count", "2.0", "2"},  // a float without a fraction is an integer
      {"speed", "3", "3.0"},
      {"speed", "0.1", "0.1"},  // written as the shortest text that reads back as the same float
      {"label", R"("hi there")", R"("hi there")"},
      {"size", "[1, 2.5]", "[1.0, 2.5]"},
      {"offset", "[1, -2, 3]", "[1.0, -2.0, 3.0]"},
      {"tint", "[0.25, 0.5, 1, 1]", "[0.25, 0.5, 1.0, 1.0]"},
      {"tint", R"("#ff8000")", "[1.0, 0.5019608, 0.0, 1.0]"},
      {"tint", R"("#FF000000")", "[1.0, 0.0, 0.0, 0.0]"},
      {"turn", "[0, 90, 0]", "[0.0, 90.0, 0.0]"},
      {"turn", "[30, 45, 60]", "[30.0, 45.0, 60.0]"},
      {"turn", "[0, -90, 0]", "[0.0, 270.0, 0.0]"},
      {"spark", R"("template:Missile")", R"("template:Missile")"},
      {"spark", R"("")", "null"},
      {"spark", "null", "null"},
      {"clip", R"("clip:boom")", R"("clip:boom")"},
      {"target", R"("/B")", R"("/B")"},
      {"target", "null", "null"},
      {"waypoints", "[[1, 2, 3], [4, 5, 6]]", "[[1.0, 2.0, 3.0], [4.0, 5.0, 6.0]]"},
      {"waypoints", "[]", "[]"},
      {"stops", R"([{"name": "gate", "at": "/A", "wait": 2}])", R"([{"name": "gate", "at": "/A", "wait": 2.0}])"},
      {"stops", R"([{"wait": 1.5}])", R"([{"name": "", "at": null, "wait": 1.5}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.in);
    Gadget g;
    ASSERT_TRUE(set(g, c.field, Json::parse(c.in)));
    EXPECT_EQ(get(g, c.field), Json::parse(c.out));
    // What was written reads back to the same value.
    Gadget again;
    // Compares written forms and not input texts, so values that were normalised on the first pass
    // must stay the same on the second.
    ASSERT_TRUE(set(again, c.field, get(g, c.field)));
    EXPECT_EQ(get(again, c.field), get(g, c.field));
  }
}

TEST_F(ValueJsonTest, BadValuesNameThePointerAndChangeNothing) {
  struct Case {
    const char* field;
    const char* in;
    const char* message;  // the whole message after "/f"
  };
  // 3000000000 is above the int maximum of 2147483647, and 1e300 is above the float maximum of
  // about 3.4e38, though a double holds it. Several list rows have a good part before the bad one,
  // such as [9, 9, 9], which must not reach the field either.
  const Case cases[] = {
      {"on", "1", ": expected true or false, got a number"},
      {"count", "2.5", ": expected an integer, got 2.5"},
      {"count", "3000000000", ": 3000000000 is out of range for an int"},
      {"count", R"("3")", ": expected an integer, got a string"},
      {"speed", R"("fast")", ": expected a number, got a string"},
      {"speed", "1e300", ": 1e+300 is out of range for a float"},
      {"label", "null", ": expected a string, got null"},
      {"size", "[1]", ": expected an array of 2 numbers, got an array of 1"},
      {"offset", R"([1, "x", 3])", "/1: expected a number, got a string"},
      {"tint", R"("#12345")", ": expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#12345\""},
      {"tint", R"("#gg0000")", ": expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#gg0000\""},
      {"turn", "[0, 0]", ": expected an array of 3 numbers, got an array of 2"},
      {"spark", R"("clip:boom")", ": expected a template address (\"template:name\"), got \"clip:boom\""},
      {"spark", R"("template:")", ": expected a template address (\"template:name\"), got \"template:\""},
      {"spark", "5", ": expected a template address (\"template:name\") or null, got a number"},
      {"target", R"("/Nowhere")", ": no object /Nowhere"},
      {"target", "3", ": expected an object path or null, got a number"},
      {"waypoints", R"({"a": 1})", ": expected an array, got an object"},
      {"waypoints", "[[9, 9, 9], [1, 2]]", "/1: expected an array of 3 numbers, got an array of 2"},
      {"stops", R"([{"name": "x"}, {"name": "y", "bogus": 1}])", "/1/bogus: Stop has no field \"bogus\""},
      {"stops", R"([{"name": "x", "at": "/Nowhere"}])", "/0/at: no object /Nowhere"},
      {"stops", R"([{"name": 5}])", "/0/name: expected a string, got a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.in);
    Gadget g;
    // Gives fields values other than their defaults, so a failed read that cleared or partly
    // replaced one of them would differ from the snapshot.
    ASSERT_TRUE(set(g, "count", 11));
    ASSERT_TRUE(set(g, "label", "kept"));
    ASSERT_TRUE(set(g, "target", "/A"));
    ASSERT_TRUE(set(g, "waypoints", Json::parse("[[7, 7, 7]]")));
    ASSERT_TRUE(set(g, "stops", Json::parse(R"([{"name": "old", "at": "/A", "wait": 3}])")));
    const Json before = snapshot(g);
    auto r = set(g, c.field, Json::parse(c.in));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), std::string("/f") + c.message);
    EXPECT_EQ(snapshot(g), before);
  }
}

TEST_F(ValueJsonTest, MessagesWithoutAFileHaveNoPointerPrefix) {
  Gadget g;
  // An empty pointer also drops the colon that would follow it.
  auto r = set(g, "speed", "x", "");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "expected a number, got a string");
}

TEST_F(ValueJsonTest, AssetCheckRunsOnNonEmptyAddressesOfTheRightKind) {
  std::vector<std::string> asked;
  // Captures the local list by reference while the codec lives in the fixture, so the codec must
  // not read addresses once this test body has ended.
  codec.checkAsset = [&](std::string_view kind, std::string_view address) -> Result<void> {
    asked.push_back(std::string(kind) + " " + std::string(address));
    if (address == "template:Nope") return fail("no file templates/Nope.json");
    return {};
  };
  Gadget g;
  EXPECT_TRUE(set(g, "spark", ""));
  EXPECT_TRUE(set(g, "spark", "template:Missile"));
  auto r = set(g, "spark", "template:Nope");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "/f: no file templates/Nope.json");
  // The check runs before the value is stored, so the refused address does not replace the earlier
  // one.
  EXPECT_EQ(g.spark.path, "template:Missile");
  // Two entries for three reads: the empty address stands for no asset and is not asked about.
  EXPECT_THAT(asked, ::testing::ElementsAre("template template:Missile", "template template:Nope"));
}

TEST_F(ValueJsonTest, WalkFieldPathReachesIntoListsAndRecords) {
  Gadget g;
  ASSERT_TRUE(set(g, "stops", Json::parse(R"([{"name": "a"}, {"name": "b", "wait": 4}])")));
  ASSERT_TRUE(set(g, "waypoints", Json::parse("[[1, 2, 3], [4, 5, 6]]")));
  struct Case {
    const char* first;
    const char* tail;
    const void* address;
    Kind kind;
  };
  // The tail holds the steps after the first field, separated by dots; an empty tail means the
  // field itself. "1.name" picks element 1 of stops and then its name. The expected addresses
  // point into the vectors, so both must be filled before the table is built and not resized while
  // it is in use.
  const Case cases[] = {
      {"count", "", &g.count, Kind::Int},
      {"stops", "", &g.stops, Kind::List},
      {"stops", "1", &g.stops[1], Kind::Record},
      {"stops", "1.name", &g.stops[1].name, Kind::String},
      {"stops", "0.wait", &g.stops[0].wait, Kind::Float},
      {"waypoints", "1", &g.waypoints[1], Kind::Vector3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "." + c.tail);
    auto t = data::walkFieldPath(owner(g), field(c.first), c.tail);
    ASSERT_TRUE(t) << t.error();
    EXPECT_EQ(t->address, c.address);
    EXPECT_EQ(t->type->kind, c.kind);
  }
  // The target is a real place: writing through it changes the gadget.
  auto wait = data::walkFieldPath(owner(g), field("stops"), "1.wait");
  ASSERT_TRUE(wait);
  // Address and type from the walk belong together: the type tells fromJson what to write at that
  // address.
  ASSERT_TRUE(data::fromJson(wait->address, *wait->type, 9, codec, ""));
  EXPECT_EQ(g.stops[1].wait, 9.0f);
}

TEST_F(ValueJsonTest, WalkFieldPathErrorsSayWhereTheWalkStopped) {
  Gadget g;
  ASSERT_TRUE(set(g, "stops", Json::parse(R"([{"name": "a"}, {"name": "b"}])")));
  struct Case {
    const char* first;
    const char* tail;
    const char* message;
  };
  // Two stops allow the indices 0 and 1, so 2 is out of range, while "-1" is not taken as an index
  // at all. Messages repeat the path walked so far and the type found there, as in "stops.0
  // (Stop)". A dot at either end of the tail makes an empty step, and both forms give the same
  // text.
  const Case cases[] = {
      {"stops", "2.name", "stops has 2 element(s): index 2 is out of range"},
      {"stops", "x", "stops is a list: \"x\" is not an index"},
      {"stops", "-1", "stops is a list: \"-1\" is not an index"},
      {"stops", "0.bogus", "stops.0 (Stop) has no field \"bogus\""},
      {"stops", "0.name.x", "stops.0.name (string) has no part \"x\""},
      {"count", "1", "count (int) has no part \"1\""},
      {"stops", "0.", "empty step in the field path after \"stops\""},
      {"stops", ".0", "empty step in the field path after \"stops\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "." + c.tail);
    auto t = data::walkFieldPath(owner(g), field(c.first), c.tail);
    ASSERT_FALSE(t);
    EXPECT_EQ(t.error(), c.message);
  }
}

}  // namespace
}  // namespace datatest
