#pragma once
// Transformation: the chosen hero's model and buttons, its health bar and its shooting points.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::anim {
class Animator;
}
namespace bolt::audio {
class AudioSource;
}
namespace bolt::ui {
class Image;
}

namespace bolt::combat {

/// One per gameplay scene. At start it takes the stored hero's entries of `Robots` and
/// `Robot_btns` (that button group shows, the other heroes' hide), clears the hero's vehicle
/// flags and brings the orbit camera in close. Every frame it looks for the shooting markers
/// not found yet and fills `HealthImage` from the hero's health (full at 100).
class Transformation : public Component {
 public:
  static constexpr int kMarkerCount = 10;
  static constexpr float kHealthFullAt = 100.0f;
  static constexpr float kCameraHeight = 2.4f;
  static constexpr float kCameraDistance = 4.0f;

  std::vector<ObjectRef> Robots;
  std::vector<ObjectRef> Robot_btns;
  ObjectRef Robot;
  CompRef<anim::Animator> anim;
  ObjectRef Camera;
  CompRef<ui::Image> HealthImage;
  ObjectRef ShootButton;
  CompRef<audio::AudioSource> Fireee;
  TemplateRef Particle;
  TemplateRef car_particle;
  ObjectRef Shoot1, Shoot2, Shoot3, Shoot4, Shoot5, Shoot6, Shoot7, Shoot8, Shoot9, Shoot10;

  void start() override;
  void update() override;

  void shooting();
  void Car_shooting();
  void Car_shooting_blue();
  void Car_shooting_yellow();
  void Car_shooting_fth();

  /// Marker `n` (1-10), the member that holds "Shoot<n>".
  ObjectRef& marker(int n);

  static void reflect();

 private:
  void showOwnButtons();
  void findMissingMarkers();
};

}  // namespace bolt::combat
