/*
 * Gives the driver JSON for an audio source or an animator: the path of its object and what it is
 * doing now.
 */
#include "app/driver/commands.h"
#include "app/driver/driver.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"

namespace bolt::app {

void addMediaViews(Driver& d) {
  // The cast is unchecked, so the registered name must be that of the type cast to.
  d.registerRefView("AudioSource", [](const Component& c) {
    return Json{{"path", c.object().path()}, {"playing", static_cast<const audio::AudioSource&>(c).isPlaying()}};
  });
  d.registerRefView("Animator", [](const Component& c) {
    return Json{{"path", c.object().path()}, {"state", static_cast<const anim::Animator&>(c).state()}};
  });
}

}  // namespace bolt::app
