#include "world/missile_script.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/colliders.h"

namespace bolt::world {

void MissileScript::start() {
  UseGravity(useGravity);
  if (damageOnTrigger)
    if (auto* collider = object().get<physics::Collider>()) collider->isTrigger = true;
  offSet = missileStability;
  currentSpeed = startSpeed;
}

void MissileScript::fixedUpdate() {
  // A missile its fuse has used up must not also die of age in the same step (two explosions);
  // either way it is gone at the end of the frame and flies no more.
  ExplodeByDistance(distanceToExplode);
  if (activate) return;
  EndLifeByTime();
  if (activate) return;
  chooseTarget();
  PersuitTarget3D();
  Accelerate(accelerationSpeed);
}

void MissileScript::reflect() { Registry::get().type<MissileScript>("MissileScript").base<BaseMissile>(); }

}  // namespace bolt::world
