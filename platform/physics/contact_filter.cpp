// The contact filter: which trigger pairs anything can react to, decided per object from its tag
// and the contact hooks of its components, when its colliders are built and whenever those change.
#include <algorithm>
#include <span>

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

int answerSize(const ContactInterest::Tags& tags) { return tags.any ? -1 : static_cast<int>(tags.tags.size()); }

}  // namespace

uint32_t PhysicsWorld::State::tagBit(std::string_view tag) {
  const auto it = std::find(tagNames.begin(), tagNames.end(), tag);
  if (it != tagNames.end()) return 1u << static_cast<uint32_t>(it - tagNames.begin());
  if (tagNames.size() == kSharedTagBit) return 1u << kSharedTagBit;
  tagNames.emplace_back(tag);
  return 1u << static_cast<uint32_t>(tagNames.size() - 1);
}

// Components count whether enabled or not: enabling one must not have to wait for new pairs.
ContactFilter PhysicsWorld::State::contactFilterOf(const Object& o) {
  ContactFilter f;
  f.tag = o.tag();
  f.tagBit = tagBit(f.tag);
  f.componentCount = o.components().size();
  f.lastComponent = lastComponentSerial(o);
  for (const auto& c : o.components()) {
    if ((c->type().hooks & kContactHooks) == 0) continue;
    const ContactInterest* narrow = interestOf(*c);
    if (!narrow) {
      // It hears everything, whatever the others answer, for as long as it is there.
      f.interest = kAnyTag;
      f.narrowers.clear();
      f.heard.clear();
      return f;
    }
    const ContactInterest::Tags tags = narrow->contactTags();
    f.narrowers.push_back({narrow, answerSize(tags)});
    if (tags.any) f.interest = kAnyTag;
    for (std::string_view t : tags.any ? std::span<const std::string_view>{} : tags.tags) {
      f.heard.append(t);
      f.heard.push_back('\0');
      if (f.interest != kAnyTag) f.interest |= tagBit(t);
    }
  }
  return f;
}

bool PhysicsWorld::State::contactFilterHolds(const ContactFilter& f, const Object& o) {
  // Adding a component always changes the last serial, removing one always the count.
  if (o.components().size() != f.componentCount || lastComponentSerial(o) != f.lastComponent) return false;
  if (o.tag() != f.tag) return false;
  const std::string_view heard = f.heard;
  size_t at = 0;
  for (const ContactFilter::Narrower& n : f.narrowers) {
    const ContactInterest::Tags tags = n.from->contactTags();
    if (answerSize(tags) != n.tagCount) return false;
    if (tags.any) continue;
    for (std::string_view t : tags.tags) {
      // Sizes first: a longer tag must not be compared past the end.
      if (heard.size() - at <= t.size() || heard.compare(at, t.size(), t) != 0 || heard[at + t.size()] != '\0')
        return false;
      at += t.size() + 1;
    }
  }
  return true;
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
