// A HUD-sized canvas of 300 elements: the UI's whole draw pass (layout, button tints, drawing
// into the null renderer's recorder) against issuing the same 300 drawing calls directly.
#include <memory>
#include <vector>

#include "bench/core/bench_compare.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/draw2d_recorder.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace bolt::bench {
namespace {

// 13 panels of 11 labelled buttons: 13 + 13 * 11 * 2 = 299 elements, and the canvas's own.
constexpr int kPanels = 13;
constexpr int kButtons = 11;

ui::RectTransform* place(Object* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 at, Vec2 size) {
  auto* rt = o->add<ui::RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  return rt;
}

/// The canvas: panels with a background image, each holding a row of buttons (an image with a
/// fill and a Button) with a centred label.
struct Hud {
  Engine engine;
  ui::UiSystem* ui = nullptr;
  int elements = 0;

  Hud() {
    ui::registerUiTypes();
    engine.log().echo = false;
    ui = &ui::install(engine);
    Object* canvas = engine.create("Hud");
    canvas->add<ui::Canvas>();
    for (int p = 0; p < kPanels; ++p) {
      Object* panel = engine.create("Panel", canvas);
      place(panel, {0, static_cast<float>(p) / kPanels}, {1, static_cast<float>(p + 1) / kPanels}, Vec2(0), {-20, -4});
      panel->add<ui::Image>()->color = Color(0.1f, 0.1f, 0.2f, 0.8f);
      for (int b = 0; b < kButtons; ++b) {
        Object* button = engine.create("Button", panel);
        place(button, {static_cast<float>(b) / kButtons, 0}, {static_cast<float>(b + 1) / kButtons, 1}, Vec2(0), {-8, -8});
        auto* image = button->add<ui::Image>();
        image->fillMethod = b % 2 ? "horizontal" : "radial";
        image->fillAmount = 0.5f + 0.05f * static_cast<float>(b);
        button->add<ui::Button>();
        Object* label = engine.create("Label", button);
        label->add<ui::RectTransform>()->stretch();
        auto* text = label->add<ui::Text>();
        text->text = "Power " + std::to_string(p * kButtons + b);
        text->fontSize = 24;
        text->alignment = "center";
      }
    }
    engine.frame(1.0f / 60);
    ui->layout({1920, 1080});
    elements = static_cast<int>(ui->elements().size());
  }
};

void BM_CanvasDrawPass(benchmark::State& state) {
  Hud hud;
  render::RecordingDraw2D subject({1920, 1080}), baseline({1920, 1080});
  // The same calls the pass makes, with the rectangles it computed, issued straight.
  hud.ui->drawCanvases(subject);
  const std::vector<render::DrawCommand> calls = subject.commands();
  state.counters["elements"] = hud.elements;
  state.counters["draw_calls"] = static_cast<double>(calls.size());
  compare(
      state, 1,
      [&] {
        subject.clear();
        hud.ui->drawCanvases(subject);
        benchmark::DoNotOptimize(subject.commands().data());
      },
      [&] {
        baseline.clear();
        for (const auto& c : calls) {
          if (c.kind == render::DrawCommand::Kind::Text) baseline.text(c.rect, c.text, c.style);
          else baseline.image(c.rect, c.texture, c.color, c.uv, c.fill);
        }
        benchmark::DoNotOptimize(baseline.commands().data());
      });
}
BENCHMARK(BM_CanvasDrawPass);

// A press on the canvas costs a layout and a hit test, once per pointer going down.
void BM_CanvasHitTest(benchmark::State& state) {
  Hud hud;
  render::RecordingDraw2D draw({1920, 1080});
  compare(
      state, 1,
      [&] { benchmark::DoNotOptimize(hud.ui->hitTest({1500, 1000})); },
      [&] {
        draw.clear();
        hud.ui->drawCanvases(draw);
      });
}
BENCHMARK(BM_CanvasHitTest);

}  // namespace
}  // namespace bolt::bench
