/*
 * Steers balls by the rotation of a tagged object and counts trigger contacts on a breakable
 * target. Both ball components pass their own reference field to one shared step, so an aim once
 * found is kept between frames and the tag search runs again only while that reference resolves to
 * nothing.
 */
#include "world/aimed_balls.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

namespace bolt::world {

namespace {
constexpr float kAimPush = 80.0f;
constexpr int kFireHitsToBreak = 20;
}  // namespace

void pushAlongAim(Component& ball, ObjectRef& aim, std::string_view tag) {
  if (!aim.get()) {
    if (Object* found = ball.engine().findWithTag(tag)) aim = found->ref();
  }
  Object* at = aim.get();
  if (!at) return;
  ball.object().setRotation(at->rotation());
  if (auto* body = ball.object().get<physics::Rigidbody>()) body->addForce(at->forward() * kAimPush);
}

void Tank_Move_Ball::update() { pushAlongAim(*this, tank_location, "tank_direction"); }

void Tank_Move_Ball::reflect() {
  Registry::get().type<Tank_Move_Ball>("Tank_Move_Ball").field("tank_location", &Tank_Move_Ball::tank_location);
}

void ball_direction::update() { pushAlongAim(*this, tank_location, "Tank_direction_Ball"); }

void ball_direction::reflect() {
  Registry::get().type<ball_direction>("ball_direction").field("tank_location", &ball_direction::tank_location);
}

void ball_destroy::start() { count = 0; }

void ball_destroy::onTriggerEnter(Component& other) {
  if (other.object().tag() != "fire") return;
  ++count;
  // Equality makes the request once, on the 20th hit; a 21st contact, if one still arrives, only
  // raises the count.
  if (count == kFireHitsToBreak) engine().destroy(&object());
}

void ball_destroy::reflect() { Registry::get().type<ball_destroy>("ball_destroy").field("count", &ball_destroy::count); }

}  // namespace bolt::world
