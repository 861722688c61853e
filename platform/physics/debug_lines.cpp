// The debug view's outlines of colliders and triggers, drawn by Bullet's own shape walker.
#include "platform/physics/bullet_convert.h"
#include "platform/physics/world_state.h"

namespace bolt::physics {

namespace {

/// Collects the segments Bullet draws for a shape; everything else it could draw is unused.
class LineCollector : public btIDebugDraw {
 public:
  explicit LineCollector(std::vector<DebugLine>& out) : out_(out) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    out_.push_back({toGlm(from), toGlm(to), Color(color.x(), color.y(), color.z(), 1)});
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int) override {}
  int getDebugMode() const override { return DBG_DrawWireframe; }

 private:
  std::vector<DebugLine>& out_;
};

btVector3 colourOf(const ColliderSlot& c) {
  if (c.trigger) return {0.2f, 0.9f, 0.3f};
  switch (c.motion) {
    case Motion::Static: return {0.6f, 0.6f, 0.6f};
    case Motion::Kinematic: return {0.3f, 0.6f, 1.0f};
    case Motion::Dynamic: break;
  }
  return {1.0f, 0.6f, 0.2f};
}

}  // namespace

void PhysicsWorld::debugLines(std::vector<DebugLine>& out) {
  if (!debugDraw) return;
  flush();
  LineCollector collector(out);
  btIDebugDraw* previous = s_->world.getDebugDrawer();
  s_->world.setDebugDrawer(&collector);
  for (const ColliderSlot& c : s_->colliders)
    if (c.co) s_->world.debugDrawObject(c.co->getWorldTransform(), c.co->getCollisionShape(), colourOf(c));
  s_->world.setDebugDrawer(previous);
}

}  // namespace bolt::physics
