#include "combat/damage_area.h"

#include "combat/status.h"
#include "platform/core/object.h"

namespace bolt::combat {

void DamageAreaC::onTriggerEnter(Component& other) {
  Object& o = other.object();
  if (o.tag() != "Player") return;
  // The answer (points or a refusal) is of no use to a volume.
  if (auto* status = o.get<StatusC>()) status->OnDamage(damage, 0);
}

void DamageAreaC::reflect() { Registry::get().type<DamageAreaC>("DamageAreaC").field("damage", &DamageAreaC::damage); }

}  // namespace bolt::combat
