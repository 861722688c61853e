#pragma once
// RenderSettings: the scene's ambient light, fog and sky colours.
#include <string>

#include "platform/core/component.h"

namespace bolt::render {

/// One per scene, on any object; the first enabled one counts. Without one the defaults below
/// apply (a soft ambient, no fog, a blue sky).
class RenderSettings : public Component {
 public:
  Color ambientColor{0.42f, 0.45f, 0.5f, 1};
  bool fog = false;
  Color fogColor{0.6f, 0.68f, 0.76f, 1};
  float fogStart = 30;  ///< linear fog: none nearer than this (world units from the eye)
  float fogEnd = 250;   ///< ... and only fog from here on
  Color skyColor{0.28f, 0.5f, 0.85f, 1};      ///< straight up
  Color horizonColor{0.72f, 0.82f, 0.92f, 1};  ///< at the horizon
  Color groundColor{0.36f, 0.36f, 0.34f, 1};   ///< below the horizon
  /// Multiplies `ambientColor`.
  float ambientIntensity = 1;
  /// A sky material ("material:name"): its `color` is the sky straight up and its `emission`
  /// the glow at the horizon, in place of `skyColor` and `horizonColor`; empty keeps those.
  std::string skybox;

  void onEnable() override;
  void onDisable() override;
  static void reflect();

 private:
  int worldSlot_ = -1;
};

/// The values in force: the first enabled RenderSettings, else the defaults.
struct SceneLighting {
  Color ambient;
  bool fog;
  Color fogColor;
  float fogStart, fogEnd;
  Color sky, horizon, ground;
  Vec3 sunDirection;  ///< direction the light travels
  Color sunColor;     ///< colour times intensity; black when there is no sun
};
SceneLighting sceneLighting(Engine& engine);
/// The RenderSettings in force (the earliest-made enabled one); null when the scene has none.
RenderSettings* activeRenderSettings(Engine& engine);

}  // namespace bolt::render
