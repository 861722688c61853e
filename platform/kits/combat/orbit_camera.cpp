#include "platform/kits/combat/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"

namespace bolt::kits::combat {

namespace {
/// Where assertions are off, an engine without the game's answer keeps following the hero.
class AlwaysAlive : public HeroState {
 public:
  bool heroDead() const override { return false; }
};
}  // namespace

void installHeroState(Engine& engine, std::shared_ptr<HeroState> state) { engine.setService(std::move(state)); }

const HeroState& heroState(Engine& engine) {
  return engine.require<HeroState>("hero state", "kits::combat::installHeroState(engine, state)",
                                   [] { return std::make_shared<AlwaysAlive>(); });
}

void OrbitCamera::start() {
  const Vec3 e = object().eulerAngles();
  yaw_ = e.y;
  current_ = distance;
}

Object* OrbitCamera::findTarget() {
  if (Object* t = target.get()) return t;
  // A dead hero stays untargeted until the level revives it; the level then re-tags nothing,
  // so the camera simply finds the "Player" again once the flag clears.
  if (heroState(engine()).heroDead()) return nullptr;
  Object* hero = engine().findWithTag("Player");
  target = hero ? hero->ref() : ObjectRef{};
  return hero;
}

void OrbitCamera::setAngles(float yaw, float pitch) {
  yaw_ = yaw;
  pitch_ = std::clamp(pitch, yMinLimit, yMaxLimit);
}

void OrbitCamera::shake(float strength, float duration) {
  if (strength <= 0 || duration <= 0 || strength < shakeStrength()) return;
  shakeStrength_ = strength;
  shakeDuration_ = shakeLeft_ = duration;
}

float OrbitCamera::shakeStrength() const {
  return shakeLeft_ > 0 && shakeDuration_ > 0 ? shakeStrength_ * shakeLeft_ / shakeDuration_ : 0.0f;
}

void OrbitCamera::lateUpdate() {
  const float dt = engine().time().deltaTime();
  const float strength = shakeStrength();
  shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  Object* t = findTarget();
  if (!t || GlobalConditions::freezeCam || GlobalConditions::freezeAll) return;

  if (input::Input* in = engine().service<input::Input>(); in && (orbitKey.empty() || in->key(orbitKey))) {
    // The axes leave the mouse out by themselves while the pointer is released; the wheel is
    // read directly, so a scroll over a panel must not zoom the view behind it either.
    yaw_ += in->axis(horizontalAxis) * xSpeed;
    pitch_ = std::clamp(pitch_ - in->axis(verticalAxis) * ySpeed, yMinLimit, yMaxLimit);
    if (in->mouseFeedsBindings()) distance = std::clamp(distance - in->wheelDelta() * zoomSpeed, minDistance, maxDistance);
  }
  const Quat rot = eulerDegrees(Vec3(pitch_, yaw_, 0));
  const Vec3 pivot = t->position() + Vec3(0, targetHeight, 0);
  const Vec3 back = rot * Vec3(0, 0, -1);
  current_ = distance;
  physics::PhysicsWorld* world = collide ? physics::worldOf(engine()) : nullptr;
  if (world)
    if (auto hit = world->sphereCast(pivot, collisionOffset, back, distance, static_cast<uint32_t>(collisionMask),
                                     physics::QueryTriggers::Ignore, t))
      current_ = hit->distance;
  Vec3 pos = pivot + back * current_;
  if (world) pos = clearOfTarget(*world, *t, pos);
  if (strength > 0) {
    // A fixed wobble (no random draws) so a shake never shifts the game's rolls.
    const auto time = static_cast<float>(engine().time().time);
    pos += (rot * Vec3(std::sin(time * 47.0f), std::sin(time * 61.0f + 1.3f), 0)) * strength;
  }
  object().setPositionAndRotation(pos, rot);
}

// The target's body as a vertical capsule: its character mover's, else none.
std::optional<OrbitCamera::Body> OrbitCamera::bodyOf(const Object& t) {
  const auto* mover = t.get<physics::CharacterMover>();
  if (!mover || !mover->isActiveAndEnabled()) return std::nullopt;
  const Vec3 centre = t.position() + mover->center;
  const float half = std::max(0.0f, mover->height * 0.5f - mover->radius);
  return Body{Vec2(centre.x, centre.z), centre.y - half, centre.y + half, mover->radius};
}

// Pulled in close, the camera would be inside the hero or see its insides through the near
// plane; it goes up over the head instead, onto the body's capsule grown by the clearance, and
// no further than a ceiling lets it.
Vec3 OrbitCamera::clearOfTarget(physics::PhysicsWorld& world, const Object& t, Vec3 pos) const {
  const std::optional<Body> body = bodyOf(t);
  if (!body) return pos;
  const float reach = body->radius + collisionOffset;
  const float across = glm::length(Vec2(pos.x, pos.z) - body->axis);
  if (across >= reach) return pos;
  const float cap = std::sqrt(reach * reach - across * across);  // the grown end caps' height here
  const float over = body->top + cap;
  if (pos.y >= over || pos.y <= body->bottom - cap) return pos;
  const float rise = over - pos.y;
  // A little thinner than the pull-in's sphere, which rests against the wall it met: sliding up
  // along that wall is no ceiling.
  const float thinner = collisionOffset * 0.9f;
  if (auto ceiling = world.sphereCast(pos, thinner, Vec3(0, 1, 0), rise + collisionOffset - thinner,
                                      static_cast<uint32_t>(collisionMask), physics::QueryTriggers::Ignore, &t))
    return pos + Vec3(0, std::clamp(ceiling->distance - (collisionOffset - thinner), 0.0f, rise), 0);
  return pos + Vec3(0, rise, 0);
}

void OrbitCamera::reflect() {
  Registry::get()
      .type<OrbitCamera>("OrbitCamera")
      .field("target", &OrbitCamera::target)
      .field("targetHeight", &OrbitCamera::targetHeight)
      .field("distance", &OrbitCamera::distance)
      .field("minDistance", &OrbitCamera::minDistance)
      .field("maxDistance", &OrbitCamera::maxDistance)
      .field("xSpeed", &OrbitCamera::xSpeed)
      .field("ySpeed", &OrbitCamera::ySpeed)
      .field("yMinLimit", &OrbitCamera::yMinLimit)
      .field("yMaxLimit", &OrbitCamera::yMaxLimit)
      .field("zoomSpeed", &OrbitCamera::zoomSpeed)
      .field("horizontalAxis", &OrbitCamera::horizontalAxis)
      .field("verticalAxis", &OrbitCamera::verticalAxis)
      .field("orbitKey", &OrbitCamera::orbitKey)
      .field("collide", &OrbitCamera::collide)
      .field("collisionOffset", &OrbitCamera::collisionOffset)
      .field("collisionMask", &OrbitCamera::collisionMask)
      .op("shake", &OrbitCamera::shake)
      .op("shakeStrength", &OrbitCamera::shakeStrength);
}

}  // namespace bolt::kits::combat
