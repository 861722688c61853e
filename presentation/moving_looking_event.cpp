/*
 * Turns and moves an object once per physics step while the matching flag is up, then reports the
 * arrival. The turn comes first, so it aims from the position before the move. The goal is fetched
 * afresh at each step, which lets a moving target be followed. Arriving can drop both flags, sends
 * the message if one is set and advances the event source once.
 */
#include "presentation/moving_looking_event.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/character_mover.h"

namespace bolt::presentation {

void MovingLookingEvent::fixedUpdate() {
  const float dt = engine().time().deltaTime();
  if (onLooking) look(dt);
  if (onMoving) move(dt);
}

void MovingLookingEvent::look(float dt) {
  const Object* target = lookAtObject.get();
  if (!target) return;
  Vec3 dir = target->position() - object().position();
  if (lockYAngle) dir.y = 0;
  // Tested after the flattening, so with lockYAngle a target straight overhead also counts as
  // having no direction; normalising a zero vector would give NaN.
  if (glm::dot(dir, dir) < 1e-12f) return;
  const Quat want = glm::quatLookAtLH(glm::normalize(dir), Vec3(0, 1, 0));
  // Covers a fraction of the turn that is left, so it eases out: 0.02 s at lookSpeed 5 closes 0.1
  // of it. The clamp keeps a long step from turning past the target.
  object().setRotation(glm::slerp(object().rotation(), want, std::clamp(dt * lookSpeed, 0.0f, 1.0f)));
}

Vec3 MovingLookingEvent::destination() {
  // Storing the position keeps the last known goal if the object goes away.
  if (const Object* d = destinationObject.get()) destinationPosition = d->position();
  return destinationPosition;
}

void MovingLookingEvent::move(float dt) {
  const Vec3 to = destination();
  const Vec3 offset = to - object().position();
  const float d = glm::length(offset);
  if (!useCharacterController) {
    // The cap at d prevents overshoot: a step of 0.1 with 0.05 left moves 0.05. The test below
    // still uses the old d, so that arrival is seen at the next step.
    if (d >= reachDistance && d > 0) object().setPosition(object().position() + offset * (std::min(moveSpeed * dt, d) / d));
    if (d <= reachDistance) arrive();
    return;
  }
  auto* mover = object().get<physics::CharacterMover>();
  if (d > reachDistance) {
    if (mover) mover->move(offset / d * moveSpeed * dt);
  } else {
    arrive();
  }
}

void MovingLookingEvent::arrive() {
  if (stopWhenReach) onMoving = onLooking = false;
  if (!sendMsgWhenReact.empty()) object().sendMessage(sendMsgWhenReact);
  // Standing at the target keeps arriving every step; the cut scene must move on only once.
  if (auto* events = source.get(); events && !stopSending) {
    // Set before the call, so an arrival raised from within NextEvent cannot advance the source
    // again.
    stopSending = true;
    events->NextEvent();
  }
}

void MovingLookingEvent::reflect() {
  Registry::get()
      .type<MovingLookingEvent>("MovingLookingEvent")
      .field("destinationPosition", &MovingLookingEvent::destinationPosition)
      .field("destinationObject", &MovingLookingEvent::destinationObject)
      .field("moveSpeed", &MovingLookingEvent::moveSpeed)
      .field("lookToRotation", &MovingLookingEvent::lookToRotation)
      .field("lookAtObject", &MovingLookingEvent::lookAtObject)
      .field("lookSpeed", &MovingLookingEvent::lookSpeed)
      .field("onMoving", &MovingLookingEvent::onMoving)
      .field("onLooking", &MovingLookingEvent::onLooking)
      .field("useCharacterController", &MovingLookingEvent::useCharacterController)
      .field("lockYAngle", &MovingLookingEvent::lockYAngle)
      .field("reachDistance", &MovingLookingEvent::reachDistance)
      .field("sendMsgWhenReact", &MovingLookingEvent::sendMsgWhenReact)
      .field("stopWhenReach", &MovingLookingEvent::stopWhenReach)
      .field("stopSending", &MovingLookingEvent::stopSending)
      .field("source", &MovingLookingEvent::source);
}

}  // namespace bolt::presentation
