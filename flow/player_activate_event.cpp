/*
 * Finds a scripted event in front of the object by raycast, shows a prompt for it and activates it
 * on a key press. `update` handles the key and refreshes `showUi`, which `drawGui` reads to decide
 * whether to draw. Activation casts its own ray instead of relying on the prompt's state.
 */
#include "flow/player_activate_event.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"

namespace bolt::flow {

using kits::combat::GlobalConditions;

void PlayerActivateEvent::start() {
  if (player.isNull()) player = object().root()->ref();
}

void PlayerActivateEvent::update() {
  // Returning here leaves `showUi` at its last value, which is why `drawGui` checks the freeze as
  // well.
  if (GlobalConditions::freezeAll) return;
  if (const input::Input* in = engine().service<input::Input>(); in && in->keyDown(triggerKey)) ActivateEvent();
  // The prompt follows what is in front now, so it goes away when the hero turns away.
  showUi = eventInFront() != nullptr;
}

Object* PlayerActivateEvent::eventInFront() const {
  physics::PhysicsWorld* world = physics::worldOf(engine());
  if (!world) return nullptr;
  const auto hit = world->raycast(object().position(), object().forward(), checkDistance);
  if (!hit || !hit->collider) return nullptr;
  Object& o = hit->collider->object();
  // The tag is tested on the object that owns the hit collider, so a tag on its parent alone does
  // not count.
  return o.tag() == "TriggerEvent" ? &o : nullptr;
}

void PlayerActivateEvent::ActivateEvent() {
  // Cast afresh because this is also a registered operation and can be called without a key press.
  Object* target = eventInFront();
  if (!target) return;
  activateEvent = target->ref();
  // A result of 0 is logged as an object with nothing to activate; `activateEvent` already points
  // to it by then.
  if (target->sendMessage("ActivateEvent") == 0)
    engine().log().print("PlayerActivateEvent: '{}' has no event to activate", target->name());
}

void PlayerActivateEvent::drawGui() {
  if (!showUi || GlobalConditions::freezeAll) return;
  ui::Gui& g = ui::gui(engine());
  // The box is 100 wide, so shifting it by 50 centres it: on a 1280 x 720 screen it starts at
  // (590, 655) and ends 15 above the bottom edge.
  g.label({g.screenWidth() / 2 - 50, g.screenHeight() - 65, 100, 50}, "[" + triggerKey + "] Check", textStyle);
}

void PlayerActivateEvent::reflect() {
  Registry::get()
      .type<PlayerActivateEvent>("PlayerActivateEvent")
      .field("triggerKey", &PlayerActivateEvent::triggerKey)
      .field("checkDistance", &PlayerActivateEvent::checkDistance)
      .field("player", &PlayerActivateEvent::player)
      .field("showUi", &PlayerActivateEvent::showUi)
      .field("textStyle", &PlayerActivateEvent::textStyle)
      .field("activateEvent", &PlayerActivateEvent::activateEvent)
      .op("ActivateEvent", &PlayerActivateEvent::ActivateEvent);
}

}  // namespace bolt::flow
