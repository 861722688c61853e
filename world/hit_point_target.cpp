/*
 * Translates the combat kit's calls into reads and writes of the `HitPoint` on the same object.
 * The meter is looked up afresh on each call and nothing is cached here, so the meter's float
 * points stay the single record of health.
 */
#include "world/hit_point_target.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "world/hit_point.h"

namespace bolt::world {

namespace {
HitPoint* meterOf(const Component& c) { return c.object().get<HitPoint>(); }
}  // namespace

int HitPointTarget::attackPower(bool /*magic*/, bool /*total*/) const { return 0; }

std::string HitPointTarget::takeHit(int amount, int /*element*/, bool /*magic*/) {
  HitPoint* meter = meterOf(*this);
  if (!meter) return {};
  meter->ApplyDamage(static_cast<float>(amount));
  return std::to_string(amount);
}

// Without a meter the target counts as dead, in line with the 0 health reported below.
bool HitPointTarget::isDead() const {
  const HitPoint* meter = meterOf(*this);
  return !meter || meter->CurrentPoint <= 0.0f;
}

// Rounds up so a target with 0.4 points left reports 1, not 0, while `isDead` is still false.
int HitPointTarget::currentHealth() const {
  const HitPoint* meter = meterOf(*this);
  return meter ? static_cast<int>(std::ceil(meter->CurrentPoint)) : 0;
}

int HitPointTarget::maximumHealth() const {
  const HitPoint* meter = meterOf(*this);
  return meter ? static_cast<int>(std::ceil(meter->MaxHitPoint)) : 0;
}

// Redraws the bar but shows no number and calls no `Dead`, even when `health` is 0.
void HitPointTarget::setCurrentHealth(int health) {
  if (HitPoint* meter = meterOf(*this)) {
    meter->CurrentPoint = static_cast<float>(health);
    meter->UpdatePointsBars();
  }
}

void HitPointTarget::reflect() { Registry::get().type<HitPointTarget>("HitPointTarget"); }

}  // namespace bolt::world
