#pragma once
// An engine with the combat and flow types, a content folder of small templates on disk (the
// remains, effects and coin that defeats and ailments copy) and helpers to make characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "base/level_counters.h"
#include "combat/register_combat.h"
#include "combat/status.h"
#include "flow/game_handler.h"
#include "flow/one_by_one.h"
#include "flow/register_flow.h"
#include "platform/anim/register_anim.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "tests/support/game_services.h"
#include "tests/support/temp_dir.h"

namespace bolt::combat::test {

class CombatTest : public ::testing::Test {
 protected:
  // Small frames keep every timed check well clear of the one-frame lag a wait may have.
  static constexpr float kFrame = 0.02f;

  CombatTest() {
    registerCombatTypes();
    flow::registerFlowTypes();
    anim::registerAnimTypes();
    engine.log().echo = false;
    namespace fs = std::filesystem;
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "build.json") << R"({"scenes": []})";
    // Named apart so a test can find each copy; Smoke is turned so "no rotation" is visible.
    writeTemplate("Wreck", R"({"name": "Wreck"})");
    writeTemplate("Smoke", R"({"name": "Smoke", "rotation": [0, 90, 0]})");
    writeTemplate("Coin", R"({"name": "Coin", "tag": "coin"})");
    writeTemplate("Bubbles", R"({"name": "Bubbles", "rotation": [0, 45, 0]})");
    writeTemplate("Stars", R"({"name": "Stars", "rotation": [0, 30, 0]})");
    EXPECT_TRUE(app::installContent(engine, dir.path()));
  }
  void writeTemplate(const std::string& name, const std::string& node) {
    std::ofstream(dir / "templates" / (name + ".json")) << R"({"objects": [)" + node + "]}";
  }

  /// A character with a status sheet, set up by `init` before it is created; started when `run` is set.
  StatusC* character(const std::string& name, const std::string& tag = "",
                     const std::function<void(StatusC&)>& init = {}, bool run = true) {
    Object* o = engine.create(name);
    o->setTag(tag);
    auto* s = static_cast<StatusC*>(o->add(Registry::get().of<StatusC>(), [&](Component& c) {
      if (init) init(static_cast<StatusC&>(c));
    }));
    if (run) frames(1);
    return s;
  }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  /// Runs frames until `seconds` of game time have passed.
  void play(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  int logged(std::string_view fragment) {
    int n = 0;
    for (const std::string& l : engine.log().lines())
      if (l.find(fragment) != std::string::npos) ++n;
    return n;
  }
  int count(std::string_view name) {
    int n = 0;
    for (Object* o : engine.activeScene().roots())
      if (o->name() == name && !o->pendingRemoval()) ++n;
    return n;
  }

  bolt::test::TempDir dir;
  Engine engine;
  bolt::test::GameServices services{engine};
};

}  // namespace bolt::combat::test
