#pragma once
// GlScenePass: the GL drawing of one camera's view — sky, meshes, particles, text, lines.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/frame_builder.h"
#include "platform/render/gl_program.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace bolt::render {

class GlDraw2D;
class RenderWorld;

/// One camera's matrices for a viewport.
struct ViewSetup {
  Mat4 view;
  Mat4 projection;
  Mat4 viewProjection;
  Vec3 eye;
  Vec3 right;  ///< camera right in world space (billboards)
  Vec3 up;
};

/// Owns the programs and buffers of the 3D pass. Each call draws into the bound framebuffer
/// and viewport and returns the number of draw calls it made. Needs the GL context current.
class GlScenePass {
 public:
  static Result<std::unique_ptr<GlScenePass>> create();
  ~GlScenePass();

  int sky(const ViewSetup& v, const SceneLighting& l);
  int meshes(const FrameBuilder& frame, const ViewSetup& v, const SceneLighting& l);
  /// Returns draw calls; `drawn` gets the number of particles drawn.
  int particles(const RenderWorld& world, const Camera& camera, const ViewSetup& v, int& drawn);
  int texts(const RenderWorld& world, const Camera& camera, const ViewSetup& v, GlDraw2D& textSource);
  int lines(std::span<const LineBatch> batches, const ViewSetup& v);

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  GlScenePass() = default;
  static void upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes);

  GlProgram mesh_, sky_, particle_, line_, quad_;
  std::array<GpuMesh, kMeshKindCount> meshes_{};
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint emptyVao_ = 0;
  GLuint cornerVbo_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  size_t particleCapacity_ = 0;
  GLuint quadVao_ = 0;
  GLuint lineVao_ = 0, lineVbo_ = 0;
  size_t lineCapacity_ = 0;
  std::vector<float> scratch_;
};

}  // namespace bolt::render
