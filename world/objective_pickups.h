#pragma once
// The key-and-remote objective pick-ups: each reacts once to the hero walking into it.
#include "platform/core/component.h"

namespace bolt::world {

/// A key: touching it takes it away and reveals `remote`.
class keycatch : public Component {
 public:
  ObjectRef remote;

  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool taken_ = false;  // removal waits for the frame's end; later touches that frame are no new key
};

/// The remote a key revealed: touching it counts one objective and takes it away.
class REMOTE : public Component {
 public:
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool taken_ = false;
};

/// A loose key: touching it counts one objective and takes it away.
class keyy : public Component {
 public:
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool taken_ = false;
};

}  // namespace bolt::world
