/*
 * Loads well-formed content and checks the objects that come out of it. Most tests write JSON
 * files into the content folder, load a scene, level or template through the library, and then
 * look objects up by path to compare properties, components and resolved references. Along the way
 * they fix the rules for template copies with overrides, for includes, and for where a path starts
 * in a scene, a level or a template. The last tests install the library into an engine, after
 * which scenes load by name and templates can be spawned; a load that fails there must leave the
 * running scene as it was.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "tests/data/data_fixture.h"

namespace datatest {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Compares by distance, with a tolerance that absorbs float rounding. A NaN in either vector makes
// the comparison false, so it fails the check.
bool near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; }
// A quaternion and its negative describe the same rotation and have a dot product near -1, hence
// the absolute value. The dot is the cosine of half the angle between the two, so 0.99999 lets
// through a difference of about half a degree.
bool sameRotation(Quat a, Quat b) { return std::fabs(glm::dot(a, b)) > 0.99999f; }

using SceneLoadTest = DataTest;

// One scene covers the plain keys of a node, and the empty nodes in it show the defaults. Scale is
// given both as a single number, which applies to all three axes, and as an array of three.
TEST_F(SceneLoadTest, PlainNodesSetTheirPropertiesComponentsAndChildren) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Hero", "tag": "Player", "layer": 8, "active": false,
     "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
     "components": [
       {"type": "Gadget", "fields": {"count": 3, "label": "first"}},
       {"type": "Gadget", "enabled": false, "fields": {"count": 4}}],
     "children": [{"name": "Hand", "scale": [1, 2, 3], "children": [{}]}]},
    {}
  ]})"))
      << "load failed";
  Object* hero = at("/Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->tag(), "Player");
  EXPECT_EQ(hero->layer(), 8);
  EXPECT_FALSE(hero->activeSelf());
  EXPECT_TRUE(near(hero->localPosition(), {1, 2, 3}));
  EXPECT_TRUE(sameRotation(hero->localRotation(), eulerDegrees({0, 90, 0})));
  EXPECT_TRUE(near(hero->localScale(), Vec3(2)));
  // Two components of one type on a node stay separate and keep the order of the file, so index 0
  // is the entry with count 3. The enabled flag of the second must not spill over to the first.
  const auto gadgets = hero->getAll<Gadget>();
  ASSERT_EQ(gadgets.size(), 2u);
  EXPECT_EQ(gadgets[0]->count, 3);
  EXPECT_EQ(gadgets[0]->label, "first");
  EXPECT_TRUE(gadgets[0]->enabled());
  EXPECT_EQ(gadgets[1]->count, 4);
  EXPECT_FALSE(gadgets[1]->enabled());
  Object* hand = at("/Hero/Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(near(hand->localScale(), {1, 2, 3}));
  // Hand does not set active itself; it is inactive in the hierarchy because its parent Hero is.
  EXPECT_FALSE(hand->activeInHierarchy());
  // Nodes without a name are called "Object".
  EXPECT_NE(at("/Hero/Hand/Object"), nullptr);
  ASSERT_EQ(scene().roots().size(), 2u);
  EXPECT_EQ(scene().roots()[1]->name(), "Object");
}

TEST_F(SceneLoadTest, ReferencesResolveForwardAbsoluteAndRelative) {
  // The gadget sits on /A/Other; every path below is read from there.
  struct Case {
    const char* path;
    const char* expected;
  };
  // An absolute path starts at the top-level objects, "." is the object holding the component and
  // ".." its parent. A name without an index means the first child of that name, so /A/Kid equals
  // /A/Kid[0]. The last row goes from Other down to Deep, back up to Other, up to A, and then to
  // the first Kid.
  const Case cases[] = {
      {"/B", "/B"},  // B comes after A in the file
      {"/A/Kid", "/A/Kid[0]"},
      {"/A/Kid[1]", "/A/Kid[1]"},
      {".", "/A/Other"},
      {"./Deep", "/A/Other/Deep"},
      {"..", "/A"},
      {"../Kid[1]", "/A/Kid[1]"},
      {"../../B", "/B"},
      {"./Deep/../../Kid", "/A/Kid[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The text goes through fmt, where a doubled brace stands for one literal brace. The two
    // single pairs take the same path, once for a direct field and once for a reference inside a
    // record in a list, so both ways to a reference are covered.
    ASSERT_TRUE(load(fmt::format(R"({{"objects": [
      {{"name": "A", "children": [{{"name": "Kid"}}, {{"name": "Kid"}},
        {{"name": "Other", "children": [{{"name": "Deep"}}],
         "components": [{{"type": "Gadget", "fields": {{"target": "{}", "stops": [{{"at": "{}"}}]}}}}]}}]}},
      {{"name": "B"}}]}})",
                                 c.path, c.path)));
    Gadget& g = comp<Gadget>("/A/Other");
    EXPECT_EQ(engine.resolve(g.target), at(c.expected));
    ASSERT_EQ(g.stops.size(), 1u);
    EXPECT_EQ(engine.resolve(g.stops[0].at), at(c.expected));
    // Called by hand to empty the scene, or the next case would find this one's /A first.
    // GoogleTest calls it once more after the test, so it has to stand repeated calls. The
    // reference g is not valid past this line.
    TearDown();
  }
}

// Without a "#" part the field's own type decides. For a Shape field /S gives the Square, since it
// derives from Shape and comes before the Circle; /S#Circle passes over it. A null leaves the
// handle null, and ".#Gadget" finds a component on the same object.
TEST_F(SceneLoadTest, ComponentReferencesPickTheFirstOfTheTypeOrTheNamedOne) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "P", "components": [{"type": "Painter", "fields": {"shape": "/S", "square": "/S"}},
                                 {"type": "Painter", "fields": {"shape": "/S#Circle", "square": null}},
                                 {"type": "Gadget", "fields": {"buddy": ".#Gadget"}}]},
    {"name": "S", "components": [{"type": "Square", "fields": {"edge": 2}}, {"type": "Circle"}]}
  ]})"));
  const auto painters = obj("/P").getAll<Painter>();
  ASSERT_EQ(painters.size(), 2u);
  Object* s = at("/S");
  EXPECT_EQ(painters[0]->shape.get(), s->get<Square>());
  EXPECT_EQ(painters[0]->square.get(), s->get<Square>());
  EXPECT_EQ(painters[1]->shape.get(), s->get<Circle>());
  EXPECT_TRUE(painters[1]->square.handle.isNull());
  EXPECT_EQ(comp<Gadget>("/P").buddy.get(), &comp<Gadget>("/P"));
}

// Compares one plain copy with one that overrides almost everything. Override keys are paths below
// the root of the copy, while the root itself is changed by keys on the node. The prototype is
// inspected last, so a change that leaked out of either copy would be seen.
TEST_F(SceneLoadTest, TemplateInstancesCopyThePrototypeAndApplyOverrides) {
  content.write("templates/Missile.json", kMissile);
  ASSERT_TRUE(load(R"({"objects": [
    {"template": "template:Missile"},
    {"template": "template:Missile", "name": "Custom", "position": [1, 2, 3], "active": false,
     "components": [{"type": "Gadget", "fields": {"speed": 9}}, {"type": "Painter"}],
     "overrides": {
       "Tip": {"tag": "Hot", "components": [{"type": "Gadget", "fields": {"count": 4, "target": "/Launcher"}}]},
       "Fins/Fin[1]": {"name": "Rudder", "scale": 3, "children": [{"name": "Flap"}]}},
     "children": [{"name": "Extra"}]},
    {"name": "Launcher"}
  ]})"));
  // A plain copy: the template's values, its references pointing into the copy.
  Object& plain = obj("/Missile");
  EXPECT_EQ(plain.tag(), "Hazard");
  EXPECT_TRUE(near(plain.localPosition(), {0, 1, 0}));
  EXPECT_EQ(comp<Gadget>("/Missile").speed, 5);
  // The reference has to lead to the Tip of this copy. Had the value been taken over unchanged
  // from the prototype, it would point into the asset scene.
  EXPECT_EQ(engine.resolve(comp<Gadget>("/Missile").target), at("/Missile/Tip"));
  EXPECT_EQ(engine.resolve(comp<Gadget>("/Missile/Tip").target), &plain);

  Object& custom = obj("/Custom");
  EXPECT_EQ(custom.tag(), "Hazard");
  EXPECT_FALSE(custom.activeSelf());
  EXPECT_TRUE(near(custom.localPosition(), {1, 2, 3}));
  ASSERT_EQ(custom.getAll<Gadget>().size(), 1u) << "an override entry changes the component, it adds none";
  EXPECT_EQ(comp<Gadget>("/Custom").speed, 9);
  // The override sets only speed, so the target from the template survives and is still redirected
  // into this copy.
  EXPECT_EQ(engine.resolve(comp<Gadget>("/Custom").target), at("/Custom/Tip"));
  EXPECT_NE(custom.get<Painter>(), nullptr);
  EXPECT_EQ(obj("/Custom/Tip").tag(), "Hot");
  EXPECT_EQ(comp<Gadget>("/Custom/Tip").count, 4);
  // A path written in an override starts at the roots of the scene that holds the override, and
  // here leads to a node further down in the file. Paths in the template's own file start at the
  // template's root.
  EXPECT_EQ(engine.resolve(comp<Gadget>("/Custom/Tip").target), at("/Launcher"));
  // The override finds the object by its template name, Fin[1], although it also renames it. The
  // added child then hangs under the new name.
  EXPECT_NE(at("/Custom/Fins/Rudder/Flap"), nullptr);
  EXPECT_TRUE(near(obj("/Custom/Fins/Rudder").localScale(), Vec3(3)));
  EXPECT_NE(at("/Custom/Extra"), nullptr);

  // The prototype is loaded once, dormant, and no override reached it.
  ASSERT_EQ(engine.assetScene().roots().size(), 1u);
  Object* proto = engine.assetScene().roots()[0];
  Object* protoTip = engine.assetScene().findPath("/Missile/Tip");
  ASSERT_NE(protoTip, nullptr);
  EXPECT_EQ(protoTip->tag(), "");
  EXPECT_NE(engine.assetScene().findPath("/Missile/Fins/Fin[1]"), nullptr);
  EXPECT_EQ(engine.assetScene().findPath("/Missile/Fins/Rudder"), nullptr);
  Gadget* protoGadget = proto->get<Gadget>();
  ASSERT_NE(protoGadget, nullptr);
  EXPECT_EQ(protoGadget->speed, 5);
  auto again = library.prototype(engine, "template:Missile");
  ASSERT_TRUE(again);
  // Asking again returns the same object, so a template's file is turned into a prototype once per
  // engine and library, however many copies are made.
  EXPECT_EQ(*again, proto);
}

// An include node makes no object of its own: the roots of the file take its place among the
// siblings. Other keys on the node apply to every one of those roots and win over the file, so
// Street ends up at [0, 0, 5] and not at [9, 9, 9].
TEST_F(SceneLoadTest, IncludesPutTheFilesRootsInPlace) {
  content.write("levels/level_01.json", R"({"objects": [
    {"name": "Street", "position": [9, 9, 9], "components": [{"type": "Gadget", "fields": {"target": "/Before"}}]},
    {"name": "Park"}]})");
  content.write("levels/props.json", R"({"objects": [{"name": "Lamp"}]})");
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Before"},
    {"include": "levels/level_01.json", "active": false, "position": [0, 0, 5]},
    {"name": "After", "children": [{"include": "levels/props.json"}, {"name": "Bench"}]}
  ]})"));
  std::vector<std::string> roots;
  for (Object* r : scene().roots()) roots.push_back(r->name());
  EXPECT_THAT(roots, ::testing::ElementsAre("Before", "Street", "Park", "After"));
  for (const char* p : {"/Street", "/Park"}) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(obj(p).activeSelf());
    EXPECT_TRUE(near(obj(p).localPosition(), {0, 0, 5}));
  }
  // An absolute path in a level starts at the roots of the scene that includes it.
  EXPECT_EQ(engine.resolve(comp<Gadget>("/Street").target), at("/Before"));
  ASSERT_EQ(obj("/After").childCount(), 2u);
  // Includes work below the top level too and keep their position, so Lamp comes before Bench.
  EXPECT_EQ(obj("/After").children()[0], at("/After/Lamp"));
  EXPECT_TRUE(obj("/After/Lamp").activeSelf());
}

// With outsideRefsAllowed a path whose first name is no root of the file becomes a null reference.
// If that first name is found, as with /Level/Nope, the rest of the path must resolve or the load
// fails.
TEST_F(SceneLoadTest, LevelOnItsOwnMayPointOutsideButNotAtMissingInsideObjects) {
  content.write("levels/l.json", R"({"objects": [{"name": "Level", "children": [{"name": "Gate"}],
    "components": [{"type": "Gadget", "fields": {"target": "/GameHandler", "stops": [{"at": "/Level/Gate"}]}}]}]})");
  data::LoadOptions standalone;
  standalone.outsideRefsAllowed = true;
  ASSERT_TRUE(library.loadFile(engine, scene(), "levels/l.json", standalone));
  EXPECT_TRUE(comp<Gadget>("/Level").target.isNull());
  EXPECT_EQ(engine.resolve(comp<Gadget>("/Level").stops[0].at), at("/Level/Gate"));
  TearDown();

  // The same file read strictly, and a level whose inside reference is wrong.
  auto strict = library.loadFile(engine, scene(), "levels/l.json");
  ASSERT_FALSE(strict);
  EXPECT_THAT(strict.error(), HasSubstr("no top-level object \"GameHandler\""));
  content.write(
      "levels/m.json",
      R"({"objects": [{"name": "Level", "components": [{"type": "Gadget", "fields": {"target": "/Level/Nope"}}]}]})");
  auto inside = library.loadFile(engine, scene(), "levels/m.json", standalone);
  ASSERT_FALSE(inside);
  EXPECT_THAT(inside.error(),
              HasSubstr("levels/m.json: /objects/0/components/0/fields/target: \"/Level/Nope\": /Level has no child"));
  EXPECT_TRUE(scene().roots().empty());
}

TEST_F(SceneLoadTest, AbsolutePathsInATemplateStartAtItsRootNotTheAssetScene) {
  content.write("templates/Missile.json", kMissile);
  content.write("templates/Crate.json", R"({"objects": [{"name": "Crate", "children": [{"name": "Lid"}],
    "components": [{"type": "Gadget", "fields": {"target": "/Crate/Lid"}}]}]})");
  // Loaded first so that the asset scene already has another root when Crate's own path is
  // resolved.
  ASSERT_TRUE(library.prototype(engine, "template:Missile"));
  auto crate = library.prototype(engine, "template:Crate");
  ASSERT_TRUE(crate) << crate.error();
  EXPECT_EQ(engine.resolve((*crate)->get<Gadget>()->target), (*crate)->findChild("Lid"));
  auto bad = library.prototype(engine, "template:Missing");
  ASSERT_FALSE(bad);
  // No file asked for this template, so the message carries no file name or pointer in front.
  EXPECT_EQ(bad.error(), "template:Missing: no file templates/Missing.json");
  // A template name must not climb out of its folder, and an address of another kind is refused
  // even though a template called Missile exists.
  EXPECT_FALSE(library.prototype(engine, "template:../scenes/Test"));
  EXPECT_FALSE(library.prototype(engine, "clip:Missile"));
}

TEST_F(SceneLoadTest, AssetChecksReportAtTheField) {
  data::LoadOptions options;
  // The loader hands over the kind and the full address and puts file and pointer in front of the
  // text returned. Kinds other than template are accepted here, so clip:any passes and spark is
  // the only field that can fail.
  options.checkAsset = [this](std::string_view kind, std::string_view address) -> Result<void> {
    if (kind != "template") return {};
    if (auto f = library.templateFile(address); !f) return Error{f.error()};
    return {};
  };
  content.write(
      "scenes/Test.json",
      R"({"objects": [{"components": [{"type": "Gadget", "fields": {"spark": "template:Nope", "clip": "clip:any"}}]}]})");
  auto r = library.loadFile(engine, scene(), "scenes/Test.json", options);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(),
            "scenes/Test.json: /objects/0/components/0/fields/spark: template:Nope: no file templates/Nope.json");
}

/// Counts the hooks a live scene runs, to see that a built scene comes alive only when swapped in.
class Wakes : public Component {
 public:
  // Shared by all instances and not reset on its own, so the test sets it to 0 before it counts.
  static inline int created_ = 0;
  ObjectRef target;
  void created() override { ++created_; }
};

// Follows one engine through install, a good load, two failing loads and two spawns. The order
// matters: the later steps rely on Start still being the running scene.
TEST_F(SceneLoadTest, InstalledLibraryLoadsScenesSpawnsAndKeepsARunningSceneOnFailure) {
  Registry::get().type<Wakes>("Wakes").field("target", &Wakes::target);
  content.write("build.json", R"({"scenes": ["Start", "Broken"]})");
  content.write("templates/Missile.json", kMissile);
  content.write("scenes/Start.json",
                R"({"objects": [{"name": "Root", "components": [{"type": "Wakes", "fields": {"target": "/Root"}}]}]})");
  content.write("scenes/Broken.json", R"({"objects": [{"components": [{"type": "Wakes", "fields": {"target": 1}}]}]})");
  {
    // The engine keeps what it needs; this library goes out of scope at once.
    data::SceneLibrary local(content.root());
    ASSERT_TRUE(local.install(engine));
  }
  ASSERT_NE(engine.service<data::SceneLibrary>(), nullptr);
  EXPECT_THAT(engine.scenes().buildList(), ::testing::ElementsAre("Start", "Broken"));

  Wakes::created_ = 0;
  ASSERT_TRUE(engine.scenes().loadNow("Start"));
  // Exactly one call: the hook must not run while the scene is being built and then again when it
  // goes live.
  EXPECT_EQ(Wakes::created_, 1);
  Object* root = engine.findPath("/Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(engine.resolve(root->get<Wakes>()->target), root);

  auto broken = engine.scenes().loadNow("Broken");
  ASSERT_FALSE(broken);
  EXPECT_THAT(broken.error(), StartsWith("scenes/Broken.json: /objects/0/components/0/fields/target:"));
  EXPECT_EQ(engine.scenes().currentName(), "Start");
  // Comparing the pointer shows that the scene was left alone and not torn down and loaded again
  // under the same name.
  EXPECT_EQ(engine.findPath("/Root"), root);
  EXPECT_FALSE(engine.scenes().loadNow("Nope"));

  // The given position is where the copy ends up in the world, replacing the one in the template,
  // and its inner references are redirected as in a scene load.
  Object* m = data::spawn(engine, TemplateRef{{"template:Missile"}}, {4, 0, 0}, eulerDegrees({0, 90, 0}), root);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->parent(), root);
  EXPECT_EQ(&m->scene(), &engine.activeScene());
  EXPECT_TRUE(near(m->position(), {4, 0, 0}));
  EXPECT_EQ(engine.resolve(m->get<Gadget>()->target), m->findChild("Tip"));
  // A failed spawn has no error result: it returns nullptr and writes the reason to the log, which
  // is why the last log line is checked directly afterwards.
  EXPECT_EQ(data::spawn(engine, TemplateRef{{"template:Nope"}}, {}, {1, 0, 0, 0}), nullptr);
  EXPECT_THAT(engine.log().lines().back(), HasSubstr("cannot spawn template:Nope"));
}

TEST_F(SceneLoadTest, InstallRefusesABadBuildList) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A null text means that the file is not written at all. For "{" the error is in column 2, just
  // past the only character. In the last two rows Start is valid, so the pointer must name entry
  // 1: "../x" fails as a name, "Gone" only because its scene file does not exist.
  const Case cases[] = {
      {nullptr, "no file build.json"},
      {"{", "build.json: malformed JSON at line 1, column 2"},
      {R"({"scenes": "Start"})", "build.json: expected {\"scenes\": [\"Name\", ...]}"},
      {R"({"scenes": ["Start", "../x"]})", "build.json: /scenes/1: expected a scene name, got \"../x\""},
      {R"({"scenes": ["Start", "Gone"]})", "build.json: /scenes/1: no scene file scenes/Gone.json"},
  };
  content.write("scenes/Start.json", R"({"objects": []})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Clears the previous case's file. On the first pass there is none, and remove() then returns
    // false without an error.
    std::filesystem::remove(content.root() / "build.json");
    if (c.text) content.write("build.json", c.text);
    Engine e;
    auto lib = std::make_shared<data::SceneLibrary>(content.root());
    auto r = lib->install(e);
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error(), StartsWith(c.message));
    // A refused install must not leave the library registered as a service.
    EXPECT_EQ(e.service<data::SceneLibrary>(), nullptr);
  }
}

}  // namespace
}  // namespace datatest
