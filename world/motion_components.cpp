/*
 * Moves, turns or pushes objects by simple rules, some each frame and some once at start. The
 * per-frame movers scale their rates by frame time, and two of them share a helper that turns a
 * step in the object's own axes into a world offset. The force components act through a rigid body
 * and do nothing when none is found.
 */
#include "world/motion_components.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

namespace bolt::world {

namespace {
constexpr Vec3 kCubeLift{0, 5, 0};

float frameTime(const Component& c) { return c.engine().time().deltaTime(); }

void moveAlongOwnAxes(Object& o, Vec3 local) { o.translate(o.rotation() * local); }
}  // namespace

void RotateObjectC::update() {
  const Vec3 step = Vec3(rotateX, rotateY, rotateZ) * frameTime(*this);
  // Multiplying on the right turns the object about its own axes. The rates are degrees per
  // second, so 90 at a frame of 0.5 s gives a 45 degree step.
  object().setLocalRotation(object().localRotation() * eulerDegrees(step));
}

void RotateObjectC::reflect() {
  Registry::get()
      .type<RotateObjectC>("RotateObjectC")
      .field("rotateX", &RotateObjectC::rotateX)
      .field("rotateY", &RotateObjectC::rotateY)
      .field("rotateZ", &RotateObjectC::rotateZ);
}

void UpDownObjectC::update() {
  const float dt = frameTime(*this);
  moveAlongOwnAxes(object(), Vec3(moveX, moveY, moveZ) * dt);
  // The turning frame still moves the old way and adds no time. From `wait` 0, with `duration` 2
  // and frames of 0.5 s, four frames fill the wait and the fifth reverses, so a leg lasts five
  // frames.
  if (wait >= duration) {
    moveX = -moveX;
    moveY = -moveY;
    moveZ = -moveZ;
    wait = 0;
  } else {
    wait += dt;
  }
}

void UpDownObjectC::reflect() {
  Registry::get()
      .type<UpDownObjectC>("UpDownObjectC")
      .field("moveX", &UpDownObjectC::moveX)
      .field("moveY", &UpDownObjectC::moveY)
      .field("moveZ", &UpDownObjectC::moveZ)
      .field("wait", &UpDownObjectC::wait)
      .field("duration", &UpDownObjectC::duration);
}

void AutoAddForce::start() {
  // A target that is already set wins over the object's own body.
  if (!target.get()) target = object().get<physics::Rigidbody>();
  // `direction` is not normalized, so its length scales the push: {0, 0, 2} with `force` 10 pushes
  // with 20 along the object's forward axis.
  if (physics::Rigidbody* body = target.get()) body->addForce(object().rotation() * direction * force);
}

void AutoAddForce::reflect() {
  Registry::get()
      .type<AutoAddForce>("AutoAddForce")
      .field("force", &AutoAddForce::force)
      .field("target", &AutoAddForce::target)
      .field("direction", &AutoAddForce::direction);
}

void AutoSetRotation::reflect() {
  Registry::get().type<AutoSetRotation>("AutoSetRotation").field("rotationSet", &AutoSetRotation::rotationSet);
}

void MoveObject::created() {
  // Drawn once, so the object keeps one entry of the list. An empty list leaves `index` as it was,
  // and `update` checks the range before using it.
  if (!MovementDirection.empty()) index = engine().random().range(0, static_cast<int>(MovementDirection.size()));
}

void MoveObject::update() {
  if (index < 0 || static_cast<size_t>(index) >= MovementDirection.size()) return;
  moveAlongOwnAxes(object(), MovementDirection[static_cast<size_t>(index)] * frameTime(*this));
}

void MoveObject::reflect() {
  Registry::get()
      .type<MoveObject>("MoveObject")
      .field("MovementDirection", &MoveObject::MovementDirection)
      .field("index", &MoveObject::index);
}

void Unparent::start() {
  // Must come before `keepAlive`, since only a root object can outlive its scene.
  object().setParent(nullptr, true);
  if (!player.get())
    if (Object* hero = engine().findWithTag("Player")) player = hero->ref();
  engine().keepAlive(&object());
}

void Unparent::update() {
  Object* p = player.get();
  // Follows the player's life: if no player was set or found at start, the first update removes
  // this object too.
  if (!p || p->pendingRemoval()) object().destroy();
}

void Unparent::reflect() { Registry::get().type<Unparent>("Unparent").field("player", &Unparent::player); }

void cubemove::start() { rb = object().get<physics::Rigidbody>(); }

void cubemove::update() {
  // The lift is along world up, so the body's tilt does not change it.
  if (physics::Rigidbody* body = rb.get()) body->addForce(kCubeLift);
}

void cubemove::reflect() { Registry::get().type<cubemove>("cubemove").field("rb", &cubemove::rb); }

void registerMotionComponents() {
  RotateObjectC::reflect();
  UpDownObjectC::reflect();
  AutoAddForce::reflect();
  AutoSetRotation::reflect();
  MoveObject::reflect();
  Unparent::reflect();
  cubemove::reflect();
}

}  // namespace bolt::world
