// Scene lookups: by name, tag and path, in creation order across renames, moves and removals.
#include "tests/core/core_fixture.h"

namespace bolt::test {
namespace {

using SceneTest = CoreTest;

std::vector<std::string> names(const std::vector<Object*>& objects) {
  std::vector<std::string> out;
  // A null entry becomes readable text, so a wrong list fails its comparison instead of crashing
  // here.
  for (const Object* o : objects) out.push_back(o ? o->name() : "(null)");
  return out;
}

// The tag's objects as listed, checked against the copy-free visit, which must agree always.
std::vector<std::string> tagNames(const Engine& e, std::string_view tag) {
  std::vector<Object*> visited;
  e.forEachWithTag(tag, [&](Object& o) { visited.push_back(&o); });
  const std::vector<Object*> listed = e.findAllWithTag(tag);
  EXPECT_EQ(names(visited), names(listed)) << "tag " << tag;
  return names(listed);
}

// The tag is set after creation, so even the first tagging goes through setTag, as a later retag
// does.
Object* tagged(Engine& e, std::string name, std::string tag) {
  Object* o = e.create(std::move(name));
  o->setTag(std::move(tag));
  return o;
}

TEST_F(SceneTest, TagLookupsKeepCreationOrderThroughRetagsMovesAndRemovals) {
  Object* a = tagged(engine, "a", "Enemy");
  Object* b = tagged(engine, "b", "Other");
  Object* c = tagged(engine, "c", "Enemy");
  Object* d = tagged(engine, "d", "Enemy");
  EXPECT_EQ(tagNames(engine, "Enemy"), (Lines{"a", "c", "d"}));

  b->setTag("Enemy");  // retagged late, found in creation order all the same
  EXPECT_EQ(tagNames(engine, "Enemy"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(tagNames(engine, "Other"), Lines{});

  engine.keepAlive(c);  // now in the persistent scene; the engine merges both in order
  EXPECT_EQ(&c->scene(), &engine.persistentScene());
  EXPECT_EQ(tagNames(engine, "Enemy"), (Lines{"a", "b", "c", "d"}));

  a->destroy();
  // Removal is deferred: destroy() leaves the object findable until the frame has run.
  EXPECT_EQ(engine.findWithTag("Enemy"), a) << "until the end of the frame";
  engine.frame(kFrame);
  EXPECT_EQ(tagNames(engine, "Enemy"), (Lines{"b", "c", "d"}));
  EXPECT_EQ(engine.findWithTag("Enemy"), b);

  // Only active objects are found by tag, inactive parents included.
  b->setActive(false);
  Object* holder = engine.create("holder");
  // Object d stays active itself and is hidden only through its parent, while b is switched off
  // directly. That leaves c as the only match.
  d->setParent(holder);
  holder->setActive(false);
  EXPECT_EQ(engine.findWithTag("Enemy"), c);
  EXPECT_EQ(tagNames(engine, "Enemy"), Lines{"c"});
  // Moving the holder takes its child d along, so both remaining enemies are now in the persistent
  // scene. The object b stays switched off and does not come back.
  engine.keepAlive(holder);
  holder->setActive(true);
  EXPECT_EQ(tagNames(engine, "Enemy"), (Lines{"c", "d"}));
  EXPECT_EQ(engine.findWithTag("Missing"), nullptr);
}

TEST_F(SceneTest, NameLookupsKeepCreationOrderFindInactiveObjectsAndSurviveManyRemovals) {
  std::vector<Object*> made;
  // Even indexes get "even" and odd ones "odd", six of each, created alternately so that neither
  // name's objects are next to each other in creation order.
  for (int i = 0; i < 12; ++i) made.push_back(engine.create(i % 2 ? "odd" : "even"));
  made[0]->setActive(false);
  EXPECT_EQ(engine.find("even"), made[0]) << "name lookups include inactive objects";

  // Object 3 joins the even ones and must be listed between 2 and 4, by creation and not by the
  // time of the rename.
  made[3]->setName("even");
  made[0]->setName("renamed");
  made[0]->setName("even");  // back again: still first
  std::vector<Object*> evens;
  engine.activeScene().findAllByName("even", evens);
  EXPECT_EQ(evens, (std::vector<Object*>{made[0], made[2], made[3], made[4], made[6], made[8], made[10]}));

  // Remove most of the odd ones, so that their bucket is squeezed, then look again.
  for (int i : {1, 5, 7, 9}) made[static_cast<size_t>(i)]->destroy();
  engine.frame(kFrame);
  std::vector<Object*> odds;
  engine.activeScene().findAllByName("odd", odds);
  // Of the six odd ones, 3 was renamed and 1, 5, 7 and 9 were removed, which leaves 11.
  EXPECT_EQ(odds, std::vector<Object*>{made[11]});
  EXPECT_EQ(engine.find("odd"), made[11]);
  made[11]->setName("gone");
  EXPECT_EQ(engine.find("odd"), nullptr);
  made[2]->setName("odd");
  EXPECT_EQ(engine.find("odd"), made[2]);
  // Twelve created less four removed. Renames and the inactive state do not affect the count.
  EXPECT_EQ(engine.activeScene().objectCount(), 8u);
}

TEST_F(SceneTest, TheFirstFoundByNameIsTheEarliestCreatedInEitherScene) {
  Object* first = engine.create("Player");
  Object* second = engine.create("Player");
  engine.keepAlive(second);
  // Both scenes are searched, and the earlier created object wins. After its removal the search
  // falls through to the persistent scene.
  EXPECT_EQ(engine.find("Player"), first);
  first->destroy();
  engine.frame(kFrame);
  EXPECT_EQ(engine.find("Player"), second);
  EXPECT_EQ(engine.findPath("/Player"), second);
}

TEST_F(SceneTest, SameNamedRootsOfTheRunningAndThePersistentSceneHaveDistinctPaths) {
  Object* kept = engine.create("Music");
  engine.keepAlive(kept);
  Object* local = engine.create("Music");  // created later, but the running scene counts first
  // Paths number same-named roots by scene first and only then by creation, unlike the name
  // search, where the older object would come first.
  EXPECT_EQ(local->path(), "/Music[0]");
  EXPECT_EQ(kept->path(), "/Music[1]");
  EXPECT_EQ(engine.findPath(local->path()), local);
  EXPECT_EQ(engine.findPath(kept->path()), kept);
}

TEST_F(SceneTest, PathsPickSameNamedSiblingsByIndexAndEveryObjectsPathFindsIt) {
  Object* ui = engine.create("UI");
  Object* item0 = engine.create("Item", ui);
  Object* item1 = engine.create("Item", ui);
  // The label hangs under the second Item only, so "/UI/Item/Label", which means the first Item,
  // must not find it.
  Object* label = engine.create("Label", item1);
  Object* ui2 = engine.create("UI");
  Object* alone = engine.create("Alone");
  label->setTag("Score");
  struct Case {
    std::string_view path;
    Object* expected;
  };
  // A step without an index means the first of that name. An index past the end finds nothing, and
  // neither does a malformed one: it is not taken for index 0 or for part of a name. A path needs
  // its leading slash, except with the name: and tag: forms.
  const Case cases[] = {
      {"/UI", ui},
      {"/UI[0]", ui},
      {"/UI[1]", ui2},
      {"/UI[2]", nullptr},
      {"/UI/Item", item0},
      {"/UI/Item[1]", item1},
      {"/UI/Item[1]/Label", label},
      {"/UI/Item/Label", nullptr},
      {"/Alone", alone},
      {"name:Label", label},
      {"tag:Score", label},
      {"UI", nullptr},
      {"/", nullptr},
      {"", nullptr},
      {"/UI/Item[", nullptr},
      {"/UI/Item[x]", nullptr},
      {"/UI/Item[]", nullptr},
      {"/UI/Item[-1]", nullptr},
      {"/Missing/Item", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(engine.findPath(c.path), c.expected) << c.path;

  // An index is written only where siblings share the name, so Label has none in its own path.
  // Reading still accepts "/UI" for "/UI[0]".
  EXPECT_EQ(item1->path(), "/UI[0]/Item[1]");
  EXPECT_EQ(label->path(), "/UI[0]/Item[1]/Label");
  Object* bracketed = engine.create("Slot[2]");  // a name that looks like an index
  // The index is added even though the object is alone. Without it, "/Slot[2]" would be read as
  // the third object called Slot.
  EXPECT_EQ(bracketed->path(), "/Slot[2][0]");
  for (Object* o : {ui, item0, item1, label, ui2, alone, bracketed})
    EXPECT_EQ(engine.findPath(o->path()), o) << o->path();
  // Relative paths start at the object itself, without a leading slash, and an empty one means the
  // object.
  EXPECT_EQ(ui->findChild("Item[1]/Label"), label);
  EXPECT_EQ(ui->findChild(""), ui);
}

TEST_F(SceneTest, ADormantSceneIsNotSearchable) {
  Object* proto = prototype("Proto");
  proto->setTag("Enemy");
  proto->setName("Hidden");
  EXPECT_EQ(engine.find("Hidden"), nullptr);
  EXPECT_EQ(engine.findWithTag("Enemy"), nullptr);
  // Even asking the dormant scene directly finds nothing, though the count below shows that it
  // holds the object.
  EXPECT_EQ(engine.assetScene().findByName("Hidden"), nullptr);
  EXPECT_EQ(engine.assetScene().objectCount(), 1u);
}

}  // namespace
}  // namespace bolt::test
