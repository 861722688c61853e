#pragma once
// Primitive meshes: box, sphere, cylinder, capsule and plane, generated once per process.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace bolt::render {

/// Sizes in local units: box 1 x 1 x 1; sphere diameter 1; cylinder and capsule diameter 1 and
/// height 2 along y; plane 10 x 10 in x-z facing +y. All centred on the object's origin.
enum class MeshKind : uint8_t { Box, Sphere, Cylinder, Capsule, Plane };
constexpr int kMeshKindCount = 5;

/// "box", "sphere", "cylinder", "capsule", "plane"; nullopt for anything else.
std::optional<MeshKind> meshKindFromName(std::string_view name);
std::string_view meshKindName(MeshKind kind);

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

/// Triangles (counter-clockwise seen from outside) and the radius of a sphere around the
/// origin that holds every vertex, for culling.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  float boundingRadius = 0;
};

/// The shared data of one primitive; built on first use, never freed.
const MeshData& primitiveMesh(MeshKind kind);

}  // namespace bolt::render
