#pragma once
// The small camera and scene effects of the gameplay scene.
#include <string>

#include "platform/core/component.h"
#include "platform/render/image_pass.h"

namespace bolt::presentation {

/// Circles its object round the target's position (taken at start) about the vertical.
class MovementCamera : public Component {
 public:
  ObjectRef target;
  float speedMove = 1;
  Vec3 point{0};

  void start() override;
  void update() override;
  static void reflect();
};

/// Shakes the main camera's orbit camera once, when it starts.
class ShakeCameraC : public Component {
 public:
  float shakeValue = 0.3f;
  float shakeDuration = 0.3f;

  void start() override;
  static void reflect();
};

/// M shows and hides the object that holds the mini-map and its camera.
class MinimapOnOffC : public Component {
 public:
  ObjectRef minimapCam;

  void update() override;
  static void reflect();
};

/// A level's light: whenever it comes on it sets the scene's sky, ambient strength and fog colour.
class EnviromentLighting : public Component {
 public:
  std::string skybox;  ///< "material:name" of a sky material
  float brightness = 1;
  bool fog = false;  ///< kept for the scenes that set it; nothing reads it
  Color fogColor{1, 1, 1, 1};

  void onEnable() override;
  static void reflect();
};

/// Puts the particle effect on its object on a sorting layer, when it starts.
class SetParticleSortingLayer : public Component {
 public:
  std::string sortingLayerName;

  void start() override;
  static void reflect();
};

/// An image pass that hands the camera's picture on unchanged.
class FixSlowDistortionOnMobile : public Component, public render::ImagePass {
 public:
  void renderImage(const render::Image& source, render::Image& destination) override;
  static void reflect();
};

}  // namespace bolt::presentation
