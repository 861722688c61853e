#pragma once
// The objective pick-ups (keys, the remote, the box of enemies, the marker cube) and the cage
// that opens once the level's count is reached. Each pick-up reacts once to the hero walking in.
#include "platform/core/component.h"

namespace bolt::anim {
class Animator;
}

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

/// A box: touching it takes it away and reveals `Enemies`, the group it held.
class mapbox : public Component {
 public:
  ObjectRef Enemies;

  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool taken_ = false;
};

/// A marker cube: touching it takes it away.
class cube_testing : public Component {
 public:
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool taken_ = false;
};

/// A caged character: every frame the level's count stands at its target, the cage is hidden;
/// the character starts cheering ("Victory2") as the count arrives. Entering the state anew on
/// every frame would hold it on its first frame, so it plays once per arrival.
class cageee : public Component {
 public:
  static constexpr const char* kFreedState = "Victory2";

  ObjectRef cage;
  CompRef<anim::Animator> Animation;

  void update() override;
  static void reflect();

 private:
  bool freed_ = false;
};

}  // namespace bolt::world
