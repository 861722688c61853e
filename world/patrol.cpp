/*
 * Walks a navigation agent along waypoints and turns spinning parts. start sends the agent to a
 * first point; update then measures the distance to it and, on arrival, chooses the next index in
 * order or at random and sends the agent on. number is the index of the point being walked to, and
 * both methods work through it. When a sequenced route arrives at its last point, the agent is
 * stopped and the spinning parts on it and below it are disabled.
 */
#include "world/patrol.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/nav/nav_agent.h"

namespace bolt::world {

void vRotateObject::update() {
  // Scaled by frame time: 360 degrees per second over a 0.02 s frame gives a step of 7.2 degrees.
  const Vec3 step = Vec3(rotateX, rotateY, rotateZ) * engine().time().deltaTime();
  // The step is multiplied on the right, so it turns about the part's own axes and not its
  // parent's.
  object().setLocalRotation(object().localRotation() * eulerDegrees(step));
}

void vRotateObject::reflect() {
  Registry::get()
      .type<vRotateObject>("vRotateObject")
      .field("rotateX", &vRotateObject::rotateX)
      .field("rotateY", &vRotateObject::rotateY)
      .field("rotateZ", &vRotateObject::rotateZ);
}

nav::NavAgent* Patrolligpoints::agent() const { return object().get<nav::NavAgent>(); }

void Patrolligpoints::start() {
  if (!sequenced && count() > 0) number = engine().random().range(0, count());
  if (count() > 0) sendTo(number);
}

void Patrolligpoints::update() {
  nav::NavAgent* a = agent();
  if (Stop) {
    if (a) a->stop();
    return;
  }
  // This also covers an empty route, where count() is 0 and no index passes.
  if (number < 0 || number >= count()) return;
  Object* target = waypoints[static_cast<size_t>(number)].get();
  // A waypoint removed since the route was laid leaves the patrol where it is.
  if (!target) return;
  // The comparison is strict: with a StoppingDistance of 2, a gap of 1.9 counts as arrival and 2.0
  // does not.
  if (length(target->position() - object().position()) >= static_cast<float>(StoppingDistance)) return;
  if (sequenced) {
    nextInSequence();
  } else {
    number = engine().random().range(0, count());
    sendTo(number);
  }
}

void Patrolligpoints::nextInSequence() {
  int next = number + 1;
  // With three waypoints, arriving at index 2 makes next 3, which halts the agent and wraps to 0.
  if (next == count()) {
    if (nav::NavAgent* a = agent()) a->stop();
    switchOffSpinningParts();
    next = 0;
  }
  number = next;
  // Sent on even after the halt: the agent stays stopped, so the route ends at its last point.
  sendTo(number);
}

void Patrolligpoints::sendTo(int index) {
  nav::NavAgent* a = agent();
  Object* point = waypoints[static_cast<size_t>(index)].get();
  if (!a || !point) return;
  a->setDestination(point->position());
  // Speed is handed over with each destination, so a changed value reaches the agent at the next
  // waypoint.
  a->speed = speed;
}

void Patrolligpoints::switchOffSpinningParts() {
  // An explicit stack visits this object and all its descendants, however deeply the parts are
  // nested.
  std::vector<Object*> open{&object()};
  while (!open.empty()) {
    Object* o = open.back();
    open.pop_back();
    for (vRotateObject* spin : o->getAll<vRotateObject>()) spin->setEnabled(false);
    for (Object* child : o->children()) open.push_back(child);
  }
}

void Patrolligpoints::reflect() {
  Registry::get()
      .type<Patrolligpoints>("Patrolligpoints")
      .field("waypoints", &Patrolligpoints::waypoints)
      .field("number", &Patrolligpoints::number)
      .field("speed", &Patrolligpoints::speed)
      .field("Stop", &Patrolligpoints::Stop)
      .field("sequenced", &Patrolligpoints::sequenced)
      .field("StoppingDistance", &Patrolligpoints::StoppingDistance);
}

}  // namespace bolt::world
