// Contact events: the touching pairs of a step diffed against the previous step's.
#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/world_state.h"

namespace bolt::physics {

namespace {

bool anyPenetration(const btPersistentManifold& m) {
  // Bullet also keeps points a little before the shapes meet: only real overlap counts.
  for (int p = 0; p < m.getNumContacts(); ++p)
    if (m.getContactPoint(p).getDistance() < 0) return true;
  return false;
}


Hook hookOf(EventKind k) {
  switch (k) {
    case EventKind::TriggerEnter: return Hook::TriggerEnter;
    case EventKind::TriggerStay: return Hook::TriggerStay;
    case EventKind::TriggerExit: return Hook::TriggerExit;
    case EventKind::CollisionEnter: break;
  }
  return Hook::CollisionEnter;
}

bool gone(const Collider& c) { return c.object().pendingRemoval(); }

}  // namespace

void PhysicsWorld::collectEvents() {
  State& s = *s_;
  s.current.clear();
  const int manifolds = s.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold& m = *s.dispatcher.getManifoldByIndexInternal(i);
    if (m.getNumContacts() == 0) continue;
    const int32_t a = slotOf(m.getBody0()), b = slotOf(m.getBody1());
    if (a < 0 || b < 0) continue;
    const ColliderSlot& ca = s.colliders[static_cast<size_t>(a)];
    const ColliderSlot& cb = s.colliders[static_cast<size_t>(b)];
    const bool trigger = ca.trigger || cb.trigger;
    if (trigger) {
      // Bullet keeps old points of a pair that passes through itself (nothing pushes them
      // apart) and even deepens them as it goes: a trigger's overlap is read from this step's
      // points alone, so its points are dropped once read. A collision counts any point Bullet
      // keeps, so that resting contact does not flicker.
      const bool overlapping = anyPenetration(m);
      m.clearManifold();
      if (!overlapping) continue;
    }
    TouchPair t;
    t.key = pairKey(a, b);
    const bool aFirst = a < b;
    t.genA = aFirst ? ca.generation : cb.generation;
    t.genB = aFirst ? cb.generation : ca.generation;
    t.trigger = trigger;
    t.manifold = i;
    s.current.push_back(t);
  }
  std::sort(s.current.begin(), s.current.end(), [](const TouchPair& x, const TouchPair& y) { return x.key < y.key; });
  // A compound shape brings one manifold per part: one pair is one pair.
  s.current.erase(std::unique(s.current.begin(), s.current.end(),
                              [](const TouchPair& x, const TouchPair& y) { return x.key == y.key; }),
                  s.current.end());
  stats_.touchingPairs = s.current.size();

  // A removed collider reports nothing at all, nor does one whose object is on its way out.
  auto present = [&](const TouchPair& p) {
    const Collider* a = s.live(pairFirst(p.key), p.genA);
    const Collider* b = s.live(pairSecond(p.key), p.genB);
    return a && b && !gone(*a) && !gone(*b);
  };
  auto exit = [&](const TouchPair& p) {
    // Collisions report only their start.
    if (p.trigger && present(p)) s.exits.push_back({EventKind::TriggerExit, p});
  };
  auto enter = [&](const TouchPair& p) {
    if (!present(p)) return;
    if (p.trigger) {
      s.enters.push_back({EventKind::TriggerEnter, p});
      return;
    }
    const btPersistentManifold& m = *s.dispatcher.getManifoldByIndexInternal(p.manifold);
    int deepest = 0;
    for (int c = 1; c < m.getNumContacts(); ++c)
      if (m.getContactPoint(c).getDistance() < m.getContactPoint(deepest).getDistance()) deepest = c;
    const btManifoldPoint& point = m.getContactPoint(deepest);
    // Bullet's normal points from body 1 towards body 0; ours from the second towards the first.
    const bool body0First = slotOf(m.getBody0()) == pairFirst(p.key);
    const Vec3 normal = toGlm(point.m_normalWorldOnB) * (body0First ? 1.0f : -1.0f);
    // Bullet finds contacts before it moves the bodies: the velocities they came in with are
    // those from before the step, not what the solver left.
    auto velocityOf = [&](const btCollisionObject* co) {
      const ColliderSlot& c = s.colliders[static_cast<size_t>(slotOf(co))];
      return c.body >= 0 ? s.bodies[static_cast<size_t>(c.body)].stepStartVelocity : Vec3(0);
    };
    const Vec3 v0 = velocityOf(m.getBody0()), v1 = velocityOf(m.getBody1());
    s.enters.push_back({EventKind::CollisionEnter, p, toGlm(point.getPositionWorldOnB()), normal,
                        body0First ? v0 - v1 : v1 - v0});
  };
  auto sameContact = [](const TouchPair& x, const TouchPair& y) {
    return x.genA == y.genA && x.genB == y.genB && x.trigger == y.trigger;
  };

  size_t i = 0, j = 0;
  const std::vector<TouchPair>& before = s.previous;
  const std::vector<TouchPair>& now = s.current;
  while (i < before.size() && j < now.size()) {
    if (before[i].key < now[j].key) {
      exit(before[i++]);
    } else if (now[j].key < before[i].key) {
      enter(now[j++]);
    } else {
      if (!sameContact(before[i], now[j])) {
        exit(before[i]);
        enter(now[j]);
      } else if (now[j].trigger && present(now[j])) {
        s.stays.push_back({EventKind::TriggerStay, now[j]});
      }
      ++i;
      ++j;
    }
  }
  for (; i < before.size(); ++i) exit(before[i]);
  for (; j < now.size(); ++j) enter(now[j]);
  s.previous.swap(s.current);
}

void PhysicsWorld::deliverEvents() {
  State& s = *s_;
  size_t delivered = 0;
  // Every event of the step reaches both sides, even when a handler asks for the removal of
  // one of them (removal happens at the end of the frame); only a collider that is already
  // gone (removed at once) hears and is heard no more.
  auto send = [&](const ContactEvent& e, bool firstReceives) {
    const int32_t first = pairFirst(e.pair.key), second = pairSecond(e.pair.key);
    const int32_t self = firstReceives ? first : second, other = firstReceives ? second : first;
    const uint32_t genSelf = firstReceives ? e.pair.genA : e.pair.genB;
    const uint32_t genOther = firstReceives ? e.pair.genB : e.pair.genA;
    const Hook hook = hookOf(e.kind);
    Collider* me = s.live(self, genSelf);
    if (!me) return;
    Object& o = me->object();
    const size_t count = o.components().size();  // components added by a handler wait for the next event
    for (size_t k = 0; k < count && k < o.components().size(); ++k) {
      Collider* them = s.live(other, genOther);
      if (!s.live(self, genSelf) || !them) return;
      Component& c = *o.components()[k];
      if (!c.type().has(hook) || !c.isActiveAndEnabled()) continue;
      ++delivered;
      switch (e.kind) {
        case EventKind::TriggerEnter: c.onTriggerEnter(*them); break;
        case EventKind::TriggerStay: c.onTriggerStay(*them); break;
        case EventKind::TriggerExit: c.onTriggerExit(*them); break;
        case EventKind::CollisionEnter: {
          const float sign = firstReceives ? 1.0f : -1.0f;
          c.onCollisionEnter(Collision{them, e.point, e.normal * sign, e.relativeVelocity * sign});
          break;
        }
      }
    }
  };
  for (std::vector<ContactEvent>* list : {&s.exits, &s.enters, &s.stays}) {
    for (const ContactEvent& e : *list) {
      // The older object hears first, whichever slots the two colliders happen to have.
      const Collider* a = s.live(pairFirst(e.pair.key), e.pair.genA);
      const Collider* b = s.live(pairSecond(e.pair.key), e.pair.genB);
      const bool firstIsOlder = !a || !b || a->object().serial() <= b->object().serial();
      send(e, firstIsOlder);
      send(e, !firstIsOlder);
    }
    list->clear();
  }
  stats_.events = delivered;
}

}  // namespace bolt::physics
