/*
 * Clicks a shown blast button, then probes for drowning water ahead of the hero and bends the walk
 * around it. The click comes before any early return, so it happens even when the hero has no way
 * to go. A dry way ahead returns the direction untouched; otherwise the first dry turn wins.
 */
#include "app/autopilot_blast.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace bolt::app {

namespace {

// How far ahead the walk looks for water, and how wide.
constexpr float kLookAhead = 1.8f;
constexpr float kFootprint = 0.7f;
// Turns tried, nearest to the wanted way first, when the way ahead is wet (degrees).
constexpr std::array<float, 7> kTurns{45, -45, 90, -90, 135, -135, 180};

bool isWater(const Object& o) {
  for (const auto& c : o.components())
    if (c->type().name == "inwaterdied") return true;
  return false;
}

// Only trigger colliders whose own object carries the water component count, so solid ground and
// other triggers read as dry.
bool wetAt(physics::PhysicsWorld& world, Vec3 at) {
  for (physics::Collider* c : world.overlapSphere(at, kFootprint))
    if (c->isTrigger && isWater(c->object())) return true;
  return false;
}

// Turns about the vertical axis and keeps the length: (0, 0, 1) turned by 90 degrees becomes (1,
// 0, 0).
Vec3 turned(Vec3 d, float degrees) {
  const float r = glm::radians(degrees);
  return Vec3(d.x * std::cos(r) + d.z * std::sin(r), 0, -d.x * std::sin(r) + d.z * std::cos(r));
}

void pressShownBlastButton(Engine& engine) {
  auto* ui = engine.service<ui::UiSystem>();
  if (!ui) return;
  std::vector<Object*> named;
  engine.activeScene().findAllByName("Blastbutton", named);
  for (Object* o : named) {
    auto* button = o->activeInHierarchy() ? o->get<ui::Button>() : nullptr;
    if (!button || !button->acceptsPointer()) continue;
    if (ui->click(*button)) engine.log().info("autoplay: pressed Blastbutton");
    return;
  }
}

}  // namespace

Vec3 blastCarsAndKeepDry(Engine& engine, Object& hero, Vec3 direction) {
  pressShownBlastButton(engine);
  auto* world = physics::worldOf(engine);
  const float len = glm::length(Vec2(direction.x, direction.z));
  // Without a physics world nothing can be probed, and a near-zero direction would make the
  // division below blow up.
  if (!world || len < 1e-4f) return direction;
  const Vec3 way = Vec3(direction.x, 0, direction.z) / len;
  const Vec3 feet = hero.position() + Vec3(0, 0.5f, 0);
  if (!wetAt(*world, feet + way * kLookAhead)) return direction;
  for (float t : kTurns) {
    const Vec3 other = turned(way, t);
    if (!wetAt(*world, feet + other * kLookAhead)) return other * len;
  }
  // Ahead and all seven turns are wet, so the hero stands still.
  return Vec3(0);
}

}  // namespace bolt::app
