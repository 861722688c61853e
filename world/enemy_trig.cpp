#include "world/enemy_trig.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::world {

namespace {

/// The status sheet lives with the heroes; the zone reaches its `Death` by its registered name.
void callDeath(Object& enemy) {
  const ComponentType* status = Registry::get().find("StatusC");
  if (!status) return;
  Component* sheet = enemy.find(*status);
  const OpDesc* death = status->findOp("Death");
  if (sheet && death) death->invoke(sheet, {});
}

}  // namespace

void enemy_trig::onTriggerEnter(Component& other) {
  Object& enemy = other.object();
  // An enemy touching with two colliders in one step is already on its way out after the first.
  if (enemy.tag() != "Enemy" || enemy.pendingRemoval()) return;
  callDeath(enemy);
}

void enemy_trig::reflect() { Registry::get().type<enemy_trig>("enemy_trig"); }

}  // namespace bolt::world
