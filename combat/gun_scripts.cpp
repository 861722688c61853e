/*
 * Arms the hero once. start picks this hero's two guns and hides them together with the enemies,
 * and the first touch by "Player" shows them all, enables the button and removes the pick-up.
 */
#include "combat/gun_scripts.h"

#include "base/entries.h"
#include "base/scene_refs.h"
#include "combat/weapon_parts.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

void gun_scripts::start() {
  gun1 = base::heroEntry(*this, guns1, "guns1");
  gun2 = base::heroEntry(*this, guns2, "guns2");
  // Hidden here, so the stage begins unarmed whatever state the scene was saved in.
  base::setShown(gun1, false);
  base::setShown(gun2, false);
  base::setShown(Enemies, false);
  setInteractable(button_int, false);
}

void gun_scripts::onTriggerEnter(Component& other) {
  if (taken_ || other.object().tag() != "Player") return;
  taken_ = true;
  base::setShown(gun1, true);
  base::setShown(gun2, true);
  setInteractable(button_int, true);
  base::setShown(Enemies, true);
  // Comes last, as the pick-up has no further use once everything is switched on.
  object().destroy();
}

void gun_scripts::reflect() {
  Registry::get()
      .type<gun_scripts>("gun_scripts")
      .field("guns1", &gun_scripts::guns1)
      .field("guns2", &gun_scripts::guns2)
      .field("gun1", &gun_scripts::gun1)
      .field("gun2", &gun_scripts::gun2)
      .field("button_int", &gun_scripts::button_int)
      .field("Enemies", &gun_scripts::Enemies);
}

}  // namespace bolt::combat
