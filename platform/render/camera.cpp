/*
 * Turns a camera's fields and its object's pose into view and projection matrices, and converts
 * between world points and window pixels. The conversions combine the viewport's pixel rect with
 * matrices built on each call, so an edited field counts at once. Enabled cameras are listed in
 * the engine's RenderWorld, from which the main camera is chosen.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/render_world.h"

namespace bolt::render {

void Camera::onEnable() {
  RenderWorld::of(engine()).cameras.add(this, worldSlot_);
}

void Camera::onDisable() {
  // A negative slot means the camera is not listed, so there is nothing to remove.
  if (worldSlot_ >= 0) RenderWorld::of(engine()).cameras.remove(worldSlot_);
}

// The object's scale is left out, so scaling it does not distort the view.
Mat4 Camera::viewMatrix() const {
  const Object& o = object();
  // The world is left-handed (x right, y up, z forward); GL's eye looks down -z with x to the
  // right, so the eye frame is the object's frame mirrored in z. The mirror turns outward faces
  // clockwise on screen, which the GL back-end accounts for.
  const Mat4 world = glm::translate(Mat4(1), o.position()) * glm::mat4_cast(o.rotation()) *
                     glm::scale(Mat4(1), Vec3(1, 1, -1));
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  const float a = aspect > 0 ? aspect : 1;
  const float n = std::max(nearClip, 1e-4f);
  // Keeps the depth range from being empty or reversed: near 10 with far 5 gives a far plane at
  // 10.01.
  const float f = std::max(farClip, n * 1.001f);
  if (orthographic) {
    const float h = std::max(orthographicSize, 1e-4f);
    return glm::ortho(-h * a, h * a, -h, h, n, f);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.1f, 179.0f)), a, n, f);
}

Rect Camera::pixelRect(Vec2 screen) const {
  const float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
  const float x1 = std::clamp(viewport.x + viewport.z, 0.0f, 1.0f), y1 = std::clamp(viewport.y + viewport.w, 0.0f, 1.0f);
  // Flips the origin from bottom-left to top-left. On an 800 by 600 screen, viewport (0, 0.75,
  // 0.25, 0.25) becomes x 0, y 0, width 200, height 150.
  return {x0 * screen.x, (1 - y1) * screen.y, std::max(0.0f, x1 - x0) * screen.x, std::max(0.0f, y1 - y0) * screen.y};
}

std::optional<Vec3> Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
  const Rect r = pixelRect(screen);
  const Vec4 eye = viewMatrix() * Vec4(world, 1);
  if (eye.z >= 0) return std::nullopt;  // at or behind the eye
  const Vec4 clip = projectionMatrix(r.h > 0 ? r.w / r.h : 1) * eye;
  const Vec3 ndc = Vec3(clip) / clip.w;
  // A point outside the view still gets a pixel, beyond the rect.
  return Vec3(r.x + (ndc.x * 0.5f + 0.5f) * r.w, r.y + (0.5f - ndc.y * 0.5f) * r.h, -eye.z);
}

// Unprojects the pixel on the near and far planes, which serves both projections. The ray starts
// on the near plane, not at the eye. An empty viewport uses its centre.
Ray Camera::screenPointToRay(Vec2 pixel, Vec2 screen) const {
  const Rect r = pixelRect(screen);
  const float nx = r.w > 0 ? (pixel.x - r.x) / r.w * 2 - 1 : 0;
  const float ny = r.h > 0 ? 1 - (pixel.y - r.y) / r.h * 2 : 0;
  const Mat4 inv = glm::inverse(projectionMatrix(r.h > 0 ? r.w / r.h : 1) * viewMatrix());
  Vec4 nearP = inv * Vec4(nx, ny, -1, 1), farP = inv * Vec4(nx, ny, 1, 1);
  const Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
  return {a, glm::normalize(b - a)};
}

bool Camera::seesLayer(int layer) const {
  // Layers without a bit in the mask show only when it is -1.
  if (layer < 0 || layer > 31) return cullingMask == -1;
  return (static_cast<uint32_t>(cullingMask) >> static_cast<uint32_t>(layer)) & 1u;
}

// A tagged camera wins whatever its depth; among several, the one with the lowest object serial
// does.
Camera* Camera::main(Engine& engine) {
  const auto& cams = RenderWorld::of(engine).cameras.items();
  Camera* best = nullptr;
  for (Camera* c : cams)
    if (c->object().tag() == "MainCamera" && (!best || c->object().serial() < best->object().serial())) best = c;
  if (best) return best;
  for (Camera* c : cams)
    if (!best || drawsBefore(*c, *best)) best = c;
  return best;
}

bool Camera::drawsBefore(const Camera& a, const Camera& b) {
  if (a.depth != b.depth) return a.depth < b.depth;
  return a.object().serial() < b.object().serial();
}

void Camera::reflect() {
  Registry::get()
      .type<Camera>("Camera")
      .field("orthographic", &Camera::orthographic)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("clearMode", &Camera::clearMode)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("viewport", &Camera::viewport)
      .field("cullingMask", &Camera::cullingMask);
}

}  // namespace bolt::render
