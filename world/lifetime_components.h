#pragma once
// The small components that decide how long an effect, a pop-up or a keeper lives and which
// way it faces.
#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace bolt::world {

/// A billboard: turns to the main camera's rotation once everything else has moved this frame.
class FaceCamera : public Component {
 public:
  void lateUpdate() override;
  static void reflect();
};

/// Removed `time` seconds after it is created.
class DestroyByTime : public Component {
 public:
  float time = 1.0f;
  void created() override;
  static void reflect();
};

/// Removed `duration` seconds after it starts.
class DestroyObjectC : public Component {
 public:
  float duration = 1.5f;
  void start() override;
  static void reflect();
};

/// Removed 12 s after it starts.
class destroythisobject : public Component {
 public:
  void start() override;
  static void reflect();

 private:
  Sequence removeLater();
};

/// The first object bearing its tag lives through every scene change; later copies vanish.
class DestroyThis : public Component {
 public:
  void created() override;
  void start() override;
  static void reflect();
};

}  // namespace bolt::world
