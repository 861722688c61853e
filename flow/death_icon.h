#pragma once
// deathicon: the "nearly dead" icon and voice over a badly hurt enemy.
#include "platform/core/component.h"

namespace bolt::audio {
class AudioSource;
}

namespace bolt::flow {

/// On an enemy with a status sheet: when its health falls to 2 or less it places one copy of
/// `Death_icon` at its position (removed 2 s later) and plays `deathvoice`. One icon per fall:
/// another comes only after the health has been above 2 again.
class deathicon : public Component {
 public:
  static constexpr int kLowHealth = 2;
  ObjectRef Death_icon;
  CompRef<audio::AudioSource> deathvoice;

  void start() override;
  void lateUpdate() override;
  static void reflect();

 private:
  bool shown_ = false;  // an icon was placed for the current stretch at low health
};

}  // namespace bolt::flow
