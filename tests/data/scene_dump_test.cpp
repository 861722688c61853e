#include <gmock/gmock.h>

#include "tests/data/data_fixture.h"

namespace datatest {
namespace {

using data::Json;

using SceneDumpTest = DataTest;

/// Everything a dump has to carry: template copies, an include, same-named siblings, inactive
/// and disabled parts, rotations, every field kind, forward and relative refs of both kinds.
constexpr const char* kRich = R"({"objects": [
  {"name": "A", "tag": "Player", "layer": 3, "rotation": [10, 20, 30], "scale": [1, 2, 1],
   "components": [{"type": "Gadget", "fields": {
     "on": true, "count": 3, "speed": 0.1, "label": "hi", "size": [1, 2], "offset": [0.5, 0, -1],
     "tint": "#ff8000", "turn": [0, 45, 0], "target": "./Kid[1]", "buddy": "/B#Gadget",
     "spark": "template:Missile", "clip": "clip:boom", "waypoints": [[1, 2, 3]],
     "stops": [{"name": "gate", "at": "/B", "wait": 1.5}, {"at": null}]}}],
   "children": [{"name": "Kid", "active": false}, {"name": "Kid", "position": [1, 1, 1]},
                {"include": "levels/props.json", "position": [0, 0, 2]}]},
  {"name": "B", "components": [{"type": "Gadget", "enabled": false}, {"type": "Gadget"}]},
  {"name": "S", "components": [{"type": "Square", "fields": {"sides": 4, "edge": 2}}, {"type": "Circle"},
                               {"type": "Painter", "fields": {"shape": ".#Circle", "square": "."}}]},
  {"template": "template:Missile", "overrides": {"Tip": {"components": [{"type": "Gadget", "fields": {"target": "/S"}}]}}},
  {"name": "A"},
  {"name": "Kid[1]", "components": [{"type": "Gadget", "fields": {"target": ".", "buddy": ".", "speed": 3.4028235e38}}]},
  {"name": "Odd#1", "components": [{"type": "Square"}, {"type": "Painter", "fields": {"shape": "."}}]}
]})";

constexpr const char* kPlainMissile = R"({"objects": [{"name": "Missile",
  "components": [{"type": "Gadget", "fields": {"target": "./Tip"}}],
  "children": [{"name": "Tip", "components": [{"type": "Gadget"}]}]}]})";

class SceneDumpRoundTrip : public SceneDumpTest {
 protected:
  void SetUp() override {
    SceneDumpTest::SetUp();
    content.write("templates/Missile.json", kPlainMissile);
    content.write("levels/props.json", R"({"objects": [{"name": "Lamp", "rotation": [0, 0, 90]}]})");
  }
  /// Loads `text` into a scene of its own and dumps it again.
  Json reload(const Json& text) {
    content.write("scenes/Again.json", text.dump(2));
    Scene again(engine, "Again", true);
    auto r = library.loadScene(engine, again, "Again");
    EXPECT_TRUE(r) << r.error();
    Json out = data::dumpScene(again);
    while (!again.roots().empty()) engine.destroyNow(again.roots().back());
    return out;
  }
};

TEST_F(SceneDumpRoundTrip, DumpOfALoadLoadsToTheSameDump) {
  ASSERT_TRUE(load(kRich));
  const Json first = data::dumpScene(scene());
  EXPECT_EQ(reload(first).dump(2), first.dump(2));
}

TEST_F(SceneDumpRoundTrip, DumpWritesResolvedPathsAndEveryField) {
  ASSERT_TRUE(load(kRich));
  const Json d = data::dumpScene(scene());
  const Json& objects = d["objects"];
  ASSERT_EQ(objects.size(), 7u);
  const Json& a = objects[0];
  EXPECT_EQ(a["tag"], "Player");
  EXPECT_EQ(a["layer"], 3);
  const Json& g = a["components"][0]["fields"];
  // Paths are written from the roots of the scene; same-named roots get their index.
  EXPECT_EQ(g["target"], "/A[0]/Kid[1]");
  EXPECT_EQ(g["buddy"], "/B");  // the first Gadget of B, so no "#Gadget" is needed
  EXPECT_EQ(g["stops"][0]["at"], "/B");
  EXPECT_EQ(g["stops"][1]["at"], nullptr);
  EXPECT_EQ(g["spark"], "template:Missile");
  EXPECT_EQ(g["tint"], Json::parse("[1.0, 0.5019608, 0.0, 1.0]"));
  EXPECT_EQ(a["children"][2]["name"], "Lamp");
  EXPECT_EQ(a["children"][2]["position"], Json::parse("[0.0, 0.0, 2.0]"));
  EXPECT_EQ(a["children"][0]["active"], false);
  EXPECT_FALSE(a["children"][1].contains("active"));

  EXPECT_EQ(objects[1]["components"][0]["enabled"], false);
  // Inherited fields come out with the type's own ones; "#Circle" only where the field's type
  // would find the Square first.
  const Json& s = objects[2]["components"];
  EXPECT_EQ(s[0]["fields"], Json::parse(R"({"sides": 4, "edge": 2.0})"));
  EXPECT_EQ(s[2]["fields"]["shape"], "/S#Circle");
  EXPECT_EQ(s[2]["fields"]["square"], "/S");
  // A template copy is written out whole; its reference into itself points at the copy.
  const Json& missile = objects[3];
  EXPECT_EQ(missile["components"][0]["fields"]["target"], "/Missile/Tip");
  EXPECT_EQ(missile["children"][0]["components"][0]["fields"]["target"], "/S");
  // Names that look like path syntax are written so that they read back as the same object.
  EXPECT_EQ(objects[5]["components"][0]["fields"]["target"], "/Kid[1][0]");
  EXPECT_EQ(objects[6]["components"][1]["fields"]["shape"], "/Odd#1#Square");
}

TEST_F(SceneDumpRoundTrip, ObjectDumpIsATemplateFileOfThatObject) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Outside"},
    {"name": "Holder", "children": [{"name": "Part", "components": [{"type": "Gadget", "fields": {
      "target": "./Inner", "stops": [{"at": "/Outside"}, {"at": "/Holder/Part"}]}}],
      "children": [{"name": "Inner"}]}]}]})"));
  const Json d = data::dumpObject(*at("/Holder/Part"));
  ASSERT_EQ(d["objects"].size(), 1u);
  const Json& f = d["objects"][0]["components"][0]["fields"];
  EXPECT_EQ(f["target"], "/Part/Inner");
  EXPECT_EQ(f["stops"][0]["at"], "/Outside");  // outside the dumped tree: its scene path
  EXPECT_EQ(f["stops"][1]["at"], "/Part");

  // Read back on its own, the inside references find the new objects; the outside one is
  // not there to be found.
  Scene alone(engine, "Alone", true);
  data::LoadOptions options;
  options.outsideRefsAllowed = true;
  auto r = library.loadSource(engine, alone, "Part.json", d.dump(), options);
  ASSERT_TRUE(r) << r.error();
  Object* part = alone.findPath("/Part");
  ASSERT_NE(part, nullptr);
  Gadget* g = part->get<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(engine.resolve(g->target), part->findChild("Inner"));
  EXPECT_TRUE(g->stops[0].at.isNull());
  EXPECT_EQ(engine.resolve(g->stops[1].at), part);
  engine.destroyNow(part);
}

TEST_F(SceneDumpRoundTrip, ReferencesLeavingTheSceneAreWrittenAsNull) {
  Object* elsewhere = engine.create("Elsewhere");  // in the active scene, not the dumped one
  ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [{"type": "Gadget"}]}]})"));
  Gadget& g = comp<Gadget>("/A");
  g.target = elsewhere->ref();
  g.buddy = CompRef<Gadget>(&g);
  const Json f = data::dumpScene(scene())["objects"][0]["components"][0]["fields"];
  EXPECT_EQ(f["target"], nullptr);
  EXPECT_EQ(f["buddy"], "/A");
  engine.destroyNow(at("/A"));
  EXPECT_TRUE(scene().roots().empty());
}

}  // namespace
}  // namespace datatest
