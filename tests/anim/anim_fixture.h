#pragma once
// An engine with an animation clip catalogue, a rigged test model, and a component that
// journals the animation events it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/clip_library.h"
#include "platform/anim/register_anim.h"
#include "platform/core/engine.h"
#include "tests/support/temp_dir.h"

namespace bolt::anim::test {

/// Journals the operations animation events call on its object.
class EventLog : public Component {
 public:
  std::vector<std::string> calls;
  void Step() { calls.push_back("Step"); }
  void Hit(int power) { calls.push_back("Hit " + std::to_string(power)); }
  static void reflect() {
    Registry::get().type<EventLog>("EventLog").op("Step", &EventLog::Step).op("Hit", &EventLog::Hit);
  }
};

inline constexpr float kStep = 0.1f;

class AnimTest : public ::testing::Test {
 protected:
  AnimTest() {
    registerAnimTypes();
    EventLog::reflect();
    engine.log().echo = false;
    clips = &ClipLibrary::install(engine, dir.path());
  }

  /// Makes "clip:<name>" known from its definition text, as a file would hold it.
  void define(const std::string& name, const std::string& json) {
    auto c = parseAnimClip(data::Json::parse(json), "animations/" + name + ".json");
    ASSERT_TRUE(c) << c.error();
    clips->add("clip:" + name, std::move(*c));
  }

  /// A figure in the standard rig, facing +Z: Body (hips at 1 m) carrying Head and both arms,
  /// legs from the hips; each limb has an end ("Hand", "Foot") to see where it points.
  Object* figure(const std::string& name = "Robot") {
    Object* root = engine.create(name);
    Object* body = part("Body", root, {0, 1, 0});
    part("Head", body, {0, 0.6f, 0});
    part("Hand", part("ArmL", body, {-0.4f, 0.5f, 0}), {0, -0.6f, 0});
    part("Hand", part("ArmR", body, {0.4f, 0.5f, 0}), {0, -0.6f, 0});
    part("Foot", part("LegL", root, {-0.2f, 1, 0}), {0, -1, 0});
    part("Foot", part("LegR", root, {0.2f, 1, 0}), {0, -1, 0});
    return root;
  }

  void frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  bool logged(std::string_view fragment) {
    for (const std::string& l : engine.log().lines())
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }

  bolt::test::TempDir dir;
  Engine engine;
  ClipLibrary* clips = nullptr;

 private:
  Object* part(const std::string& name, Object* parent, Vec3 at) {
    Object* o = engine.create(name, parent);
    o->setLocalPosition(at);
    return o;
  }
};

/// Rotations equal up to float noise (q and -q are the same rotation).
inline bool sameRotation(Quat a, Quat b, float degrees = 0.05f) {
  return glm::degrees(glm::angle(glm::inverse(a) * b)) <= degrees || glm::degrees(glm::angle(glm::inverse(a) * -b)) <= degrees;
}

}  // namespace bolt::anim::test
