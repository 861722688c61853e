#pragma once
// FrameBuilder: the CPU half of the 3D pass — world matrices, culling and instance batches.
#include <cstdint>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/primitives.h"

namespace bolt::render {

class RenderWorld;

/// What one instance sends to the GPU: 24 floats.
struct InstanceData {
  Mat4 model;
  Color color;
  Vec4 emissionGloss;  ///< emission rgb, glossiness
};

/// A run of instances of one mesh drawn with one instanced call.
struct DrawBatch {
  MeshKind mesh;
  bool transparent;
  uint32_t first;
  uint32_t count;
};

/// Gathers the enabled mesh renderers once per frame, then builds each camera's batches:
/// solid instances grouped by mesh (one call per mesh), see-through ones far to near in runs
/// of equal meshes. No GL here, so the cost of submitting a frame is measured headless.
class FrameBuilder {
 public:
  /// World matrices, bounding spheres and materials of every enabled mesh renderer.
  void gather(const RenderWorld& world);
  /// The instances and batches of one camera (replacing the previous camera's).
  void buildCamera(const Camera& camera, const Mat4& viewProjection, Vec3 eye);

  const std::vector<InstanceData>& instances() const { return instances_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  size_t gathered() const { return entries_.size(); }
  /// Gathered renderers the last camera did not draw (other layers or out of view).
  int culled() const { return culled_; }

 private:
  struct Entry {
    InstanceData data;
    Vec3 centre;
    float radius;
    int layer;
    MeshKind mesh;
    bool transparent;
  };
  std::vector<Entry> entries_;
  std::vector<InstanceData> instances_;
  std::vector<DrawBatch> batches_;
  std::vector<uint32_t> visible_;
  std::vector<std::pair<float, uint32_t>> sorted_;
  int culled_ = 0;
};

}  // namespace bolt::render
