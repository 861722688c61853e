/*
 * Feeds broken scene, template and level files to the scene loader and pins down both the error
 * text and the state left behind. The table tests write each case's files to a temporary folder,
 * load scenes/Test.json through a SceneLibrary into a Scene, then compare the message and count
 * the objects. The first table checks how a message begins and that an object already in the scene
 * survives; the second checks messages in full, with the chain of files that led to the fault, and
 * repeats the load. The last two tests build oversized or deeply nested text in loops to cross the
 * loader's limits.
 */
#include <gmock/gmock.h>

#include "tests/data/data_fixture.h"

namespace datatest {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using SceneErrorsTest = DataTest;

// Each row proves two things: the fault is reported as file, JSON pointer and reason, and nothing
// built before the fault stays in the scene. Several rows put a good node in front of the bad one,
// so the pointer has to count siblings (/objects/1) and a half-built result would show up in the
// object counts.
TEST_F(SceneErrorsTest, EveryBadInputFailsTheWholeLoadNamingFileAndPointer) {
  struct Case {
    const char* name;
    // Path and text of extra files, relative to the content folder. Left empty where the scene
    // text alone causes the error.
    std::vector<std::pair<const char*, const char*>> files;
    const char* scene;
    const char* message;  // the message starts with this
    size_t assets;        // prototypes the failed load may leave (only whole, good ones)
  };
  const Case cases[] = {
      {"malformed JSON",
       {},
       "{\n \"objects\": [\n  {\"name\": \"A\",,}\n ]\n}",
       "scenes/Test.json: malformed JSON at line 3, column 16: syntax error",
       0},
      {"not a scene file", {}, "[]", "scenes/Test.json: expected {\"objects\": [...]}, got an array", 0},
      {"unknown type",
       {},
       R"({"objects": [{"name": "A"}, {"components": [{"type": "Nope"}]}]})",
       "scenes/Test.json: /objects/1/components/0/type: unknown component type \"Nope\"",
       0},
      {"unknown field",
       {},
       R"({"objects": [{"components": [{"type": "Gadget", "fields": {"sped": 1}}]}]})",
       "scenes/Test.json: /objects/0/components/0/fields/sped: Gadget has no field \"sped\"",
       0},
      {"wrong type",
       {},
       R"({"objects": [{"name": "A"}, {"components": [{"type": "Square"}, {"type": "Gadget", "fields": {"speed": "x"}}]}]})",
       "scenes/Test.json: /objects/1/components/1/fields/speed: expected a number, got a string",
       0},
      {"inherited field, wrong type",
       {},
       R"({"objects": [{"components": [{"type": "Square", "fields": {"sides": []}}]}]})",
       "scenes/Test.json: /objects/0/components/0/fields/sides: expected an integer, got an array of 0",
       0},
      {"unknown node key",
       {},
       R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
       "scenes/Test.json: /objects/0/positon: unknown key \"positon\" in a node",
       0},
      {"name a path cannot reach",
       {},
       R"({"objects": [{"name": "A", "children": [{"name": "x/y"}]}]})",
       "scenes/Test.json: /objects/0/children/0/name: \"x/y\" cannot be a name",
       0},
      {"bad transform",
       {},
       R"({"objects": [{"children": [{"rotation": [0, 90]}]}]})",
       "scenes/Test.json: /objects/0/children/0/rotation: expected an array of 3 numbers, got an array of 2",
       0},
      {"abstract type",
       {},
       R"({"objects": [{"components": [{"type": "Shape"}]}]})",
       "scenes/Test.json: /objects/0/components/0/type: Shape cannot be added: it has no factory",
       0},
      {"dangling ref",
       {},
       R"({"objects": [{"name": "A"}, {"components": [{"type": "Gadget", "fields": {"target": "/Nope"}}]}]})",
       "scenes/Test.json: /objects/1/components/0/fields/target: \"/Nope\": no top-level object \"Nope\"",
       0},
      {"dangling relative ref",
       {},
       R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "fields": {"stops": [{"at": "./Kid"}]}}]}]})",
       "scenes/Test.json: /objects/0/components/0/fields/stops/0/at: \"./Kid\": /A has no child \"Kid\"",
       0},
      {"path without a start",
       {},
       R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "fields": {"target": "A"}}]}]})",
       "scenes/Test.json: /objects/0/components/0/fields/target: \"A\" is not a path",
       0},
      {"component ref of another type",
       {},
       R"({"objects": [{"components": [{"type": "Painter", "fields": {"shape": "/S#Gadget"}}]}, {"name": "S"}]})",
       "scenes/Test.json: /objects/0/components/0/fields/shape: Gadget is not a Shape",
       0},
      {"component ref to an object without one",
       {},
       R"({"objects": [{"components": [{"type": "Painter", "fields": {"shape": "/S"}}]}, {"name": "S"}]})",
       "scenes/Test.json: /objects/0/components/0/fields/shape: no Shape on /S",
       0},
      {"missing template",
       {},
       R"({"objects": [{"name": "A"}, {"template": "template:Nope"}]})",
       "scenes/Test.json: /objects/1/template: template:Nope: no file templates/Nope.json",
       0},
      {"broken template",
       {{"templates/Broken.json",
         R"({"objects": [{"children": [{"components": [{"type": "Gadget", "fields": {"count": 1.5}}]}]}]})"}},
       R"({"objects": [{"template": "template:Broken"}]})",
       "templates/Broken.json: /objects/0/children/0/components/0/fields/count: expected an integer, got 1.5 "
       "(needed by scenes/Test.json: /objects/0/template)",
       0},
      {"template with two roots",
       {{"templates/Two.json", R"({"objects": [{}, {}]})"}},
       R"({"objects": [{"template": "template:Two"}]})",
       "templates/Two.json: /objects: a template file holds exactly one top-level node, not 2",
       0},
      {"template cycle",
       {{"templates/Loop.json", R"({"objects": [{"children": [{"template": "template:Loop"}]}]})"}},
       R"({"objects": [{"template": "template:Loop"}]})",
       "templates/Loop.json: /objects/0/children/0/template: template cycle: scenes/Test.json -> "
       "templates/Loop.json -> templates/Loop.json",
       0},
      {"missing override target",
       {{"templates/Missile.json", kMissile}},
       R"({"objects": [{"template": "template:Missile", "overrides": {"Fins/Fin[2]": {"active": false}}}]})",
       "scenes/Test.json: /objects/0/overrides/Fins~1Fin[2]: template:Missile has no descendant \"Fins/Fin[2]\"",
       5},
      {"missing include",
       {},
       R"({"objects": [{"include": "levels/none.json"}]})",
       "scenes/Test.json: /objects/0/include: no file levels/none.json",
       0},
      {"escaping include",
       {},
       R"({"objects": [{"include": "levels/../../outside.json"}]})",
       "scenes/Test.json: /objects/0/include: \"levels/../../outside.json\" leaves the content folder",
       0},
      {"absolute include",
       {},
       R"({"objects": [{"include": "/etc/hostname"}]})",
       "scenes/Test.json: /objects/0/include: \"/etc/hostname\" is absolute",
       0},
      {"include cycle",
       {{"levels/a.json", R"({"objects": [{"name": "A"}, {"include": "levels/b.json"}]})"},
        {"levels/b.json", R"({"objects": [{"include": "levels/../levels/a.json"}]})"}},
       R"({"objects": [{"include": "levels/a.json"}]})",
       "levels/b.json: /objects/0/include: include cycle: scenes/Test.json -> levels/a.json -> levels/b.json -> "
       "levels/a.json",
       0},
      {"error inside an included file",
       {{"levels/bad.json", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"on": "yes"}}]}]})"}},
       R"({"objects": [{"name": "A"}, {"include": "levels/bad.json"}]})",
       "levels/bad.json: /objects/0/components/0/fields/on: expected true or false, got a string",
       0},
  };
  // Folder, library and engine are new for each case, so no loaded prototype or leftover object
  // can carry over and change the counts. A failing ASSERT returns from the whole test, so the
  // cases after it do not run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempContent dir;
    // The library is built while the folder is still without the case's files; the load further
    // down must see them, so their contents have to be read at load time and not on construction.
    data::SceneLibrary lib(dir.root());
    for (const auto& [rel, text] : c.files) dir.write(rel, text);
    dir.write("scenes/Test.json", c.scene);
    Engine e;
    e.log().echo = false;
    Scene into(e, "Test", true);
    // This object was there before the load, so the cleanup after an error has to tell the load's
    // own objects from older ones. Clearing the whole scene would fail the checks below just as
    // leaving extra objects would.
    e.create("Existing", nullptr, &into);
    auto r = lib.loadScene(e, into, "Test");
    ASSERT_FALSE(r);
    // Only the beginning is compared, because a fault inside an included file is followed by the
    // way it was reached. The next test compares that tail as well.
    EXPECT_THAT(r.error(), StartsWith(c.message));
    // An ASSERT, since the next line reads roots()[0] and must not run on an empty list.
    ASSERT_EQ(into.roots().size(), 1u) << "the failed load left objects behind";
    EXPECT_EQ(into.roots()[0]->name(), "Existing");
    // The root count alone would miss an object attached below Existing; the total of 1 rules that
    // out too.
    EXPECT_EQ(into.objectCount(), 1u);
    EXPECT_EQ(e.assetScene().objectCount(), c.assets);
    // Locals are destroyed in reverse order, so the scene goes before the engine it was built
    // with. This removes its last object while both are still alive.
    e.destroyNow(into.roots()[0]);
  }
}

// The fault is blamed on the file that holds it, and the message says how the load got
// there: each include and template copy once, innermost first.
TEST_F(SceneErrorsTest, AFaultInsideAnIncludeNamesItsFileAndTheWayItWasReached) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
    const char* scene;
    const char* message;  // the whole message
  };
  const Case cases[] = {
      {"number overflow in a level",
       {{"levels/big.json", "{\"objects\": [\n {\"name\": \"A\", \"position\": [0, 1e999, 0]}]}"}},
       R"({"objects": [{"include": "levels/big.json"}]})",
       "levels/big.json: line 2, column 32: the number 1e999 is too large to hold "
       "(included by scenes/Test.json: /objects/0/include)"},
      {"error inside an included file",
       {{"levels/bad.json", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"on": "yes"}}]}]})"}},
       R"({"objects": [{"name": "A"}, {"include": "levels/bad.json"}]})",
       "levels/bad.json: /objects/0/components/0/fields/on: expected true or false, got a string "
       "(included by scenes/Test.json: /objects/1/include)"},
      {"dangling reference in an included file",
       {{"levels/ref.json", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"target": "/Nope"}}]}]})"}},
       R"({"objects": [{"name": "A"}, {"include": "levels/ref.json"}]})",
       "levels/ref.json: /objects/0/components/0/fields/target: \"/Nope\": no top-level object \"Nope\" "
       "(included by scenes/Test.json: /objects/1/include)"},
      {"error inside a template an included level copies",
       {{"levels/l.json", R"({"objects": [{"template": "template:Broken"}]})"},
        {"templates/Broken.json", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"count": 1.5}}]}]})"}},
       R"({"objects": [{"name": "A"}, {"include": "levels/l.json"}]})",
       "templates/Broken.json: /objects/0/components/0/fields/count: expected an integer, got 1.5 "
       "(needed by levels/l.json: /objects/0/template, included by scenes/Test.json: /objects/1/include)"},
      {"template cycle through an include",
       {{"levels/l.json", R"({"objects": [{"template": "template:A"}]})"},
        {"templates/A.json", R"({"objects": [{"name": "A", "children": [{"include": "panels/p.json"}]}]})"},
        {"panels/p.json", R"({"objects": [{"template": "template:A"}]})"}},
       R"({"objects": [{"include": "levels/l.json"}]})",
       "panels/p.json: /objects/0/template: template cycle: scenes/Test.json -> levels/l.json -> templates/A.json -> "
       "panels/p.json -> templates/A.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempContent dir;
    data::SceneLibrary lib(dir.root());
    for (const auto& [rel, text] : c.files) dir.write(rel, text);
    dir.write("scenes/Test.json", c.scene);
    Engine e;
    e.log().echo = false;
    // Starts empty, unlike the scene in the test above, so after the failure the count must be 0.
    Scene into(e, "Test", true);
    auto r = lib.loadScene(e, into, "Test");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.message);
    EXPECT_EQ(into.objectCount(), 0u);
    // The same library names the way afresh on the next load.
    auto again = lib.loadScene(e, into, "Test");
    ASSERT_FALSE(again);
    // The identical text shows that a failed load takes its files off the chain of files being
    // read. If one stayed on it, the second load could report a cycle or a longer way to the
    // fault.
    EXPECT_EQ(again.error(), c.message);
  }
}

// Each case goes just over one limit. The limits cover objects made by template copies, components
// on one node and values in one list, so short files that multiply through templates are caught as
// well as long ones.
TEST_F(SceneErrorsTest, CountsPastTheirCapsFailTheLoadNamingTheField) {
  std::string children;
  // One copy of this template is 1001 objects: the root and its 1000 children. The separator is
  // left out before the first element, as a leading comma would be malformed JSON.
  for (int i = 0; i < 1000; ++i) children += std::string(i ? "," : "") + R"({"name": "C"})";
  content.write("templates/Big.json", R"({"objects": [{"name": "Big", "children": [)" + children + "]}]}");
  std::string copies;
  // The copies at indices 0 to 98 make 99 * 1001 = 99,099 objects. The one at index 99 would bring
  // the total to 100,100, past 100,000, so the error names /objects/99 although one more copy
  // follows it.
  for (int i = 0; i < 101; ++i) copies += std::string(i ? "," : "") + R"({"template": "template:Big"})";
  std::string components;
  // One more than the 64 allowed. The pointer in the message names the components array and not an
  // entry in it.
  for (int i = 0; i < 65; ++i) components += std::string(i ? "," : "") + R"({"type": "Gadget"})";
  std::string stops;
  // One more than the 10,000 a list may hold, again blamed on the list as a whole.
  for (int i = 0; i < 10'001; ++i) stops += std::string(i ? "," : "") + R"({"wait": 1})";
  // Holds std::string and not const char* because the texts are put together at run time and the
  // table has to own them.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"objects": [)" + copies + "]}",
       "scenes/Test.json: /objects/99/template: more than 100000 objects in one load, copies of templates included"},
      {R"({"objects": [{"components": [)" + components + "]}]}",
       "scenes/Test.json: /objects/0/components: 65 components on one node, more than the 64 a node may have"},
      {R"({"objects": [{"components": [{"type": "Gadget", "fields": {"stops": [)" + stops + "]}}]}]}",
       "scenes/Test.json: /objects/0/components/0/fields/stops: a list of 10001 values, more than the 10000 a list "
       "may hold"},
  };
  for (const auto& [text, message] : cases) {
    auto r = load(text);
    ASSERT_FALSE(r) << message;
    EXPECT_EQ(r.error(), message);
    // The cases share the fixture's scene, so each failure has to leave it empty for the next one
    // to start clean.
    EXPECT_TRUE(scene().roots().empty());
  }
}

// A reader that recurses once per level could run out of stack on such input, so depth has to be
// refused with an ordinary error before that happens.
TEST_F(SceneErrorsTest, NestingTooDeepIsAnErrorNotACrash) {
  std::string deep = R"({"objects": [)";
  // Every level opens an object and an array, so 300 levels plus the outer pair are 602 brackets
  // deep. The closing loop runs equally often, which keeps the text well formed and leaves depth
  // as the only thing wrong with it.
  for (int i = 0; i < 300; ++i) deep += R"({"children": [)";
  for (int i = 0; i < 300; ++i) deep += "]}";
  deep += "]}";
  auto r = load(deep);
  ASSERT_FALSE(r);
  // Only part of the message is checked, so the test does not fix the exact depth or place at
  // which the loader gives up.
  EXPECT_THAT(r.error(), HasSubstr("nest too deep"));
  EXPECT_TRUE(scene().roots().empty());
}

}  // namespace
}  // namespace datatest
