#pragma once
// A real Bullet world, an in-memory progress store, a template folder on disk and heroes on
// character movers (movers are what triggers notice), for the world objectives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/level_counters.h"
#include "flow/game_handler.h"
#include "flow/level_timers.h"
#include "flow/register_flow.h"
#include "platform/anim/register_anim.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/store/progress_service.h"
#include "tests/support/game_services.h"
#include "tests/support/temp_dir.h"
#include "world/register_world.h"

namespace bolt::world::test {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  WorldTest() {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    anim::registerAnimTypes();
    flow::registerFlowTypes();
    registerWorldTypes();
    physics::PhysicsWorld::install(engine);
    store::installMemoryProgressStore(engine);
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "build.json") << R"({"scenes": []})";
    // Turned, so a spawn "with no rotation" shows.
    std::ofstream(dir / "templates" / "Smoke.json") << R"({"objects": [{"name": "Smoke", "rotation": [0, 90, 0]}]})";
    EXPECT_TRUE(app::installContent(engine, dir.path()));
  }
  /// A character on a mover, out of everyone's way until moved.
  Object* walker(const std::string& name, const std::string& tag, Vec3 at = {50, 1, 50}) {
    Object* o = engine.create(name);
    o->setTag(tag);
    o->setPosition(at);
    auto* m = o->add<physics::CharacterMover>();
    m->radius = 0.4f;
    m->height = 1.8f;
    return o;
  }
  /// An object with a 2 x 2 x 2 trigger box at `at` and a component of type T.
  template <class T>
  T* pickup(const std::string& name, Vec3 at) {
    Object* o = engine.create(name);
    o->setPosition(at);
    auto* box = o->add<physics::BoxCollider>();
    box->size = Vec3(2);
    box->isTrigger = true;
    return o->add<T>();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  void play(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  bolt::test::TempDir dir;
  Engine engine;
  bolt::test::GameServices services{engine};
};

}  // namespace bolt::world::test
