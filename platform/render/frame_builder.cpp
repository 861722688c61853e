/*
 * Turns the world's mesh renderers into instance data and draw batches for one camera at a time.
 * gather runs first and fills a list of entries that does not depend on the camera; buildCamera
 * then culls that list and rebuilds the instances and batches, so one gather can serve several
 * cameras. Each build overwrites the last, so its results must be used before the next one.
 */
#include "platform/render/frame_builder.h"

#include <algorithm>
#include <array>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"

namespace bolt::render {

namespace {

using Planes = std::array<Vec4, 6>;

// The six clip planes of a view-projection, normals pointing inside (Gribb and Hartmann).
Planes frustumPlanes(const Mat4& m) {
  // glm indexes by column first, so each row is collected across the four columns. A point is
  // inside when -w <= x, y, z <= w in clip space, and each of these six tests is the sum or
  // difference of the last row and another.
  const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Planes p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  // With unit normals the plane equation gives a distance in world units, which can be compared
  // with a sphere radius.
  for (Vec4& q : p) q /= glm::length(Vec3(q));
  return p;
}

// A sphere is dropped only when wholly behind one plane: at radius 1.5 a distance of -2 is out, -1
// stays. Near a corner, one outside the view may still pass.
bool sphereVisible(const Planes& planes, Vec3 c, float r) {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

}  // namespace

void FrameBuilder::gather(const RenderWorld& world) {
  entries_.clear();
  entries_.reserve(world.meshes.size());
  for (const MeshRenderer* r : world.meshes.items()) {
    const auto kind = r->meshKind();
    if (!kind) continue;
    const Object& o = r->object();
    const Vec3 s = o.lossyScale();
    Mat4 m = glm::mat4_cast(o.rotation());
    // Scaling the rotation's columns equals rotation times scale, so scale applies first, along
    // the object's own axes.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(o.position(), 1);
    const Material mat = r->effectiveMaterial();
    if (mat.color.w <= 0) continue;  // fully faded out: nothing to draw
    // The largest axis keeps the sphere around the whole mesh: scale (1, 2, -3) multiplies the
    // radius by 3.
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    entries_.push_back({{m, mat.color, Vec4(Vec3(mat.emission), mat.glossiness)},
                        Vec3(m[3]),
                        primitiveMesh(*kind).boundingRadius * scale,
                        o.layer(),
                        *kind,
                        mat.color.w < 1});
  }
}

void FrameBuilder::buildCamera(const Camera& camera, const Mat4& viewProjection, Vec3 eye) {
  instances_.clear();
  batches_.clear();
  visible_.clear();
  sorted_.clear();
  const Planes planes = frustumPlanes(viewProjection);

  std::array<uint32_t, kMeshKindCount> counts{};
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!camera.seesLayer(e.layer) || !sphereVisible(planes, e.centre, e.radius)) continue;
    if (e.transparent) {
      const Vec3 d = e.centre - eye;
      // Squared distance sorts the same as distance and saves the root.
      sorted_.push_back({glm::dot(d, d), i});
    } else {
      visible_.push_back(i);
      ++counts[static_cast<size_t>(e.mesh)];
    }
  }
  culled_ = static_cast<int>(entries_.size() - visible_.size() - sorted_.size());

  // Solid: a counting sort by mesh gives one batch per mesh.
  instances_.resize(visible_.size());
  std::array<uint32_t, kMeshKindCount> at{};
  uint32_t start = 0;
  // Counts of 3, 0 and 2 give starts 0, 3 and 3, and two batches, since an unused mesh gets none.
  // The next loop advances each start as it fills the slots.
  for (int k = 0; k < kMeshKindCount; ++k) {
    at[static_cast<size_t>(k)] = start;
    if (counts[static_cast<size_t>(k)] > 0)
      batches_.push_back({static_cast<MeshKind>(k), false, start, counts[static_cast<size_t>(k)]});
    start += counts[static_cast<size_t>(k)];
  }
  for (uint32_t i : visible_) instances_[at[static_cast<size_t>(entries_[i].mesh)]++] = entries_[i].data;

  // See-through: far to near, merged into runs of one mesh.
  std::sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [dist, i] : sorted_) {
    const Entry& e = entries_[i];
    // Only neighbours in depth order merge, so A A B A makes three batches. The transparent check
    // keeps the first run out of a solid batch of the same mesh.
    if (batches_.empty() || !batches_.back().transparent || batches_.back().mesh != e.mesh)
      batches_.push_back({e.mesh, true, static_cast<uint32_t>(instances_.size()), 0});
    instances_.push_back(e.data);
    ++batches_.back().count;
  }
}

}  // namespace bolt::render
