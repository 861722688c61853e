/*
 * Moves, attaches and ends projectiles, reading shooter, damage and hit effect from the HitVolume
 * on the same object. Straight shots advance themselves each frame and count their own age, while
 * attached effects follow their shooter by parenting and leave their removal to the engine's
 * timer. Both end on a "Wall" through endOnWall. Tank shells are instead pushed by force along a
 * gun found by tag.
 */
#include "combat/bullets.h"

#include <array>
#include <string_view>

#include "base/scene_refs.h"
#include "combat/weapon_parts.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/physics/rigidbody.h"

namespace bolt::combat {

namespace {

constexpr std::array<std::string_view, 1> kWalls{"Wall"};
// The push a shell gets every frame along its gun's aim.
constexpr float kShellForce = 80;

kits::combat::HitVolume* volumeOf(const Object& o) { return o.get<kits::combat::HitVolume>(); }

// The effect is placed first, as it takes its pose from the projectile that is then destroyed.
void endOnWall(Engine& engine, Object& projectile, const TemplateRef& hitEffect) {
  placeCopy(engine, hitEffect, projectile.position(), projectile.rotation());
  projectile.destroy();
}

// Until a gun is found the shell is neither turned nor pushed. The caller owns the gun ref, so a
// found gun is kept between frames.
void pushAlongGun(Engine& engine, Object& shell, ObjectRef& gun, std::string_view tag) {
  base::findTaggedWhileMissing(engine, gun, tag);
  Object* aim = gun.get();
  if (!aim) return;
  shell.setRotation(aim->rotation());
  if (auto* body = shell.get<physics::Rigidbody>()) body->addForce(kShellForce * aim->forward());
}

}  // namespace

void BulletShotC::start() {
  Object& self = object();
  // The volume's hit effect replaces whatever was set in this component's own field.
  if (auto* volume = volumeOf(self)) hitEffect = volume->hitEffect;
  // update moves the shot by translation, so physics forces must not move it as well.
  if (auto* body = self.get<physics::Rigidbody>()) body->isKinematic = true;
}

void BulletShotC::update() {
  Object& self = object();
  if (self.pendingRemoval()) return;
  const float dt = engine().time().deltaTime();
  age_ += dt;
  // Age is tested before the move, so the last frame adds no distance. With duration 1, Speed 20
  // and frames of 0.25 s the shot moves three times by 5 units, then is removed on the fourth
  // frame after 15.
  if (age_ >= duration) {
    self.destroy();
    return;
  }
  // Must come before the heading is worked out, so that the first move already uses the shooter's
  // rotation.
  if (aimWithShooter && !aimed_) aimAlongShooter(self);
  if (!headingKnown_ || self.transformVersion() != headingVersion_ || relativeDirection != headingFrom_) {
    heading_ = self.rotation() * relativeDirection;
    headingFrom_ = relativeDirection;
    headingKnown_ = true;
  }
  // relativeDirection is not normalized, so its length scales the speed: (0, 0, 2) flies twice as
  // fast as (0, 0, 1).
  self.translate(heading_ * (Speed * dt));
  // Read after the move, so the shot's own translation does not count as an outside change. Read
  // before it, the heading would be worked out again every frame.
  headingVersion_ = self.transformVersion();
}

void BulletShotC::aimAlongShooter(Object& self) {
  // Set even when no shooter is found: the aim is tried once, and the shot then keeps the rotation
  // it was placed with.
  aimed_ = true;
  const auto* volume = volumeOf(self);
  if (const Object* shooter = volume ? volume->shooter.get() : nullptr) self.setRotation(shooter->rotation());
}

void BulletShotC::onTriggerEnter(Component& other) {
  Object& self = object();
  // The removal check keeps a shot that meets two walls at once from exploding and leaving its
  // effect twice.
  if (other.object().tag() != "Wall" || self.pendingRemoval()) return;
  auto* volume = volumeOf(self);
  // Explosion damage is dealt while the projectile is still there, before endOnWall destroys it.
  if (volume && volume->explodeOnImpact()) volume->ExplosionDamage();
  endOnWall(engine(), self, hitEffect);
}

// Names the same tag that onTriggerEnter tests, so the two have to change together.
physics::ContactInterest::Tags BulletShotC::contactTags() const { return {false, kWalls}; }

void BulletSetParentC::start() {
  Object& self = object();
  auto* volume = volumeOf(self);
  if (volume) hitEffect = volume->hitEffect;
  if (setRotation) self.setRotation(eulerDegrees(rotationSetTo));
  if (Object* shooter = volume ? volume->shooter.get() : nullptr) {
    self.setParent(shooter);
    const Vec3 at = self.position();
    // Only z comes from the shooter; x and y are kept as read after attaching. At (3, 2, 5) with
    // the shooter's z at 1, the effect goes to (3, 2, 1).
    self.setPosition(Vec3(at.x, at.y, shooter->position().z));
  }
  engine().destroyAfter(&self, duration);
}

void BulletSetParentC::onTriggerEnter(Component& other) {
  Object& self = object();
  // A penetrating effect ignores walls altogether: it goes on and leaves no hit effect there.
  if (other.object().tag() != "Wall" || penetrate || self.pendingRemoval()) return;
  endOnWall(engine(), self, hitEffect);
}

physics::ContactInterest::Tags BulletSetParentC::contactTags() const { return {false, kWalls}; }

// Copies the values once, so the master's volume must have its damage and side by now; later
// changes to it are not followed. If either volume is missing, the child keeps its own values.
void BulletChildGetDamageC::start() {
  Object* from = master.get();
  auto* theirs = from ? volumeOf(*from) : nullptr;
  auto* mine = volumeOf(object());
  if (!theirs || !mine) return;
  mine->totalDamage = theirs->totalDamage;
  mine->shooterTag = theirs->shooterTag;
}

void Car_direction::update() { pushAlongGun(engine(), object(), tank_location, "tank_direction_car"); }
void robot_direction::update() { pushAlongGun(engine(), object(), tank_location, "tank_direction_robot"); }

void BulletShotC::reflect() {
  Registry::get()
      .type<BulletShotC>("BulletShotC")
      .field("Speed", &BulletShotC::Speed)
      .field("relativeDirection", &BulletShotC::relativeDirection)
      .field("duration", &BulletShotC::duration)
      .field("shooterTag", &BulletShotC::shooterTag)
      .field("hitEffect", &BulletShotC::hitEffect)
      .field("aimWithShooter", &BulletShotC::aimWithShooter);
}

void BulletSetParentC::reflect() {
  Registry::get()
      .type<BulletSetParentC>("BulletSetParentC")
      .field("duration", &BulletSetParentC::duration)
      .field("penetrate", &BulletSetParentC::penetrate)
      .field("hitEffect", &BulletSetParentC::hitEffect)
      .field("setRotation", &BulletSetParentC::setRotation)
      .field("rotationSetTo", &BulletSetParentC::rotationSetTo);
}

void BulletChildGetDamageC::reflect() {
  Registry::get().type<BulletChildGetDamageC>("BulletChildGetDamageC").field("master", &BulletChildGetDamageC::master);
}

void Car_direction::reflect() {
  Registry::get().type<Car_direction>("Car_direction").field("tank_location", &Car_direction::tank_location);
}

void robot_direction::reflect() {
  Registry::get().type<robot_direction>("robot_direction").field("tank_location", &robot_direction::tank_location);
}

}  // namespace bolt::combat
