/*
 * Runs in two places that share one switch. At the end of a frame the system updates the timer,
 * the switch, the debug flags and the draw call count, then hands the outlines to the renderer.
 * The overlay callback paints the panel from the same values. Timing goes on while the view is
 * off, so the figures are ready when it is turned on.
 */
#include "app/debug_view.h"

#include <memory>
#include <vector>

#include "app/frame_timer.h"
#include "platform/input/input.h"
#include "platform/nav/nav_world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"

namespace bolt::app {

namespace {

constexpr Color kNavEdge{0.2f, 0.6f, 1.0f, 1.0f};
constexpr Color kNavBoundary{1.0f, 0.6f, 0.1f, 1.0f};
// Over every canvas, toast and advert, so the figures stay readable whatever is open.
constexpr int kOverlayOrder = 3000;
constexpr render::Rect kPanel{8, 8, 300, 28};
constexpr Color kPanelColour{0, 0, 0, 0.6f};

class DebugView final : public System {
 public:
  explicit DebugView(bool on) : on_(on) {}

  // The callback captures this, so the view must stay alive and in place while the overlay is
  // registered.
  void showOn(render::Renderer& renderer) {
    overlay_ = renderer.addOverlay(kOverlayOrder, [this](render::Draw2D& d) { drawFrameTime(d); });
  }

  void endFrame(Engine& engine) override {
    timer_.add(engine.time().unscaledDeltaTime);
    if (auto* input = engine.service<input::Input>(); input && input->keyDown("f3")) on_ = !on_;
    auto* physics = engine.service<physics::PhysicsWorld>();
    auto* nav = engine.service<nav::NavWorld>();
    // Written in each frame, on or off, and before the return below, so both worlds follow the
    // switch even when nothing is presented.
    if (physics) physics->debugDraw = on_;
    if (nav) nav->debugDraw = on_;
    auto* renderer = engine.service<render::Renderer>();
    if (renderer) lastDrawCalls_ = renderer->stats().drawCalls;  // the frame just drawn
    if (!on_ || !renderer || !renderer->presents()) return;
    if (physics) drawPhysics(*physics, *renderer);
    if (nav) drawNav(*nav, *renderer);
  }

 private:
  void drawFrameTime(render::Draw2D& d) const {
    if (!on_) return;
    d.fillRect(kPanel, kPanelColour);
    render::TextStyle style;
    style.size = 16;
    style.valign = render::VAlign::Middle;
    d.text({kPanel.x + 8, kPanel.y, kPanel.w - 16, kPanel.h}, frameTimeText(timer_, lastDrawCalls_), style);
  }

  // Physics lines carry their own colours (triggers differ from solids): one batch per colour.
  void drawPhysics(physics::PhysicsWorld& world, render::Renderer& renderer) {
    physicsLines_.clear();
    world.debugLines(physicsLines_);
    size_t begin = 0;
    // Only neighbours of equal colour share a batch: red, red, green, red makes three batches, not
    // two.
    while (begin < physicsLines_.size()) {
      const Color colour = physicsLines_[begin].color;
      segments_.clear();
      size_t i = begin;
      for (; i < physicsLines_.size() && physicsLines_[i].color == colour; ++i)
        segments_.push_back({physicsLines_[i].from, physicsLines_[i].to});
      renderer.drawLines(segments_, colour);
      begin = i;
    }
  }

  void drawNav(nav::NavWorld& world, render::Renderer& renderer) {
    navLines_.clear();
    world.debugLines(navLines_);
    // Two passes, one colour each, with the boundary lines handed over last.
    for (bool boundary : {false, true}) {
      segments_.clear();
      for (const nav::NavLine& l : navLines_)
        if (l.boundary == boundary) segments_.push_back({l.from, l.to});
      if (!segments_.empty()) renderer.drawLines(segments_, boundary ? kNavBoundary : kNavEdge);
    }
  }

  bool on_;
  FrameTimer timer_;
  int lastDrawCalls_ = 0;
  render::Subscription overlay_;
  // Kept between frames so the lists can reuse their storage.
  std::vector<physics::DebugLine> physicsLines_;
  std::vector<nav::NavLine> navLines_;
  std::vector<render::LineSegment> segments_;
};

}  // namespace

void installDebugView(Engine& engine, bool on) {
  auto view = std::make_shared<DebugView>(on);
  if (auto* renderer = engine.service<render::Renderer>()) view->showOn(*renderer);
  // The system list gets a plain pointer, taken before the shared pointer is moved into the
  // service slot.
  engine.addSystem(view.get());
  engine.setService<DebugView>(std::move(view));
}

}  // namespace bolt::app
