/*
 * Compares one shared event counter with a threshold and, once the counter has reached it,
 * performs one configured action on a target object. The start and update hooks are optional
 * triggers that both lead to Check, which is also registered as an operation. Check guards the
 * index, compares, calls act and may then remove its own object. The counters belong to
 * GlobalConditions and are only read here.
 */
#include "flow/global_condition.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/global_conditions.h"

namespace bolt::flow {

using kits::combat::GlobalConditions;

void GlobalConditionC::start() {
  if (checkFromStart) Check();
}

void GlobalConditionC::update() {
  if (keepUpdate) Check();
}

bool GlobalConditionC::Check() {
  // This test must precede the indexing below. With 4 counters, ids 0 to 3 go on, while -1 and 4
  // count as not passed.
  if (eventId < 0 || static_cast<size_t>(eventId) >= GlobalConditions::eventVar.size()) {
    if (!warned_)
      engine().log().print("GlobalConditionC on '{}': eventId {} is outside the {} event counters", object().name(),
                           eventId, GlobalConditions::eventVar.size());
    warned_ = true;
    return false;
  }
  if (GlobalConditions::eventVar[static_cast<size_t>(eventId)] < conditionValue) return false;
  act();
  // Removal comes after act, which still needs this object's position and rotation. With
  // destroyWhenPass off and keepUpdate on, the action repeats on every update while the counter
  // stays high enough.
  if (destroyWhenPass) object().destroy();
  return true;
}

void GlobalConditionC::act() {
  Object* target = targetObject.get();
  switch (eventAction) {
    case 0:
      if (target) {
        // The copy takes this object's placement, not the target's, and the message goes to the
        // copy alone.
        Object* copy = engine().instantiate(*target, object().position(), object().rotation());
        if (!sendMsgTo.empty()) copy->sendMessage(sendMsgTo);
      }
      break;
    case 1:
      if (target) {
        target->setActive(true);
        if (!sendMsgTo.empty()) target->sendMessage(sendMsgTo);
      }
      break;
    case 2:
      if (target) target->destroy();
      break;
    case 3:
      if (target && !sendMsgTo.empty()) target->sendMessage(sendMsgTo);
      break;
    default:
      // An unknown action is only logged: Check still returns true and may remove the object.
      engine().log().print("GlobalConditionC on '{}': no event action {}", object().name(), eventAction);
  }
}

void GlobalConditionC::reflect() {
  Registry::get()
      .type<GlobalConditionC>("GlobalConditionC")
      .field("eventId", &GlobalConditionC::eventId)
      .field("conditionValue", &GlobalConditionC::conditionValue)
      .field("targetObject", &GlobalConditionC::targetObject)
      .field("eventAction", &GlobalConditionC::eventAction)
      .field("sendMsgTo", &GlobalConditionC::sendMsgTo)
      .field("keepUpdate", &GlobalConditionC::keepUpdate)
      .field("checkFromStart", &GlobalConditionC::checkFromStart)
      .field("destroyWhenPass", &GlobalConditionC::destroyWhenPass)
      .op("Check", &GlobalConditionC::Check)
      .staticField("mainPlayer", &GlobalConditions::mainPlayer)
      .staticField("eventVar", &GlobalConditions::eventVar)
      .staticField("freezeAll", &GlobalConditions::freezeAll)
      .staticField("freezePlayer", &GlobalConditions::freezePlayer)
      .staticField("interacting", &GlobalConditions::interacting)
      .staticField("freezeCam", &GlobalConditions::freezeCam)
      .staticField("playerId", &GlobalConditions::playerId);
}

}  // namespace bolt::flow
