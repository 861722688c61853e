#include "combat/spawn_pet.h"

#include <cstdint>

#include "combat/status.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/companion_ai.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/player_controller.h"

namespace bolt::combat {

namespace {

// A summoner keeps one companion: the old one is defeated (its sheet runs out and `Death` drops
// its remains) and taken away, since nothing else removes a fallen ally. One that has fallen
// already left its remains when it fell.
void dismiss(Object& pet) {
  if (auto* sheet = pet.get<StatusC>(); sheet && !sheet->isDead()) {
    sheet->health = 0;
    sheet->Death();
  }
  pet.destroy();
}

}  // namespace

void SpawnPetC::start() {
  auto* volume = object().get<kits::combat::HitVolume>();
  Object* summoner = volume ? volume->shooter.get() : nullptr;
  if (!summoner) {
    engine().log().print("SpawnPetC {}: no summoner (the hit volume has no shooter)", object().path());
    object().destroy();
    return;
  }
  auto* controller = summoner->get<kits::combat::PlayerController>();
  if (controller)
    if (Object* old = controller->pet.get(); old && !old->pendingRemoval()) dismiss(*old);

  const Vec3 at = object().position() + Vec3(0, additionY, 0);
  if (Object* pet = data::spawn(engine(), petTemplate, at, summoner->rotation())) {
    if (auto* ai = pet->get<kits::combat::CompanionAI>()) ai->master = summoner->ref();
    if (controller) controller->pet = pet->ref();
    if (autoSetLvStatus) {
      if (const auto* sheet = summoner->get<StatusC>()) currentLv = sheet->level;
      CalculateStatLv(pet);
    }
  }
  object().destroy();
}

int SpawnPetC::levelled(int low, int high) {
  // Integer division in C++ cuts towards zero, as the rule asks; the sum may fall a point or
  // two below the exact line. The products are taken wide so that large stat lines do not wrap.
  const int64_t span = maxLevel - 1;
  min = static_cast<int>(int64_t{maxLevel - currentLv} * low / span);
  max = static_cast<int>(int64_t{currentLv - 1} * high / span);
  return min + max;
}

void SpawnPetC::CalculateStatLv(Object* pet) {
  StatusC* sheet = pet ? pet->get<StatusC>() : nullptr;
  if (!sheet) return;
  if (maxLevel < 2) {
    engine().log().print("SpawnPetC {}: maxLevel {} must be 2 or more; {} keeps its template's stats",
                         object().path(), maxLevel, pet->name());
    return;
  }
  sheet->atk = levelled(minStatus.atk, maxStatus.atk);
  sheet->def = levelled(minStatus.def, maxStatus.def);
  sheet->matk = levelled(minStatus.matk, maxStatus.matk);
  sheet->mdef = levelled(minStatus.mdef, maxStatus.mdef);
  sheet->maxHealth = levelled(minStatus.maxHealth, maxStatus.maxHealth);
  sheet->health = sheet->maxHealth;
  sheet->maxMana = levelled(minStatus.maxMana, maxStatus.maxMana);
  sheet->mana = sheet->maxMana;
  sheet->CalculateStatus();
}

void SpawnPetC::reflect() {
  Registry::get()
      .type<SpawnPetC>("SpawnPetC")
      .field("petTemplate", &SpawnPetC::petTemplate)
      .field("additionY", &SpawnPetC::additionY)
      .field("autoSetLvStatus", &SpawnPetC::autoSetLvStatus)
      .field("currentLv", &SpawnPetC::currentLv)
      .field("maxLevel", &SpawnPetC::maxLevel)
      .field("minStatus", &SpawnPetC::minStatus)
      .field("maxStatus", &SpawnPetC::maxStatus)
      .field("min", &SpawnPetC::min)
      .field("max", &SpawnPetC::max)
      .op("CalculateStatLv", &SpawnPetC::CalculateStatLv);
}

}  // namespace bolt::combat
