/*
 * Gives its experience in start and never tries again, so the hero must already be there with a
 * StatusC, or nothing is granted.
 */
#include "combat/gain_exp.h"

#include "combat/status.h"
#include "platform/core/engine.h"

namespace bolt::combat {

void GainEXPC::start() {
  Object* hero = engine().findWithTag("Player");
  player = hero ? hero->ref() : ObjectRef{};
  if (!hero) return;
  if (auto* status = hero->get<StatusC>()) status->gainEXP(expGain);
}

void GainEXPC::reflect() {
  Registry::get().type<GainEXPC>("GainEXPC").field("expGain", &GainEXPC::expGain).field("player", &GainEXPC::player);
}

}  // namespace bolt::combat
