#pragma once
// An engine with a real physics world and a content folder, the flow types registered, the
// level counters cleared, and builders for heroes, triggers and a live level controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "base/level_counters.h"
#include "base/progress_keys.h"
#include "flow/enemy_waves.h"
#include "flow/game_handler.h"
#include "flow/level_timers.h"
#include "flow/one_by_one.h"
#include "flow/register_flow.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/kits/minimap/register_minimap.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/game_services.h"
#include "tests/support/temp_dir.h"

namespace bolt::flow::test {

class FlowTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  FlowTest() {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    kits::minimap::registerMiniMapTypes();
    registerFlowTypes();
    world = &physics::PhysicsWorld::install(engine);
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "build.json") << R"({"scenes": []})";
    std::ofstream(dir / "templates" / "Blast.json") << R"({"objects": [{"name": "Blast", "tag": "blast"}]})";
    EXPECT_TRUE(app::installContent(engine, dir.path()));
  }
  template <class T>
  T* add(Object* o, const std::function<void(T&)>& init = {}) {
    return static_cast<T*>(o->add(Registry::get().of<T>(), [&](Component& c) {
      if (init) init(static_cast<T&>(c));
    }));
  }
  Object* make(const std::string& name, Vec3 position = Vec3(0), const std::string& tag = "", bool active = true) {
    Object* o = engine.create(name);
    o->setTag(tag);
    o->setPosition(position);
    o->setActive(active);
    return o;
  }
  /// A static trigger box of 2 units at `position`.
  Object* triggerBox(const std::string& name, Vec3 position) {
    Object* o = make(name, position);
    add<physics::BoxCollider>(o, [](physics::BoxCollider& b) {
      b.size = Vec3(2);
      b.isTrigger = true;
    });
    return o;
  }
  /// Something that can walk into triggers: a kinematic box, parked far away.
  Object* visitor(const std::string& name, const std::string& tag) {
    Object* o = make(name, {100, 0, 0}, tag);
    add<physics::Rigidbody>(o, [](physics::Rigidbody& r) { r.isKinematic = true; });
    add<physics::BoxCollider>(o, [](physics::BoxCollider& b) { b.size = Vec3(0.5f); });
    return o;
  }
  /// Moves `who` into the trigger at `at` for two steps, then away again for two.
  void visit(Object* who, Vec3 at) {
    who->setPosition(at);
    steps(2);
    who->setPosition({100, 0, 0});
    steps(2);
  }
  /// A running level controller; its start clears the counters and holds the level target off.
  GameHandler* liveController() {
    Object* o = make("GameHandler");
    auto* g = add<GameHandler>(o);
    engine.frame(kFrame);
    return g;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(Time::kFixedDelta);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  void play(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  bool logged(std::string_view fragment) const {
    for (const std::string& l : const_cast<Engine&>(engine).log().lines())
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }
  size_t countTagged(const std::string& tag) const { return engine.findAllWithTag(tag).size(); }

  Engine engine;
  bolt::test::GameServices services{engine};
  physics::PhysicsWorld* world = nullptr;
  bolt::test::TempDir dir;
};

}  // namespace bolt::flow::test
