#pragma once
// An engine for the shop's component tests: the render, audio, UI and shop types registered,
// the shop's class-wide flags lowered, and builders for meshes and components set up in code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "base/shop_requests.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_render.h"
#include "shop/inapppurchase.h"
#include "shop/register_hero_shop.h"
#include "shop/showcase_effects.h"
#include "tests/support/game_services.h"

namespace bolt::shop::test {

class ShopTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  ShopTest() {
    engine.log().echo = false;
    render::registerRenderTypes();
    registerHeroShopTypes();
  }

  template <class T>
  T* add(Object* o, const std::function<void(T&)>& init = {}) {
    return static_cast<T*>(o->add(Registry::get().of<T>(), [&](Component& c) {
      if (init) init(static_cast<T&>(c));
    }));
  }
  Object* make(const std::string& name, Object* parent = nullptr, bool active = true) {
    Object* o = engine.create(name, parent);
    o->setActive(active);
    return o;
  }
  /// An object with a mesh that wears `material` ("material:" + it).
  Object* meshObject(const std::string& name, Object* parent = nullptr, std::string_view material = "plain",
                     bool active = true) {
    Object* o = make(name, parent, active);
    add<render::MeshRenderer>(o, [&](render::MeshRenderer& m) { m.materials = {MaterialRef{{"material:" + std::string(material)}}}; });
    return o;
  }
  static std::string worn(Object* o) { return o->get<render::MeshRenderer>()->sharedMaterial().path; }
  static std::vector<MaterialRef> fourColours() {
    return {MaterialRef{{"material:red"}}, MaterialRef{{"material:yellow"}}, MaterialRef{{"material:blue"}},
            MaterialRef{{"material:green"}}};
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  /// Runs frames until `seconds` of game time have passed since the engine started.
  void until(double seconds) {
    while (engine.time().time + 1e-9 < seconds) engine.frame(kFrame);
  }
  bool logged(std::string_view fragment) {
    for (const std::string& l : engine.log().lines())
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }

  Engine engine;
  bolt::test::GameServices services{engine};
};

}  // namespace bolt::shop::test
