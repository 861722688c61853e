#pragma once
// Scaffolding shared by the navigation tests: an engine with the navigation world, level roots
// built from box colliders the way a level file would, and agents on them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/colliders.h"
#include "platform/physics/register_physics.h"

namespace bolt::test {

using nav::NavAgent;
using nav::NavSurface;
using nav::NavWorld;

class NavTest : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

 protected:
  NavTest() : world(NavWorld::install(engine)) {
    nav::registerNavTypes();
    physics::registerPhysicsTypes();
    engine.log().echo = false;
  }

  /// A static box collider of `size` centred at `center` under `parent`.
  Object* box(Object* parent, std::string name, Vec3 center, Vec3 size) {
    Object* o = engine.create(std::move(name), parent);
    o->setPosition(center);
    o->add<physics::BoxCollider>()->size = size;
    return o;
  }
  /// A level root with a 40 x 40 floor (top at y = 0) centred at `origin`, not started yet.
  Object* level(std::string name, Vec3 origin = Vec3(0), bool withSurface = true) {
    Object* root = engine.create(std::move(name));
    root->setPosition(origin);
    box(root, "Floor", origin + Vec3(0, -0.5f, 0), {40, 1, 40});
    if (withSurface) root->add<NavSurface>();
    return root;
  }
  NavAgent* agent(std::string name, Vec3 at) {
    Object* o = engine.create(std::move(name));
    o->setPosition(at);
    return o->add<NavAgent>();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  /// Runs frames until the agent has arrived (no path left) or `seconds` are up; returns the frames run.
  int walk(NavAgent* a, float seconds) {
    int n = 0;
    for (; n < static_cast<int>(seconds / kFrame) && (a->hasPath || a->pathPending); ++n) engine.frame(kFrame);
    return n;
  }
  int logged(std::string_view fragment) {
    int n = 0;
    for (const std::string& l : engine.log().lines()) n += l.find(fragment) != std::string::npos;
    return n;
  }

  Engine engine;
  NavWorld& world;
};

}  // namespace bolt::test
