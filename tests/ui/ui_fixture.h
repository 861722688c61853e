#pragma once
// An engine with the null renderer (a 1920 x 1080 screen, so canvas units are pixels), the
// input layer and the UI system, and short ways to build canvases and press on them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/kits/touch/touch_kit.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"

namespace bolt::test {

inline bool registerUiForTests() {
  ui::registerUiTypes();
  kits::touch::registerTouchTypes();
  return true;
}

class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  bool registered = registerUiForTests();
  Engine engine;
  std::shared_ptr<render::NullRenderer> renderer = std::make_shared<render::NullRenderer>(Vec2(1920, 1080));
  render::Renderer& installedRenderer = render::install(engine, renderer);
  input::Input& in = input::install(engine, std::make_shared<input::Input>());
  ui::UiSystem& ui = ui::install(engine);

  UiFixture() { engine.log().echo = false; }

  Object* canvas(const std::string& name = "Canvas", int order = 0) {
    Object* o = engine.create(name);
    o->add<ui::Canvas>()->sortingOrder = order;
    return o;
  }
  /// A child with a RectTransform: anchored at `anchor` (both anchors), pivot at the top-left,
  /// so `at` is its top-left corner relative to the anchor point.
  Object* box(Object* parent, const std::string& name, Vec2 at, Vec2 size, Vec2 anchor = Vec2(0)) {
    Object* o = engine.create(name, parent);
    auto* rt = o->add<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = Vec2(0);
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return o;
  }
  template <class T>
  T* add(Object* o, const std::function<void(T&)>& init = {}) {
    return static_cast<T*>(o->add(Registry::get().of<T>(), [&](Component& c) {
      if (init) init(static_cast<T&>(c));
    }));
  }

  void frame() { engine.frame(kDt); }
  void pointer(input::PointerPhase phase, Vec2 at, int id = 0) { in.injectPointer({id, phase, at}); }
  /// A press and release at `at` within one frame, then that frame.
  void tap(Vec2 at, int id = 0) {
    pointer(input::PointerPhase::Down, at, id);
    pointer(input::PointerPhase::Up, at, id);
    frame();
  }
  const std::vector<render::DrawCommand>& drawn() { return renderer->recorder().commands(); }
};

}  // namespace bolt::test
