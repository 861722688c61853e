#include "flow/level_setting.h"

#include "base/level_counters.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/kits/combat/orbit_camera.h"
#include "platform/nav/nav_surface.h"

namespace bolt::flow {

void level_setting::start() {
  base::LevelCounters::enemies_count = enemies;
  Player = ObjectRef{};
  if (Object* hero = engine().findWithTag("Player")) Player = hero->ref();
  place();
  rebuildNavigation();
}

void level_setting::place() {
  Object* hero = Player.get();
  Object* start = Position.get();
  if (!hero || !start) return;
  hero->setPositionAndRotation(start->position(), start->rotation());
  lookAlongStart(*start);
}

// The city's navmesh is built before any level is shown; the level's own cover, barricades and
// ramps join it now, so its enemies walk round them instead of through them.
void level_setting::rebuildNavigation() {
  for (Object* root : engine().activeScene().roots())
    if (auto* surface = root->getInChildren<nav::NavSurface>(true); surface && !surface->alsoFrom.empty()) surface->rebuild();
}

// The player starts behind the hero, looking the way the level's start faces, whatever way the
// camera looked when the scene began.
void level_setting::lookAlongStart(const Object& start) {
  // The level hides the camera until its intro is over, so it is looked for among hidden ones.
  kits::combat::OrbitCamera* orbit = nullptr;
  for (Object* root : engine().activeScene().roots())
    if ((orbit = root->getInChildren<kits::combat::OrbitCamera>(true))) break;
  if (!orbit) return;
  const float yaw = start.eulerAngles().y;
  orbit->setAngles(yaw, orbit->pitch());
  // A camera still waiting for its start takes its yaw from its pose.
  orbit->object().setRotation(eulerDegrees(Vec3(orbit->pitch(), yaw, 0)));
}

void level_setting::update() {
  // The hero's object is switched and swapped (car forms); follow whichever carries the tag.
  if (!Player.get())
    if (Object* hero = engine().findWithTag("Player")) Player = hero->ref();
}

void level_setting::reflect() {
  Registry::get()
      .type<level_setting>("level_setting")
      .field("enemies", &level_setting::enemies)
      .field("Player", &level_setting::Player)
      .field("Position", &level_setting::Position)
      .staticField("enemies_count", &base::LevelCounters::enemies_count, Lifetime::Level);
}

}  // namespace bolt::flow
