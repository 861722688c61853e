#pragma once
// Camera: a perspective or orthographic view of the scene into a part of the window.
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/render/draw2d.h"

namespace bolt::render {

using Mat4 = glm::mat4;

/// A ray from a screen point into the world.
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  ///< unit length
};

/// Looks along its object's forward (+z) with its object's up. Enabled cameras draw in
/// ascending `depth` (equal depths in object creation order), each into its viewport: the main view
/// first, then a mini-map (orthographic, a small viewport, clear "depth" or "color").
class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;       ///< vertical, degrees
  float orthographicSize = 5;   ///< half the view's height in world units
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;
  /// "sky" (the sky gradient), "color" (backgroundColor), "depth" (keep the colour, clear
  /// depth), "none".
  std::string clearMode = "sky";
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  /// [x, y, width, height] as fractions of the window, origin bottom-left.
  Vec4 viewport{0, 0, 1, 1};
  /// Bit n set: objects on layer n are drawn. -1 draws every layer.
  int cullingMask = -1;

  Mat4 viewMatrix() const;
  /// Projection for a viewport of `aspect` = width / height (GL clip space, depth -1..1).
  Mat4 projectionMatrix(float aspect) const;
  /// The viewport in screen pixels (origin top-left, as Draw2D) for a screen of `screen` pixels.
  Rect pixelRect(Vec2 screen) const;
  /// Screen pixel (origin top-left) of a world point, and its distance in front of the
  /// camera in z; nullopt when it is behind the camera.
  std::optional<Vec3> worldToScreenPoint(Vec3 world, Vec2 screen) const;
  /// The ray through a screen pixel (origin top-left).
  Ray screenPointToRay(Vec2 pixel, Vec2 screen) const;
  /// Whether objects on `layer` show in this camera.
  bool seesLayer(int layer) const;

  /// The first enabled camera tagged "MainCamera", else the enabled camera of lowest depth;
  /// null when there is none.
  static Camera* main(Engine& engine);

  void onEnable() override;
  void onDisable() override;
  static void reflect();

  /// Cameras of equal depth draw in the creation order of their objects.
  static bool drawsBefore(const Camera& a, const Camera& b);

 private:
  int worldSlot_ = -1;
};

}  // namespace bolt::render
