/*
 * Reads the hero's health and, when it is low enough, searches the whole active scene for the
 * nearest usable heal pick-up.
 */
#include "app/autopilot_heal.h"

#include <glm/geometric.hpp>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/kits/combat/combatant.h"

namespace bolt::app {

namespace {

// A heal pick-up sets health to this, whatever the maximum.
constexpr int kPickupHealth = 100;

// The first matching component decides; a disabled one makes the object no pick-up.
bool isHealPickup(const Object& o) {
  for (const auto& c : o.components())
    if (c->type().name == "heathPlus") return c->enabled();
  return false;
}

void collectPickups(Object& o, std::vector<Object*>& out) {
  if (!o.activeInHierarchy() || o.pendingRemoval()) return;
  if (isHealPickup(o)) out.push_back(&o);
  for (Object* child : o.children()) collectPickups(*child, out);
}

}  // namespace

HealthReading heroHealth(Object& hero) {
  const kits::combat::Combatant* c = kits::combat::combatantOf(hero);
  return c ? HealthReading{c->currentHealth(), c->maximumHealth()} : HealthReading{};
}

Object* healPickupWanted(Engine& engine, Object& hero, float below) {
  const HealthReading h = heroHealth(hero);
  // Both limits must hold: with a maximum of 300 and `below` at 0.5, health 120 is under 150 but
  // not under 100, so no pick-up is wanted, while 90 starts the search.
  if (h.maximum <= 0 || h.health >= kPickupHealth || h.health >= below * h.maximum) return nullptr;
  std::vector<Object*> pickups;
  for (Object* root : engine.activeScene().roots()) collectPickups(*root, pickups);
  Object* nearest = nullptr;
  float best = 0;
  for (Object* p : pickups) {
    const Vec3 d = p->position() - hero.position();
    // Distance is flat, so a pick-up on another level counts as near.
    const float distance = glm::length(Vec2(d.x, d.z));
    if (!nearest || distance < best) nearest = p, best = distance;
  }
  return nearest;
}

}  // namespace bolt::app
