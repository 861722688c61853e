#include "app/autopilot_pets.h"

#include <cmath>

#include "base/entries.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/touch/touch_kit.h"

namespace bolt::app {

namespace {

constexpr int kPetsLevel = 32;
// An enemy this close is worth a companion; further off it would only trail the hero.
constexpr float kSummonSightRange = 14.0f;
constexpr double kSummonTapsPerSecond = 2.0;
// A companion further off than this is not at the hero's side (left behind, or going down).
constexpr float kCompanionAtSide = 20.0f;

float groundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A fallen fighter lies where it fell until it is taken away; it counts for nothing.
bool liveOneNear(Engine& engine, std::string_view tag, Vec3 at, float range) {
  for (Object* o : engine.findAllWithTag(tag)) {
    const kits::combat::Combatant* sheet = kits::combat::combatantOf(*o);
    if (!o->pendingRemoval() && !(sheet && sheet->isDead()) && groundDistance(o->position(), at) <= range) return true;
  }
  return false;
}

// The summon button as a player sees it: shown and on the HUD.
const kits::touch::TouchButton* shownSummonButton(Engine& engine) {
  Object* o = engine.find("Summon");
  auto* button = o && o->activeInHierarchy() ? o->get<kits::touch::TouchButton>() : nullptr;
  return button && button->enabled() ? button : nullptr;
}

// Once in each half second of game time, whatever the frame rate.
bool summonTapDue(Engine& engine, double now) {
  const double before = now - engine.time().scaledDeltaTime;
  return std::floor(now * kSummonTapsPerSecond) != std::floor(before * kSummonTapsPerSecond);
}

}  // namespace

void summonCompanionWhenNeeded(Engine& engine, Object& hero, double now) {
  if (base::storedLevel() != kPetsLevel || !summonTapDue(engine, now)) return;
  const Vec3 here = hero.position();
  if (!liveOneNear(engine, "Enemy", here, kSummonSightRange) || liveOneNear(engine, "Ally", here, kCompanionAtSide)) return;
  const auto* button = shownSummonButton(engine);
  auto* in = engine.service<input::Input>();
  if (!button || !in) return;
  in->pressVirtualButton(button->buttonName);
  in->releaseVirtualButton(button->buttonName);
  engine.log().info("autoplay: pressed {}", button->object().name());
}

}  // namespace bolt::app
