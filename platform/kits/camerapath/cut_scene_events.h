#pragma once
// CutSceneEvents: a cut scene as a list of event objects shown one after another.
#include <vector>

#include "platform/core/component.h"

namespace bolt::kits::camerapath {

/// Shows `events[current]` and hides the others. Whatever runs on an event object (a mover, a
/// camera, a line of text) tells the sequence when it is done through `NextEvent()`, which hides
/// that event and shows the next; past the last one `finished` is set and nothing is shown.
/// `playOnStart` starts at the first event when the scene starts; `Play()` starts again.
class CutSceneEvents : public Component {
 public:
  std::vector<ObjectRef> events;
  bool playOnStart = true;
  int current = -1;  ///< -1 before it plays
  bool finished = false;

  void start() override;
  /// Starts from the first event.
  void Play();
  /// Goes on with the next event; after the last one, ends the cut scene.
  void NextEvent();

  static void reflect();

 private:
  void show(int index);
};

}  // namespace bolt::kits::camerapath
