/*
 * Pushes a ball from two input axes, plays a timed dash and moves a follower object along with its
 * player. The ball's body is looked up once at start and checked each frame, while the dash is a
 * sequence that its registered operation starts.
 */
#include "world/ball_controls.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"

namespace bolt::world {

namespace {
constexpr Vec3 kDashForce{0, 0, 900};
constexpr float kDashLock = 4.0f;
constexpr float kDashTail = 2.0f;
}  // namespace

void ballrotate::start() { rb = object().get<physics::Rigidbody>(); }

void ballrotate::update() {
  physics::Rigidbody* body = rb.get();
  input::Input* in = engine().service<input::Input>();
  if (!body || !in) return;
  // The two axes are not normalised together: at speed 10, both at 1 give (10, 0, 10), a force of
  // about 14.1.
  body->addForce(Vec3(in->axis("Horizontal"), 0, in->axis("Vertical")) * speed);
}

void ballrotate::reflect() {
  Registry::get().type<ballrotate>("ballrotate").field("speed", &ballrotate::speed).field("rb", &ballrotate::rb);
}

void ballrotation::fastmovefuncation() { startSequence(dash()); }

Sequence ballrotation::dash() {
  if (Object* plane = eplane.get()) plane->setActive(true);
  if (physics::Rigidbody* body = rb1.get()) body->addForce(kDashForce);
  if (ui::Button* button = fast_button.get()) button->interactable = false;
  co_await wait(kDashLock);
  // References are resolved again after each wait, since their objects may be gone by then. The
  // waits add up: 4 s, then 4 + 2 = 6 s.
  if (ui::Button* button = fast_button.get()) button->interactable = true;
  co_await wait(kDashTail);
  if (Object* plane = eplane.get()) plane->setActive(false);
}

void ballrotation::reflect() {
  Registry::get()
      .type<ballrotation>("ballrotation")
      .field("rb1", &ballrotation::rb1)
      .field("fast_button", &ballrotation::fast_button)
      .field("eplane", &ballrotation::eplane)
      .op("fastmovefuncation", &ballrotation::fastmovefuncation);
}

void cameraball::start() {
  if (Object* p = player.get()) offset = object().position() - p->position();
}

void cameraball::lateUpdate() {
  if (Object* p = player.get()) object().setPosition(p->position() + offset);
}

void cameraball::reflect() {
  Registry::get().type<cameraball>("cameraball").field("player", &cameraball::player).field("offset", &cameraball::offset);
}

}  // namespace bolt::world
