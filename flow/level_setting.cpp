#include "flow/level_setting.h"

#include "base/level_counters.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bolt::flow {

void level_setting::start() {
  base::LevelCounters::enemies_count = enemies;
  Player = ObjectRef{};
  if (Object* hero = engine().findWithTag("Player")) Player = hero->ref();
  place();
}

void level_setting::place() {
  Object* hero = Player.get();
  Object* start = Position.get();
  if (!hero || !start) return;
  hero->setPositionAndRotation(start->position(), start->rotation());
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
