#pragma once
// WheelRays: the ray caster of a raycast vehicle's wheels (Bullet-facing; included by the
// physics library and by benchmarks that step Bullet's vehicles directly).
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

namespace bolt::physics {

/// Bullet's own caster only counts rigid bodies, and our static geometry is plain collision
/// objects; it would also find the chassis the rays start in. This one sees every solid object
/// but the chassis, and no trigger.
class WheelRays final : public btVehicleRaycaster {
 public:
  btCollisionWorld* world = nullptr;
  const btCollisionObject* chassis = nullptr;

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
};

}  // namespace bolt::physics
