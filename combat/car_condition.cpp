/*
 * Switches one button object on when a collider tagged "Player" enters the trigger and off when
 * one leaves, and ignores colliders with any other tag.
 */
#include "combat/car_condition.h"

#include "base/scene_refs.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

void Car_Condition::onTriggerEnter(Component& other) {
  if (other.object().tag() == "Player") base::setShown(Car_Btn, true);
}

void Car_Condition::onTriggerExit(Component& other) {
  if (other.object().tag() == "Player") base::setShown(Car_Btn, false);
}

void Car_Condition::reflect() {
  Registry::get().type<Car_Condition>("Car_Condition").field("Car_Btn", &Car_Condition::Car_Btn);
}

}  // namespace bolt::combat
