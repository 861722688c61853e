/*
 * Follows the hero's contact with weapon pick-ups and swaps the held weapon when asked. Touching a
 * pick-up records its number, position and object; pick() later works from that record, not from
 * whatever is in contact at that moment. The three weapons are already present and are switched
 * between by showing one and hiding the others.
 */
#include "combat/weapon_handling.h"

#include "base/scene_refs.h"
#include "combat/weapon_parts.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

void Weapon_Number::reflect() { Registry::get().type<Weapon_Number>("Weapon_Number").field("Number", &Weapon_Number::Number); }

void Weapon_handling::start() {
  // All three start hidden, so the hand is empty until the first pick.
  for (int k = 1; k <= 3; ++k) base::setShown(weapon(k), false);
}

ObjectRef Weapon_handling::weapon(int number) const {
  switch (number) {
    case 1: return Weapon1;
    case 2: return Weapon2;
    case 3: return Weapon3;
    // An unknown number gives an empty ref, whereas takenMark gives a null pointer that must be
    // checked before use.
    default: return {};
  }
}

const TemplateRef* Weapon_handling::takenMark(int number) const {
  switch (number) {
    case 1: return &Instenatiate1;
    case 2: return &Instenatiate2;
    case 3: return &Instenatiate3;
    default: return nullptr;
  }
}

void Weapon_handling::onTriggerEnter(Component& other) {
  Object& touched = other.object();
  if (touched.tag() != "Weapon") return;
  base::setShown(Pick, true);
  WeaponPosition = touched.localPosition();
  auto* number = touched.get<Weapon_Number>();
  if (!number) return;
  WeaponNumber = number->Number;
  CurrentWeapon = touched.ref();
}

void Weapon_handling::onTriggerStay(Component& other) {
  // Leaving any collider hides the button, so it is shown again here while a weapon is still being
  // touched.
  if (other.object().tag() == "Weapon") base::setShown(Pick, true);
}

// Leaving anything hides the button, a weapon or not.
void Weapon_handling::onTriggerExit(Component&) { base::setShown(Pick, false); }

void Weapon_handling::pick() {
  const int k = WeaponNumber;
  // Stops a pick before any touch, when the number is 0, and also guarantees that takenMark(k)
  // below is not null when it is dereferenced.
  if (k < 1 || k > 3) return;
  holdWeapon = true;
  // With k = 2, weapons 1 and 3 are hidden and 2 is shown, so a new pick replaces the one held
  // before.
  for (int other = 1; other <= 3; ++other) base::setShown(weapon(other), other == k);
  base::setShown(CurrentWeapon, false);
  base::setShown(weapon(k), true);
  placeCopy(engine(), *takenMark(k), WeaponPosition, Quat(1, 0, 0, 0));
}

void Weapon_handling::reflect() {
  Registry::get()
      .type<Weapon_handling>("Weapon_handling")
      .field("Weapon1", &Weapon_handling::Weapon1)
      .field("Weapon2", &Weapon_handling::Weapon2)
      .field("Weapon3", &Weapon_handling::Weapon3)
      .field("holdWeapon", &Weapon_handling::holdWeapon)
      .field("WeaponNumber", &Weapon_handling::WeaponNumber)
      .field("WeaponPosition", &Weapon_handling::WeaponPosition)
      .field("Pick", &Weapon_handling::Pick)
      .field("CurrentWeapon", &Weapon_handling::CurrentWeapon)
      .field("Instenatiate1", &Weapon_handling::Instenatiate1)
      .field("Instenatiate2", &Weapon_handling::Instenatiate2)
      .field("Instenatiate3", &Weapon_handling::Instenatiate3)
      .op("pick", &Weapon_handling::pick);
}

}  // namespace bolt::combat
