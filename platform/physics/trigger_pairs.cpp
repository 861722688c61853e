/*
 * Takes over Bullet's algorithm choice for a sphere and box pair: install keeps the
 * configuration's own function as solid and registers this object instead, then
 * CreateCollisionAlgorithm hands trigger pairs to exact and the rest to solid.
 */
#include "platform/physics/trigger_pairs.h"

namespace bolt::physics {

// An instance serves one order of the pair, because solid and m_swapped each hold a single
// setting; the other order needs its own instance.
void SphereBoxTriggerFunc::install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config, bool sphereFirst) {
  const int first = sphereFirst ? SPHERE_SHAPE_PROXYTYPE : BOX_SHAPE_PROXYTYPE;
  const int second = sphereFirst ? BOX_SHAPE_PROXYTYPE : SPHERE_SHAPE_PROXYTYPE;
  solid = config.getCollisionAlgorithmCreateFunc(first, second);
  exact.m_swapped = !sphereFirst;
  dispatcher.registerCollisionCreateFunc(first, second, this);
}

btCollisionAlgorithm* SphereBoxTriggerFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                     const btCollisionObjectWrapper* a,
                                                                     const btCollisionObjectWrapper* b) {
  // One side without contact response is enough to make the pair a trigger.
  const bool trigger = !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
  return (trigger ? static_cast<btCollisionAlgorithmCreateFunc&>(exact) : *solid).CreateCollisionAlgorithm(ci, a, b);
}

}  // namespace bolt::physics
