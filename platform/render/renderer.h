#pragma once
// Renderer: the drawing service behind every camera, mesh, particle and overlay.
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/render/draw2d.h"
#include "platform/render/subscription.h"

namespace bolt::render {

/// One debug line segment in world space.
struct LineSegment {
  Vec3 from{0};
  Vec3 to{0};
};

/// Debug segments of one colour.
struct LineBatch {
  Color colour{1};
  std::vector<LineSegment> segments;
};

/// What the last frame cost, for the debug overlay and the benchmarks.
struct RenderStats {
  int cameras = 0;
  int meshObjects = 0;    ///< mesh renderers that were drawn (after culling)
  int culledObjects = 0;  ///< mesh renderers outside every camera's view
  int drawCalls = 0;
  int particles = 0;
};

/// The renderer service: installed once per engine (`install`), both as the service
/// `Renderer` and as a system. Its `draw` runs the frame's picture: every enabled camera by
/// depth into its viewport (sky, meshes, particles, world text, debug lines), then the
/// overlays in order with its Draw2D, then presents. Headless runs use the NullRenderer,
/// which runs the overlays against a recording Draw2D and draws nothing.
class Renderer : public System {
 public:
  using Overlay = std::function<void(Draw2D&)>;

  ~Renderer() override;

  /// Runs `overlay` in every draw pass after the 3D cameras, lower `order` first (equal orders
  /// in registration order): the UI canvases around 0, toasts at 1000, a full-screen advert at
  /// 2000. Drawing happens only inside overlays. Drop the subscription to stop.
  [[nodiscard]] Subscription addOverlay(int order, Overlay overlay);

  /// The 2D interface (valid for the renderer's lifetime); textures may be made any time.
  virtual Draw2D& draw2d() = 0;

  /// Debug lines drawn over the next frame's 3D pass (depth tested), then forgotten. Call any
  /// time before the draw pass: physics and navigation show colliders and the navmesh this way.
  void drawLines(std::span<const LineSegment> segments, Color colour);

  /// Writes what the window showed in the last presented frame as a PNG. The null renderer
  /// fails with a clear message (nothing is drawn headless).
  virtual Result<void> screenshot(const std::filesystem::path& pngFile) = 0;
  /// Whether frames reach a screen (false for the null renderer).
  virtual bool presents() const = 0;

  const RenderStats& stats() const { return stats_; }

 protected:
  /// Runs the overlays in order; back-ends call it inside `draw`.
  void runOverlays(Draw2D& d);
  /// Lines given since the last frame; back-ends clear them with `clearLines` after drawing.
  const std::vector<LineBatch>& pendingLines() const { return lines_; }
  void clearLines() { lines_.clear(); }

  RenderStats stats_;

 private:
  struct OverlayList;
  std::shared_ptr<OverlayList> overlays_ = makeOverlayList();
  static std::shared_ptr<OverlayList> makeOverlayList();
  std::vector<LineBatch> lines_;
};

/// Makes `renderer` the engine's renderer service and adds it as a system, with the render
/// world its components join (unless one is there already); once per engine.
Renderer& install(Engine& engine, std::shared_ptr<Renderer> renderer);

}  // namespace bolt::render
