#pragma once
// How a trigger's overlap with another collider is found, where Bullet's general way is slow.
// Internal to the physics layer.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace bolt::physics {

/// For a sphere and a box of which at least one is a trigger: the exact sphere-box test rather
/// than the general convex one, whose penetration search is most of a fast trigger's step
/// while it passes through a box. A trigger only needs to know whether the two overlap; solid
/// pairs keep the general test, so nothing that pushes changes.
struct SphereBoxTriggerFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithmCreateFunc* solid = nullptr;  // what the configuration makes for the pair
  btSphereBoxCollisionAlgorithm::CreateFunc exact;

  /// Registers itself with `dispatcher` for the sphere-box order given by `sphereFirst`.
  void install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config, bool sphereFirst);
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override;
};

}  // namespace bolt::physics
