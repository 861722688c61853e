#pragma once
// The hero the crowd benchmarks surround: a walking capsule tagged "Player" that takes every
// hit and stands, so a run never ends in its fall.
#include "combat/status.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/character_mover.h"

namespace bolt::bench {

struct CrowdHero {
  Object* object = nullptr;
  combat::StatusC* sheet = nullptr;
};

/// Creates the hero; `def` is its defence, which sets how much of each hit it takes.
inline CrowdHero makeCrowdHero(Engine& engine, int def) {
  CrowdHero h;
  h.object = engine.create("Hero");
  h.object->setTag("Player");
  auto* mover = h.object->add<physics::CharacterMover>();
  mover->radius = 0.4f;
  mover->height = 1.8f;
  mover->center = Vec3(0, 0.9f, 0);
  h.sheet = static_cast<combat::StatusC*>(h.object->add(Registry::get().of<combat::StatusC>(), [def](Component& c) {
    auto& s = static_cast<combat::StatusC&>(c);
    s.maxHealth = s.totalMaxHealth = s.health = 1'000'000'000;
    s.def = def;
  }));
  return h;
}

}  // namespace bolt::bench
