#pragma once
// Scaffolding shared by the core tests: an engine per test, a journal of what the test
// components did, and a probe component that journals every lifecycle hook.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace bolt::test {

using Lines = std::vector<std::string>;

/// What test components did, in order; each fixture starts it empty.
inline Lines& journal() {
  static Lines lines;
  return lines;
}
inline void note(std::string line) { journal().push_back(std::move(line)); }
/// The journal so far, emptied.
inline Lines drain() { return std::exchange(journal(), {}); }

/// Journals every lifecycle hook as "<label>.<hook>".
class Probe : public Component {
 public:
  std::string label = "probe";

  void created() override { note(label + ".created"); }
  void onEnable() override { note(label + ".enable"); }
  void onDisable() override { note(label + ".disable"); }
  void start() override { note(label + ".start"); }
  void update() override { note(label + ".update"); }
  void lateUpdate() override { note(label + ".late"); }
  void fixedUpdate() override { note(label + ".fixed"); }
  void destroyed() override { note(label + ".destroyed"); }

  static void reflect() { Registry::get().type<Probe>("Probe").field("label", &Probe::label); }
};

inline const ComponentType& probeType() {
  Probe::reflect();  // before any implicit registration, so that the label field is known
  return Registry::get().of<Probe>();
}

/// Adds a probe labelled before its first hook runs; `enabled = false` adds it disabled.
inline Probe* addProbe(Object* o, std::string label, bool enabled = true) {
  return static_cast<Probe*>(o->add(probeType(), [&](Component& c) {
    static_cast<Probe&>(c).label = std::move(label);
    if (!enabled) c.setEnabled(false);
  }));
}

inline constexpr float kFrame = 1.0f / 60.0f;

/// One engine per test, its log kept quiet.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    journal().clear();
    engine.log().echo = false;
  }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  /// A dormant prototype in the asset scene: it runs no hooks until copied.
  Object* prototype(std::string name) { return engine.create(std::move(name), nullptr, &engine.assetScene()); }
  bool logged(std::string_view fragment) {
    for (const std::string& l : engine.log().lines())
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }

  Engine engine;
};

}  // namespace bolt::test
