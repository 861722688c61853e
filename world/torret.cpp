/*
 * Turns and fires a turret, and shows or hides a pick-up button. The axis is sampled per frame and
 * applied per physics step, after which the yaw is clamped. The shoot operations pass their own
 * launch points to one shared routine, which spawns the missile and advances a common index. The
 * pick-up component is separate and shares no state with the turret.
 */
#include "world/torret.h"

#include "base/scene_refs.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/input/input.h"
#include "world/missile_flight.h"

namespace bolt::world {

namespace {
constexpr float kYawLimit = 45.0f;
constexpr float kYawSnap = 44.0f;
}  // namespace

void Torret::update() {
  // Without an input service the last axis value stays in force.
  if (input::Input* in = engine().service<input::Input>()) horizontal = in->axis("Horizontal");
}

void Torret::fixedUpdate() {
  // At full axis and 60 degrees per second, a 0.02 s step turns 1.2 degrees.
  const float degrees = horizontal * engine().time().fixedDeltaTime * rotateSpeed;
  object().setLocalRotation(object().localRotation() * yaw(degrees));
  clampYaw();
}

void Torret::clampYaw() {
  // The limit is read off the quaternion's y against that of a pure ±45° yaw, as the turret
  // always has; a snap also drops any pitch or roll.
  const float y = object().rotation().y;
  // The y part is the sine of half the angle, about 0.383 at 45° and 0.375 at 44°. Snapping to 44°
  // lands inside the limit, so the next check does not trigger again.
  if (y >= yaw(kYawLimit).y) object().setRotation(yaw(kYawSnap));
  if (object().rotation().y <= yaw(-kYawLimit).y) object().setRotation(yaw(-kYawSnap));
}

void Torret::shoot(const std::vector<ObjectRef>& from, int slotM, bool flash) {
  // The index may come from a longer list, so it is wrapped before use: 3 with a two-point list
  // becomes 0.
  if (i >= static_cast<int>(from.size())) i = 0;
  if (from.empty()) return;
  Object* point = from[static_cast<size_t>(i)].get();
  if (point && slotM >= 0 && slotM < static_cast<int>(missileType.size())) {
    const Vec3 at = point->position();
    const Quat facing = point->rotation();
    data::spawn(engine(), missileType[static_cast<size_t>(slotM)], at, facing);
    if (flash && !muzzleFlash.empty()) data::spawn(engine(), muzzleFlash, at, facing, &object());
  }
  // The index advances even when the point is gone or the slot is out of range, so one missing
  // launch point does not block the rest.
  i += 1;
}

void Torret::ShootTorret(int slotM) { shoot(launchPositionTorret, slotM, true); }
void Torret::ShootSideTorret(int slotM) { shoot(launchPositionSide, slotM, true); }
void Torret::ShootSideTorretNormalBullet(int slotM) { shoot(launchPositionSideNormal, slotM, true); }
void Torret::ShootUpTorret(int slotM) { shoot(launchPositionUp, slotM, false); }

void Torret::reflect() {
  Registry::get()
      .type<Torret>("Torret")
      .field("rotateSpeed", &Torret::rotateSpeed)
      .field("missileType", &Torret::missileType)
      .field("launchPositionTorret", &Torret::launchPositionTorret)
      .field("launchPositionSide", &Torret::launchPositionSide)
      .field("launchPositionUp", &Torret::launchPositionUp)
      .field("launchPositionSideNormal", &Torret::launchPositionSideNormal)
      .field("muzzleFlash", &Torret::muzzleFlash)
      .field("horizontal", &Torret::horizontal)
      .field("i", &Torret::i)
      .op("ShootTorret", &Torret::ShootTorret)
      .op("ShootSideTorret", &Torret::ShootSideTorret)
      .op("ShootSideTorretNormalBullet", &Torret::ShootSideTorretNormalBullet)
      .op("ShootUpTorret", &Torret::ShootUpTorret);
}

void Turret::start() { base::setShown(turret_btn, false); }

void Turret::onTriggerEnter(Component& other) {
  // Other objects entering the trigger are ignored; a matching one is destroyed, so each pick-up
  // shows the button once.
  if (other.object().tag() != "Turret") return;
  base::setShown(turret_btn, true);
  other.object().destroy();
}

void Turret::turret() { base::setShown(turret_btn, false); }

void Turret::reflect() {
  Registry::get()
      .type<Turret>("Turret")
      .field("turret_btn", &Turret::turret_btn)
      .op("turret", &Turret::turret);
}

}  // namespace bolt::world
