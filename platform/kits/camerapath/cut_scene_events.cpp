/*
 * Steps through a list of objects, keeping the current one active and the others inactive. `Play`
 * starts at the first, `NextEvent` moves on, and both leave the switching to `show`.
 */
#include "platform/kits/camerapath/cut_scene_events.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::kits::camerapath {

void CutSceneEvents::start() {
  if (playOnStart) Play();
}

void CutSceneEvents::Play() {
  finished = false;
  show(0);
}

void CutSceneEvents::NextEvent() {
  if (current < 0 || finished) return;  // not playing: nothing to go on with
  show(current + 1);
}

// With 3 events, index 3 matches none, so all are switched off and `finished` is set; an empty
// list finishes at once.
void CutSceneEvents::show(int index) {
  current = index;
  for (size_t i = 0; i < events.size(); ++i)
    if (Object* o = events[i].get()) o->setActive(static_cast<int>(i) == index);
  if (index >= static_cast<int>(events.size())) finished = true;
}

void CutSceneEvents::reflect() {
  Registry::get()
      .type<CutSceneEvents>("CutSceneEvents")
      .field("events", &CutSceneEvents::events)
      .field("playOnStart", &CutSceneEvents::playOnStart)
      .field("current", &CutSceneEvents::current)
      .field("finished", &CutSceneEvents::finished)
      .op("Play", &CutSceneEvents::Play)
      .op("NextEvent", &CutSceneEvents::NextEvent);
}

}  // namespace bolt::kits::camerapath
