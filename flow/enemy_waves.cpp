/*
 * Three small watchers that compare shared or scene state each frame and then switch objects or
 * map markers. Two read the kill counter `NOK`, which other rules raise; the third reads the
 * marker on its own object.
 */
#include "flow/enemy_waves.h"

#include "base/level_counters.h"
#include "flow/game_handler.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/minimap/minimap.h"

namespace bolt::flow {

using kits::minimap::MiniMapMarker;

void killbigenemise::start() {
  if (armed) condition = true;
}

void killbigenemise::update() {
  // The counter must read exactly 2 while the flag is up; a flag raised at 3 reveals nothing.
  if (base::LevelCounters::NOK != 2 || !condition) return;
  if (Object* e = E1.get()) e->setActive(true);
  // The flag is shared by the class, so the first instance to act uses it up.
  condition = false;
}

void killbigenemise::reflect() {
  Registry::get()
      .type<killbigenemise>("killbigenemise")
      .field("E1", &killbigenemise::E1)
      .field("armed", &killbigenemise::armed)
      .staticField("condition", &killbigenemise::condition, Lifetime::Run);
}

void nextenemy::lateUpdate() {
  const MiniMapMarker* m = object().get<MiniMapMarker>();
  // An object without a marker component reveals nothing; only a marker whose target is empty
  // does.
  if (!m || m->hasTarget()) return;
  if (Object* next = NextEnemyOn.get()) next->setActive(true);
}

void nextenemy::reflect() { Registry::get().type<nextenemy>("nextenemy").field("NextEnemyOn", &nextenemy::NextEnemyOn); }

void IconDestroy::update() {
  if (on_time || base::LevelCounters::NOK != IconOff) return;
  for (const ObjectRef& r : {Bottle1, Health})
    if (Object* o = r.get())
      if (MiniMapMarker* m = o->get<MiniMapMarker>()) m->clearTarget();
  // Set even when neither object had a marker, so the check is spent after one match.
  on_time = true;
}

void IconDestroy::reflect() {
  Registry::get()
      .type<IconDestroy>("IconDestroy")
      .field("Bottle1", &IconDestroy::Bottle1)
      .field("Health", &IconDestroy::Health)
      .field("IconOff", &IconDestroy::IconOff)
      .field("on_time", &IconDestroy::on_time);
}

}  // namespace bolt::flow
