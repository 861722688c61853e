#include "platform/nav/nav_build_input.h"

namespace bolt::nav {

namespace {

// Two triangles per face, counter-clockwise seen from outside, so that the top faces up.
constexpr int kBoxTriangles[36] = {
    2, 6, 7, 2, 7, 3,  // +y
    0, 1, 5, 0, 5, 4,  // -y
    1, 3, 7, 1, 7, 5,  // +x
    0, 4, 6, 0, 6, 2,  // -x
    4, 5, 7, 4, 7, 6,  // +z
    0, 2, 3, 0, 3, 1,  // -z
};

}  // namespace

std::array<Vec3, 8> boxCorners(const NavBox& b) {
  std::array<Vec3, 8> out;
  for (size_t i = 0; i < 8; ++i) {
    const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    out[i] = b.center + b.rotation * (sign * b.halfExtents);
  }
  return out;
}

void appendBoxTriangles(const NavBox& box, std::vector<float>& vertices, std::vector<int>& triangles) {
  const int base = static_cast<int>(vertices.size() / 3);
  for (Vec3 c : boxCorners(box)) vertices.insert(vertices.end(), {c.x, c.y, c.z});
  for (int i : kBoxTriangles) triangles.push_back(base + i);
}

void NavBuildInput::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

}  // namespace bolt::nav
