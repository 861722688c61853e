// The contact filter: trigger pairs that nothing on either side reacts to are left out, every
// pair a hook that hears any collider is kept, and changes of tags, components and interests
// take effect at the next step.
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/contact_interest.h"
#include "tests/physics/physics_fixture.h"

namespace bolt::test {
namespace {

/// Hears trigger enters from colliders on objects with one of `tags` only, as a hit volume does.
class TagListener : public Component, public physics::ContactInterest {
 public:
  std::vector<std::string_view> tags;
  Lines* journal = nullptr;

  void onTriggerEnter(Component& other) override { journal->push_back(object().name() + ".enter " + other.object().name()); }
  Tags contactTags() const override { return {.any = false, .tags = tags}; }
  static void reflect() { Registry::get().type<TagListener>("TagListener"); }
};

/// Hears one tag named by a string of its own, as a component whose side is a text field does.
class OwnTagListener : public Component, public physics::ContactInterest {
 public:
  std::string tag;
  Lines* journal = nullptr;

  void onTriggerEnter(Component& other) override { journal->push_back(object().name() + ".enter " + other.object().name()); }
  Tags contactTags() const override {
    view_ = tag;
    return {.any = false, .tags = {&view_, 1}};
  }
  static void reflect() { Registry::get().type<OwnTagListener>("OwnTagListener"); }

 private:
  mutable std::string_view view_;
};

class ContactFilter : public PhysicsTest {
 protected:
  ContactFilter() {
    TagListener::reflect();
    OwnTagListener::reflect();
  }

  /// A kinematic trigger box (it moves, so it pairs with static colliders) that hears `tags`.
  TagListener* sensor(std::vector<std::string_view> tags) {
    Object* o = make("Sensor", {0, 0, 0});
    boxCollider(o, {6, 2, 6}, true);
    add<Rigidbody>(o, [](Rigidbody& b) { b.isKinematic = true; });
    return add<TagListener>(o, [&](TagListener& l) {
      l.tags = std::move(tags);
      l.journal = &journal;
    });
  }
  /// A static box inside the sensor, tagged, with no contact hooks.
  Object* prop(std::string name, std::string tag, float x) {
    Object* o = wall(std::move(name), {x, 0, 0}, {0.5f, 0.5f, 0.5f});
    o->setTag(std::move(tag));
    return o;
  }
  static bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(ContactFilter, KeepsWhatEitherSideHearsAndLeavesOutTheRest) {
  sensor({"A"});
  prop("Heard", "A", -2);
  prop("Unheard", "B", -1);
  Object* listening = prop("Listening", "B", 1);
  probe(listening);  // hears any collider, so its pairs are all kept
  steps(1);
  EXPECT_EQ(drain(), (Lines{"Sensor.enter Heard", "Sensor.enter Listening", "Listening.enter Sensor"}));
  EXPECT_EQ(world->lastStep().touchingPairs, 2u) << "the sensor and the unheard prop are not even tested";
}

TEST_F(ContactFilter, TagComponentAndInterestChangesTakeEffectAtTheNextStep) {
  TagListener* s = sensor({"A"});
  Object* retagged = prop("Retagged", "B", -2);
  Object* gainsAHook = prop("GainsAHook", "B", -1);
  prop("Wanted", "C", 1);
  prop("Other", "D", 2);
  steps(2);
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(world->lastStep().touchingPairs, 0u);

  // Nothing moves: the pairs turned down before are considered again because the filters changed.
  retagged->setTag("A");
  probe(gainsAHook);
  steps(1);
  const Lines after = drain();
  EXPECT_TRUE(has(after, "Sensor.enter Retagged"));
  EXPECT_TRUE(has(after, "GainsAHook.enter Sensor"));
  EXPECT_TRUE(has(after, "Sensor.enter GainsAHook")) << "the event reaches both sides";
  EXPECT_EQ(world->lastStep().touchingPairs, 2u);

  s->tags = {"A", "C"};
  steps(1);
  EXPECT_EQ(drain(), (Lines{"Sensor.enter Wanted", "GainsAHook.stay Sensor"}));
  EXPECT_EQ(world->lastStep().touchingPairs, 3u);
}

TEST_F(ContactFilter, AnAnswerRewrittenInPlaceStillTakesEffectAtTheNextStep) {
  // The same characters' place and length, another tag: only the text tells the change.
  Object* o = make("Sensor", {0, 0, 0});
  boxCollider(o, {6, 2, 6}, true);
  add<Rigidbody>(o, [](Rigidbody& b) { b.isKinematic = true; });
  auto* l = add<OwnTagListener>(o, [&](OwnTagListener& x) {
    x.tag = "A";
    x.journal = &journal;
  });
  prop("Wanted", "C", 1);
  steps(2);
  EXPECT_TRUE(drain().empty());
  l->tag[0] = 'C';
  steps(1);
  EXPECT_EQ(drain(), (Lines{"Sensor.enter Wanted"}));
  l->tag[0] = 'A';
  steps(1);
  EXPECT_EQ(world->lastStep().touchingPairs, 1u) << "a narrower answer keeps the pair it has while it overlaps";
}

TEST_F(ContactFilter, SolidPairsAndTriggersOnBothSidesOfAHookAreUntouched) {
  // A body falling on a floor nobody listens to still lands on it.
  ground();
  Object* b = ball("Ball", {0, 1, 0});
  steps(60);
  EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
  // A trigger without hooks still reports to a listener on the mover walking into it.
  Object* zone = wall("Zone", {5, 1, 0}, {2, 2, 2}, true);
  Object* walker = make("Walker", {5, 1, 4});
  add<CharacterMover>(walker);
  probe(walker);
  steps(1);
  walker->setPosition({5, 1, 0});
  steps(1);
  EXPECT_TRUE(has(drain(), "Walker.enter Zone"));
  EXPECT_EQ(zone->tag(), "") << "and the zone's tag did not matter";
}

}  // namespace
}  // namespace bolt::test
