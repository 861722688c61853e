// Copying objects and templates: registered fields, reference remapping, pose and hooks.
#include "tests/core/core_fixture.h"

namespace bolt::test {
namespace {

// Checks what an object copy shares with its source and what it gets afresh. Tests build a small
// tree whose components point at each other, at an outside object and at nothing, copy it, and
// compare each field with the object it should now refer to. Link carries the registered fields
// and its own `reflect` describes them, including the Hit records inside it; the probes of the
// core fixture log hooks, so the order of created, enable, start and update can be compared line
// by line.
struct Hit {
  ObjectRef who;
  int damage = 0;
  bool operator==(const Hit&) const = default;
};

/// Holds one field of every kind that copying treats differently.
class Link : public Component {
 public:
  int value = 0;
  std::string text;
  Vec3 offset{0};
  TemplateRef effect;
  ObjectRef target;
  CompRef<Link> peer;
  std::vector<ObjectRef> list;
  Hit last;
  std::vector<Hit> hits;
  int scratch = 0;  // not registered: a copy starts with the default

  static void reflect() {
    // Registering Hit's own fields lets a copy reach the `who` reference inside `last` and inside
    // each entry of `hits`.
    Registry::get().record<Hit>("Hit").field("who", &Hit::who).field("damage", &Hit::damage);
    Registry::get()
        .type<Link>("Link")
        .field("value", &Link::value)
        .field("text", &Link::text)
        .field("offset", &Link::offset)
        .field("effect", &Link::effect)
        .field("target", &Link::target)
        .field("peer", &Link::peer)
        .field("list", &Link::list)
        .field("last", &Link::last)
        .field("hits", &Link::hits);
  }
};

/// A registered field inherited from a base type.
class ExtendedLink : public Link {
 public:
  float extra = 0;
  // Naming Link as the base brings in its fields, so a copy carries both those and `extra`.
  static void reflect() { Registry::get().type<ExtendedLink>("ExtendedLink").base<Link>().field("extra", &ExtendedLink::extra); }
};

class CopyTest : public CoreTest {
 protected:
  CopyTest() {
    Link::reflect();
    ExtendedLink::reflect();
  }
};

TEST_F(CopyTest, ACopyRemapsReferencesIntoItselfKeepsOutsideOnesAndCopiesOnlyRegisteredFields) {
  Object* outside = engine.create("Outside");
  Object* root = prototype("Root");
  Object* child = engine.create("Child", root);
  Link* rl = root->add<ExtendedLink>();
  Link* cl = child->add<Link>();
  rl->value = 7;
  rl->text = "hi";
  rl->offset = {1, 2, 3};
  rl->effect.path = "template:Missile";
  static_cast<ExtendedLink*>(rl)->extra = 2.5f;
  rl->target = child->ref();
  rl->peer = cl;
  // Covers the four cases in one list: a descendant, an object outside the tree, the root itself
  // and a null reference. The first and third must follow the copy, the second must stay, and null
  // must stay null.
  rl->list = {child->ref(), outside->ref(), root->ref(), ObjectRef{}};
  rl->last = {child->ref(), 3};
  rl->hits = {{outside->ref(), 1}, {root->ref(), 2}};
  rl->scratch = 99;
  cl->target = outside->ref();
  cl->peer = rl;

  Object* copy = engine.instantiate(*root);
  ASSERT_EQ(copy->childCount(), 1u);
  Object* copyChild = copy->children()[0];
  // The lookup by the base type finds the derived component. The cast holds because the source
  // root was given an ExtendedLink.
  auto* r = static_cast<ExtendedLink*>(copy->get<Link>());
  Link* c = copyChild->get<Link>();
  ASSERT_TRUE(r && c);

  EXPECT_EQ(r->value, 7);
  EXPECT_EQ(r->text, "hi");
  EXPECT_EQ(r->offset, Vec3(1, 2, 3));
  EXPECT_EQ(r->effect.path, "template:Missile");
  EXPECT_EQ(r->extra, 2.5f) << "an inherited type's own fields";
  EXPECT_EQ(r->scratch, 0);

  struct Case {
    const char* field;
    ObjectRef got, want;
  };
  // The peer rows compare only the object part of the handle; the checks after the loop show that
  // the handles also resolve to the copied components.
  const Case refs[] = {
      {"target", r->target, copyChild->ref()},
      {"peer", r->peer.handle.object, copyChild->ref()},
      {"list[0]", r->list.at(0), copyChild->ref()},
      {"list[1]", r->list.at(1), outside->ref()},
      {"list[2]", r->list.at(2), copy->ref()},
      {"list[3]", r->list.at(3), ObjectRef{}},
      {"last.who", r->last.who, copyChild->ref()},
      {"hits[0].who", r->hits.at(0).who, outside->ref()},
      {"hits[1].who", r->hits.at(1).who, copy->ref()},
      {"child target", c->target, outside->ref()},
      {"child peer", c->peer.handle.object, copy->ref()},
  };
  for (const Case& k : refs) EXPECT_EQ(k.got, k.want) << k.field;
  EXPECT_EQ(r->peer.get(), c);
  EXPECT_EQ(c->peer.get(), r);
  EXPECT_EQ(r->last.damage, 3);
  EXPECT_EQ(r->hits.at(1).damage, 2);

  // The source is left as it was.
  EXPECT_EQ(rl->target, child->ref());
  EXPECT_EQ(rl->peer.get(), cl);
}

TEST_F(CopyTest, ACopyKeepsNamesTagsActivityAndLocalPosesAndTakesTheGivenWorldPose) {
  Object* root = prototype("Car");
  root->setTag("Vehicle");
  root->setLayer(4);
  root->setLocalScale({2, 2, 2});
  Object* wheel = engine.create("Wheel", root);
  wheel->setLocalPosition({1, 0, 0});
  Object* spare = engine.create("Spare", root);
  spare->setActive(false);
  addProbe(wheel, "off", /*enabled=*/false);
  Probe* gone = addProbe(wheel, "gone");
  // No frame runs between this removal and the copy, so the copy has to leave the component out
  // without any clean-up in between.
  wheel->removeComponent(gone);
  Object* garage = engine.create("Garage");
  // Moved away from the origin so that the two readings of the given position differ: taken as a
  // local one, {5, 0, 0} would end up at z 10.
  garage->setPosition({0, 0, 10});

  const Quat turned = eulerDegrees({0, 90, 0});
  Object* copy = engine.instantiate(*root, {5, 0, 0}, turned, garage);
  EXPECT_EQ(copy->parent(), garage);
  EXPECT_EQ(copy->name(), "Car");
  EXPECT_EQ(copy->tag(), "Vehicle");
  EXPECT_EQ(copy->layer(), 4);
  EXPECT_EQ(copy->position(), Vec3(5, 0, 0)) << "a world position, not a local one";
  EXPECT_NEAR(glm::dot(copy->rotation(), turned), 1.0f, 1e-5f);
  EXPECT_EQ(copy->lossyScale(), Vec3(2, 2, 2));
  ASSERT_EQ(copy->childCount(), 2u);
  Object* w = copy->children()[0];
  EXPECT_EQ(w->name(), "Wheel");
  EXPECT_EQ(w->localPosition(), Vec3(1, 0, 0));
  EXPECT_FALSE(copy->children()[1]->activeSelf());
  // The source carries the same tag, yet the search returns the copy, so the prototype is not
  // among the objects searched.
  EXPECT_EQ(engine.findWithTag("Vehicle"), copy);
  ASSERT_EQ(w->components().size(), 1u) << "a removed component is not copied";
  EXPECT_FALSE(w->components()[0]->enabled());
}

TEST_F(CopyTest, CopyingALiveObjectRunsHooksOnTheCopyOnlyAndADormantTargetRunsNone) {
  Object* src = engine.create("Src");
  Link* link = src->add<Link>();
  link->target = src->ref();
  addProbe(src, "p");
  const float shortFrame = 0.005f;  // no fixed steps
  engine.frame(shortFrame);
  // Throws away the source's own start-up lines, so the next comparison sees only what the copy
  // causes.
  drain();

  Object* copy = engine.instantiate(*src);
  EXPECT_EQ(copy->get<Link>()->target, copy->ref()) << "a self reference follows the copy";
  // Created and enable run inside `instantiate`; start waits for the next frame. There it appears
  // once, for the copy, while update and late appear twice because the source runs too.
  EXPECT_EQ(drain(), (Lines{"p.created", "p.enable"}));
  engine.frame(shortFrame);
  EXPECT_EQ(drain(), (Lines{"p.start", "p.update", "p.update", "p.late", "p.late"}));

  // Copying into the asset scene logs nothing, neither now nor in the next frame. Copying that
  // stored object into play later does run created and enable.
  Object* stored = engine.instantiateInto(engine.assetScene(), *src, nullptr);
  engine.frame(shortFrame);
  EXPECT_EQ(drain(), (Lines{"p.update", "p.update", "p.late", "p.late"})) << "the stored copy sleeps";
  EXPECT_EQ(engine.find("Src"), src);
  engine.instantiate(*stored);
  EXPECT_EQ(drain(), (Lines{"p.created", "p.enable"}));
}

TEST_F(CopyTest, CopyingAnObjectUnderItselfOrItsDescendantCopiesItOnceAsItWas) {
  for (const char* under : {"", "Arm", "Arm/Hand"}) {
    SCOPED_TRACE(under);
    // A fresh engine for each case keeps the object count exact: three before the copy and six
    // after it.
    Engine e;
    e.log().echo = false;
    Object* body = e.create("Body");
    Object* arm = e.create("Arm", body);
    e.create("Hand", arm);
    Object* parent = *under ? body->findChild(under) : body;
    const size_t before = e.activeScene().objectCount();

    Object* copy = e.instantiate(*body, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(parent->child(parent->childCount() - 1), copy);
    EXPECT_EQ(e.activeScene().objectCount(), before * 2) << "the copy has the three objects of the source, no more";
    ASSERT_NE(copy->findChild("Arm/Hand"), nullptr);
    // The source's Hand is the new parent in the last case. An empty Hand in the copy shows that
    // the copy did not take itself in while the tree was being walked.
    EXPECT_EQ(copy->findChild("Arm/Hand")->childCount(), 0u);
  }
}

}  // namespace
}  // namespace bolt::test
