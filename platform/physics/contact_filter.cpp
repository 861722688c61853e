// The contact filter: which trigger pairs anything can react to, decided per object from its tag
// and the contact hooks of its components, when its colliders are built and whenever those change.
#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/contact_interest.h"
#include "platform/physics/world_state.h"

namespace bolt::physics {

namespace {

constexpr uint32_t kContactHooks = hookBit(Hook::TriggerEnter) | hookBit(Hook::TriggerStay) | hookBit(Hook::TriggerExit) |
                                   hookBit(Hook::CollisionEnter);
constexpr uint32_t kAnyTag = 0xffffffffu;
// Tags past the first 31 share the last bit: a listener for one of them hears them all.
constexpr uint32_t kSharedTagBit = 31;

uint32_t lastComponentSerial(const Object& o) { return o.components().empty() ? 0 : o.components().back()->serial(); }

// The interest of the object's contact hooks, and whether ContactInterest narrowed it.
// Components count whether enabled or not: enabling one must not have to wait for new pairs.
template <class BitOf>
uint32_t interestOf(const Object& o, bool& narrowed, BitOf bitOf) {
  uint32_t interest = 0;
  narrowed = false;
  for (const auto& c : o.components()) {
    if ((c->type().hooks & kContactHooks) == 0) continue;
    const auto* narrow = dynamic_cast<const ContactInterest*>(c.get());
    const ContactInterest::Tags tags = narrow ? narrow->contactTags() : ContactInterest::Tags{};
    if (tags.any) return kAnyTag;
    narrowed = true;
    for (std::string_view t : tags.tags) interest |= bitOf(t);
  }
  return interest;
}

}  // namespace

uint32_t PhysicsWorld::State::tagBit(std::string_view tag) {
  const auto it = std::find(tagNames.begin(), tagNames.end(), tag);
  if (it != tagNames.end()) return 1u << static_cast<uint32_t>(it - tagNames.begin());
  if (tagNames.size() == kSharedTagBit) return 1u << kSharedTagBit;
  tagNames.emplace_back(tag);
  return 1u << static_cast<uint32_t>(tagNames.size() - 1);
}

ContactFilter PhysicsWorld::State::contactFilterOf(const Object& o) {
  ContactFilter f;
  f.tag = o.tag();
  f.tagBit = tagBit(f.tag);
  f.interest = interestOf(o, f.narrowed, [this](std::string_view t) { return tagBit(t); });
  f.componentCount = o.components().size();
  f.lastComponent = lastComponentSerial(o);
  return f;
}

bool PhysicsWorld::State::contactFilterHolds(const ContactFilter& f, const Object& o) {
  // Adding a component always changes the last serial, removing one always the count.
  if (o.components().size() != f.componentCount || lastComponentSerial(o) != f.lastComponent) return false;
  if (o.tag() != f.tag) return false;
  if (!f.narrowed) return true;
  bool narrowed = false;
  return interestOf(o, narrowed, [this](std::string_view t) { return tagBit(t); }) == f.interest;
}

void PhysicsWorld::State::admitPairs(btCollisionObject& co) {
  btBroadphaseProxy* self = co.getBroadphaseHandle();
  if (!self) return;
  struct Admit : btBroadphaseAabbCallback {
    btBroadphaseProxy* self;
    btOverlappingPairCache* cache;
    // The cache asks the filter, and finds the pairs it has instead of making them again.
    bool process(const btBroadphaseProxy* other) override {
      if (other != self) cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
      return true;
    }
  } admit;
  admit.self = self;
  admit.cache = world.getPairCache();
  broadphase.aabbTest(self->m_aabbMin, self->m_aabbMax, admit);
}

void PhysicsWorld::refreshContactFilters() {
  State& s = *s_;
  for (ColliderSlot& c : s.colliders) {
    if (!c.co || s.contactFilterHolds(c.filter, *c.object)) continue;
    const ContactFilter before = std::move(c.filter);
    c.filter = s.contactFilterOf(*c.object);
    // A narrower filter keeps the pairs it has (they end as their overlaps do); a wider one, or
    // a new tag that others may listen for, needs the pairs it turned down.
    const bool wider = c.filter.tagBit != before.tagBit || (c.filter.interest & ~before.interest) != 0;
    if (wider) s.admitPairs(*c.co);
  }
}

}  // namespace bolt::physics
