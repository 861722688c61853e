#pragma once
// NavBuildInput: the world-space geometry a navmesh is built from, free of any scene object.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/types.h"

namespace bolt::nav {

/// A solid, possibly rotated box in world space.
struct NavBox {
  Vec3 center{0};
  Vec3 halfExtents{0.5f};
  Quat rotation{1, 0, 0, 0};
};

/// Axis-aligned bounds; empty while `min` exceeds `max`.
struct NavBounds {
  Vec3 min{1e30f};
  Vec3 max{-1e30f};

  bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  void add(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

/// Everything that blocks or carries agents: a triangle soup plus solid boxes, all in world
/// units. Upward-facing surfaces below the slope limit become walkable; the rest only blocks.
/// Boxes are solid (nothing walks inside them); a closed triangle mesh is only its surface.
struct NavBuildInput {
  std::vector<Vec3> vertices;
  /// Three indices into `vertices` per triangle, wound either way (a flat one walks on both sides).
  std::vector<int> triangles;
  std::vector<NavBox> boxes;

  void addTriangle(Vec3 a, Vec3 b, Vec3 c);
  void addBox(const NavBox& box) { boxes.push_back(box); }
  void addBox(Vec3 center, Vec3 halfExtents, Quat rotation = {1, 0, 0, 0}) {
    boxes.push_back({center, halfExtents, rotation});
  }
  bool empty() const { return triangles.empty() && boxes.empty(); }
};

/// The eight corners of a box; bit 0 of the index picks +x, bit 1 +y, bit 2 +z (local axes).
std::array<Vec3, 8> boxCorners(const NavBox& box);
/// Appends the box's 12 faces, wound so that the outside is the front, to a flat vertex list
/// (x, y, z per vertex) and its triangle indices.
void appendBoxTriangles(const NavBox& box, std::vector<float>& vertices, std::vector<int>& triangles);

}  // namespace bolt::nav
