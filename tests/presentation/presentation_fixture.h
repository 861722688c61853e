/*
 * Gives each test its own engine in which time passes only when the test asks, in fixed steps of a
 * sixtieth of a second. The engine is declared before the services that are built on it, because
 * members are constructed in that order and destroyed in reverse.
 */
#pragma once
// An engine with the game's services (store, input, physics, content) for the presentation parts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "tests/support/game_services.h"

namespace bolt::presentation::test {

class PresentationTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  PresentationTest() { engine.log().echo = false; }

  template <class T>
  T* add(Object* o, const std::function<void(T&)>& init = {}) {
    return static_cast<T*>(o->add(Registry::get().of<T>(), [&](Component& c) {
      if (init) init(static_cast<T&>(c));
    }));
  }
  Object* make(const std::string& name, Vec3 position = Vec3(0)) {
    Object* o = engine.create(name);
    o->setPosition(position);
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  // Rounds to the nearest whole frame: 0.05 seconds is 3 frames.
  void play(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  Engine engine;
  bolt::test::GameServices services{engine};
};

}  // namespace bolt::presentation::test
