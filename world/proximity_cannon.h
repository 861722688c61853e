#pragma once
// ProximityCannon: a cannon that tracks its target and shells it while it is near.
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::audio {
class AudioSource;
}

namespace bolt::world {

/// Yaws its "Shaft" and pitches its "Head" at `cannonTarget` while the target is within
/// `range`, sounding the alert (audio source 0) once each time the target comes into range; every
/// 2 s, while the target is within `range` − 5, fires `cannonBall` from "Spawn" with a push of
/// 5000 × the ball's mass along the muzzle (audio source 1). Without a scene target it shoots
/// at the scene's drone. Its parts are looked for among its own children first, so two cannons
/// in one level each turn their own barrel.
class ProximityCannon : public Component {
 public:
  ObjectRef cannonTarget;
  ObjectRef shaft;
  ObjectRef head;
  ObjectRef spawn;
  TemplateRef cannonBall;
  float cannonBallLife = 5;
  float range = 40;
  bool enteredRange = true;
  std::vector<CompRef<audio::AudioSource>> audioSources;

  void created() override;
  void start() override;
  void update() override;

  /// Fires from now on the template at `address` ("template:Name", or just the name).
  void SwapCannonBall(std::string address);

  static void reflect();

 private:
  void resolve(bool sceneWide);
  Sequence firingLoop();
  void fire();
  float distanceTo(const Object& target) const;
  void playClip(size_t index);
};

}  // namespace bolt::world
