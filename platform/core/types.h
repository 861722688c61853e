#pragma once
// Math types shared by the whole engine: GLM underneath, short names on top.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bolt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Color = glm::vec4;

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (the editor's convention).
Quat eulerDegrees(Vec3 degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 toEulerDegrees(Quat q);

}  // namespace bolt
