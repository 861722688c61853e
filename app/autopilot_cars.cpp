/*
 * Decides each frame whether a car has the hero's moves, and steers either the walk to it or the
 * drive. Walking and driving share one cached navmesh path and the same two virtual axes. The
 * nearest live enemy governs both: it must be far for a car to be fetched, and once it is near the
 * car is left. A false return hands the frame back to the caller.
 */
#include "app/autopilot_cars.h"

#include "app/autopilot_buttons.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/combat/player_controller.h"
#include "platform/kits/vehicle/drivable_car.h"
#include "platform/nav/nav_world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace bolt::app {

namespace {

// A fight this far off is worth a car; one nearer is walked to.
constexpr float kCarWorthFrom = 30.0f;
// Only a car this close to the hero is fetched.
constexpr float kCarNear = 20.0f;
// Well below the 30 at which a car is worth fetching, so a hero who has just got out near an enemy
// does not turn back for the car.
constexpr float kGetOutAt = 14.0f;
constexpr double kWalkGiveUpAfter = 12.0;
constexpr double kStuckAfter = 4.0;
constexpr double kPlanEvery = 0.5;
// Corners nearer than this are skipped, so the stick points at one further along the path.
constexpr float kCornerAhead = 5.0f;
constexpr float kCruise = 12.0f;
const Vec3 kCarPathSnap{3.0f, 6.0f, 3.0f};

float roadDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

Vec3 levelled(Vec3 v) {
  v.y = 0;
  const float len = glm::length(v);
  return len > 1e-4f ? v / len : Vec3(0);
}

// Height is ignored, and null means no live enemy is left.
Object* nearestFightingEnemy(Engine& engine, Vec3 from) {
  Object* best = nullptr;
  for (Object* e : engine.findAllWithTag("Enemy")) {
    const auto* c = kits::combat::combatantOf(*e);
    if (!c || c->isDead() || e->pendingRemoval()) continue;
    if (!best || roadDistance(from, e->position()) < roadDistance(from, best->position())) best = e;
  }
  return best;
}

bool carriesComponent(const Object& o, std::string_view name) {
  for (const auto& c : o.components())
    if (c->type().name == name) return true;
  return false;
}

// An inactive object ends the descent, so zones under a hidden parent are never offered.
void collectGetInZones(Object& o, std::vector<Object*>& out) {
  if (!o.activeInHierarchy()) return;
  if (carriesComponent(o, "Car_Condition")) out.push_back(&o);
  for (Object* child : o.children()) collectGetInZones(*child, out);
}

}  // namespace

bool CarPilot::tick(Object& hero, double now) {
  // At the wheel the object passed as the hero is the car itself.
  if (auto* car = hero.get<kits::vehicle::DrivableCar>(); car && car->driven) return drive(hero, now);
  drivingSince_ = -1;
  return walkToCar(hero, now);
}

bool CarPilot::press(std::string_view name) { return pressShownButton(engine_, name); }

void CarPilot::setStick(float vertical, float horizontal) {
  if (auto* in = engine_.service<input::Input>()) {
    in->setVirtualAxis("Vertical", std::clamp(vertical, -1.0f, 1.0f));
    in->setVirtualAxis("Horizontal", std::clamp(horizontal, -1.0f, 1.0f));
    stickSet_ = true;
  }
}

// The path is planned anew at most every half second. With no navmesh, no path or every corner
// close by, the goal itself is returned, which means steering straight at it.
Vec3 CarPilot::nextCorner(Vec3 from, Vec3 goal, double now) {
  if (now >= nextPlan_) {
    nextPlan_ = now + kPlanEvery;
    path_.clear();
    if (auto* nav = engine_.service<nav::NavWorld>(); nav && nav->mesh()) path_ = nav->mesh()->findPath(from, goal, kCarPathSnap).corners;
  }
  for (const Vec3& c : path_)
    if (roadDistance(from, c) > kCornerAhead) return c;
  return goal;
}

bool CarPilot::walkToCar(Object& hero, double now) {
  if (carsGivenUp_) return false;
  Object* enemy = nearestFightingEnemy(engine_, hero.position());
  if (!enemy || roadDistance(hero.position(), enemy->position()) < kCarWorthFrom) {
    // The give-up clock restarts only here, when the fight is near or over; a zone dropping out of
    // range leaves it running.
    walkingSince_ = -1;
    return false;
  }
  std::vector<Object*> zones;
  for (Object* root : engine_.activeScene().roots()) collectGetInZones(*root, zones);
  Object* zone = nullptr;
  for (Object* z : zones)
    if (roadDistance(hero.position(), z->position()) < kCarNear &&
        (!zone || roadDistance(hero.position(), z->position()) < roadDistance(hero.position(), zone->position())))
      zone = z;
  if (!zone) return false;
  if (walkingSince_ < 0) walkingSince_ = now;
  if (now - walkingSince_ > kWalkGiveUpAfter) {
    carsGivenUp_ = true;
    setStick(0, 0);
    return false;
  }
  // Tried on every frame of the walk, since the button can only be pressed while it is shown. The
  // stick is then zeroed so the walking input does not carry on.
  if (press("CarIn_btn")) {
    setStick(0, 0);
    return true;
  }
  // Walk by the camera the controller walks by, as the hero pilot does.
  Object* cam = nullptr;
  if (auto* pc = hero.get<kits::combat::PlayerController>()) cam = pc->camera.get();
  if (!cam) cam = engine_.findWithTag("MainCamera");
  Vec3 f = cam ? levelled(cam->forward()) : Vec3(0, 0, 1);
  Vec3 r = cam ? levelled(cam->right()) : Vec3(1, 0, 0);
  const Vec3 d = levelled(nextCorner(hero.position(), zone->position(), now) - hero.position());
  setStick(glm::dot(d, f), glm::dot(d, r));
  return true;
}

bool CarPilot::drive(Object& car, double now) {
  const auto* drivable = car.get<kits::vehicle::DrivableCar>();
  if (drivingSince_ < 0) {
    drivingSince_ = now;
    lastMoving_ = now;
    // Forces a new plan on the first driven frame, so the car does not follow corners left from
    // the walk.
    nextPlan_ = 0;
  }
  if (std::abs(drivable->speed) > 1.5f) lastMoving_ = now;
  Object* enemy = nearestFightingEnemy(engine_, car.position());
  // With no enemy left the car counts as arrived, which also guarantees that enemy is set past the
  // block below.
  const bool near = !enemy || roadDistance(car.position(), enemy->position()) < kGetOutAt;
  if (near || now - lastMoving_ > kStuckAfter) {
    setStick(0, 0);
    // A car that is near waits until it is slower than 1 before getting out. One that has not
    // exceeded 1.5 for 4 seconds presses at once, whatever its speed.
    if (std::abs(drivable->speed) < 1.0f || now - lastMoving_ > kStuckAfter) press("CarOut_btn");
    return true;
  }
  const Vec3 to = levelled(nextCorner(car.position(), enemy->position(), now) - car.position());
  const Vec3 forward = levelled(car.forward());
  const float across = glm::dot(to, levelled(car.right()));
  const float ahead = glm::dot(to, forward);
  // A goal behind gets full lock toward its side. Ahead, steering grows with the sideways share:
  // 0.2 gives 0.5, and 0.4 or more gives full lock.
  const float steer = ahead < 0 ? (across < 0 ? -1.0f : 1.0f) : std::clamp(across * 2.5f, -1.0f, 1.0f);
  // Throttle eases off in turns, from 1 going straight to 0.7 at half steer and 0.4 at full lock,
  // and is zero above cruising speed.
  const float throttle = drivable->speed > kCruise ? 0.0f : 1.0f - 0.6f * std::abs(steer);
  setStick(throttle, steer);
  return true;
}

}  // namespace bolt::app
