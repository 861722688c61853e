/*
 * Generates the vertices, normals and triangle indices of five basic shapes. Each make function
 * fills a Builder, which stores vertices with unit normals, joins them into triangles and measures
 * the bounding radius in finish. Round shapes are first written as a profile of radius and height
 * points, which revolve sweeps around y. The finished meshes sit in one table indexed by MeshKind,
 * so that table, the name table and the enum must keep the same order.
 */
#include "platform/render/primitives.h"

#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace bolt::render {

namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 16;     // pole to pole of a sphere

constexpr std::array<std::string_view, kMeshKindCount> kNames = {"box", "sphere", "cylinder", "capsule", "plane"};

class Builder {
 public:
  // The normal must not have zero length, since normalising divides by it. The returned index is
  // what the triangle functions expect.
  uint32_t vertex(Vec3 p, Vec3 n) {
    data_.vertices.push_back({p, glm::normalize(n)});
    return static_cast<uint32_t>(data_.vertices.size() - 1);
  }
  // Winding follows the vertex normals, so the generators need not get it right by hand;
  // zero-area triangles (at a sphere's poles) are left out.
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = data_.vertices;
    const Vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // The cross product is twice the triangle's area long, so this drops areas below about
    // 0.0000005.
    if (glm::dot(n, n) < 1e-12f) return;
    if (glm::dot(n, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
  }
  // Corners go round the edge, and the split runs from a to c. Where two neighbouring corners meet
  // at a pole, one half has no area and is dropped, leaving a single triangle.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // Moves the data out, so it must be the last call on a Builder.
  MeshData finish() {
    for (const MeshVertex& v : data_.vertices) data_.boundingRadius = std::max(data_.boundingRadius, glm::length(v.position));
    return std::move(data_);
  }

  /// A surface of revolution around y from a profile of (radius, height) points with their
  /// (radial, vertical) normals, top to bottom.
  void revolve(const std::vector<std::array<float, 4>>& profile) {
    const uint32_t first = static_cast<uint32_t>(data_.vertices.size());
    // The last column repeats the first one's position, giving 25 vertices per ring for 24
    // segments, so the quad loop needs no wrap-around.
    for (const auto& [r, y, nr, ny] : profile)
      for (int j = 0; j <= kSegments; ++j) {
        const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / kSegments;
        const float c = std::cos(phi), s = std::sin(phi);
        vertex({r * c, y, r * s}, {nr * c, ny, nr * s});
      }
    const uint32_t row = kSegments + 1;
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
      for (uint32_t j = 0; j < kSegments; ++j) {
        // With 25 vertices per row, i = 1 and j = 2 give first + 27, and the vertex below it is
        // first + 52.
        const uint32_t a = first + i * row + j;
        quad(a, a + 1, a + row + 1, a + row);
      }
  }
  /// A flat disc of radius r at height y facing up (+1) or down (-1).
  void cap(float r, float y, float facing) {
    const uint32_t centre = vertex({0, y, 0}, {0, facing, 0});
    const uint32_t first = static_cast<uint32_t>(data_.vertices.size());
    for (int j = 0; j <= kSegments; ++j) {
      const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / kSegments;
      vertex({r * std::cos(phi), y, r * std::sin(phi)}, {0, facing, 0});
    }
    // In this order the triangle faces down, so triangle() swaps it for a cap facing up and keeps
    // it for one facing down.
    for (uint32_t j = 0; j < kSegments; ++j) triangle(centre, first + j, first + j + 1);
  }

 private:
  MeshData data_;
};

// Hemisphere rings of radius r centred at height yc, from the pole down (top) or from the
// equator down (bottom).
void hemisphere(std::vector<std::array<float, 4>>& profile, float r, float yc, bool top) {
  const int rings = kRings / 2;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / rings * std::numbers::pi_v<float> / 2;
    const float theta = top ? t : std::numbers::pi_v<float> / 2 + t;
    const float s = std::sin(theta), c = std::cos(theta);
    profile.push_back({r * s, yc + r * c, s, c});
  }
}

MeshData makeBox() {
  Builder b;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float sign : {1.0f, -1.0f}) {
      const Vec3 n = axes[a] * sign;
      const Vec3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
      const Vec3 c = n * 0.5f;
      // For +x the first corner is (0.5, -0.5, -0.5). Faces share no vertices, which keeps the
      // edges sharp. C++ leaves the order of the four vertex calls open, which changes only their
      // numbering.
      b.quad(b.vertex(c - u - v, n), b.vertex(c + u - v, n), b.vertex(c + u + v, n), b.vertex(c - u + v, n));
    }
  return b.finish();
}

MeshData makeSphere() {
  Builder b;
  std::vector<std::array<float, 4>> profile;
  for (int i = 0; i <= kRings; ++i) {
    const float theta = std::numbers::pi_v<float> * static_cast<float>(i) / kRings;
    profile.push_back({0.5f * std::sin(theta), 0.5f * std::cos(theta), std::sin(theta), std::cos(theta)});
  }
  b.revolve(profile);
  return b.finish();
}

MeshData makeCylinder() {
  Builder b;
  // The wall and the caps have separate rim vertices because their normals differ: outward for the
  // wall, up or down for the caps.
  b.revolve({{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}});
  b.cap(0.5f, 1, 1);
  b.cap(0.5f, -1, -1);
  return b.finish();
}

MeshData makeCapsule() {
  Builder b;
  std::vector<std::array<float, 4>> profile;
  hemisphere(profile, 0.5f, 0.5f, true);
  // The first half ends at height 0.5 and this one starts at -0.5, both with radius 0.5 and
  // outward normals, so revolve joins them into the straight wall.
  hemisphere(profile, 0.5f, -0.5f, false);
  b.revolve(profile);
  return b.finish();
}

MeshData makePlane() {
  Builder b;
  const Vec3 n{0, 1, 0};
  b.quad(b.vertex({-5, 0, -5}, n), b.vertex({5, 0, -5}, n), b.vertex({5, 0, 5}, n), b.vertex({-5, 0, 5}, n));
  return b.finish();
}

}  // namespace

std::optional<MeshKind> meshKindFromName(std::string_view name) {
  for (int i = 0; i < kMeshKindCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<MeshKind>(i);
  return std::nullopt;
}

std::string_view meshKindName(MeshKind kind) { return kNames[static_cast<size_t>(kind)]; }

const MeshData& primitiveMesh(MeshKind kind) {
  // Asking for one shape builds all five. A local static is initialised once, even if several
  // threads make the first call together.
  static const std::array<MeshData, kMeshKindCount> meshes = {makeBox(), makeSphere(), makeCylinder(), makeCapsule(),
                                                               makePlane()};
  return meshes[static_cast<size_t>(kind)];
}

}  // namespace bolt::render
