/*
 * Takes damage off a meter and shows the result. `ApplyDamage` drives the rest: it lowers
 * `CurrentPoint`, redraws the bar, spawns the floating number and, once nothing is left, passes
 * the death to the `Enemy` on the same object. `CurrentPoint` is the shared state, and the bar
 * reads it as it stands when called.
 */
#include "world/hit_point.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/render/world_text.h"
#include "world/enemy.h"

namespace bolt::world {

namespace {
constexpr float kPopUpScatter = 0.4f;
constexpr float kPopUpLife = 3.0f;
}  // namespace

std::string hitPointText(float amount) {
  // snprintf's %g honours the C locale only, which the game never changes; the exponent is
  // written the way the meter's format writes it, with a capital E.
  char buffer[32];
  // Seven digits round larger amounts: 16777216 comes out as "1.677722E+07". Even a negative value
  // with an exponent fits well within 32 characters.
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(amount));
  std::string text = buffer;
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

// Overwrites any `CurrentPoint` set before the start.
void HitPoint::start() { CurrentPoint = MaxHitPoint; }

void HitPoint::ApplyDamage(float amount) {
  CurrentPoint -= amount;
  // Runs before the clamp: with 10 of 100 left, a hit of 30 gives a ratio of -0.2, a bar scale of
  // 0, then 0 points.
  UpdatePointsBars();
  InstancePopUp(hitPointText(amount));
  if (CurrentPoint <= 0.0f) {
    CurrentPoint = 0.0f;
    Dead();
  }
}

void HitPoint::UpdatePointsBars() {
  _hitRatio = CurrentPoint / MaxHitPoint;
  // An overkill leaves the bar empty, not drawn backwards.
  if (Object* bar = CurrentHitPoint.get()) bar->setLocalScale({std::max(_hitRatio, 0.0f), 1.0f, 1.0f});
}

void HitPoint::InstancePopUp(std::string popUpText) {
  if (popUp.empty()) return;
  const Vec3 at = object().position() + engine().random().insideUnitSphere() * kPopUpScatter;
  Object* copy = data::spawn(engine(), popUp, at, object().rotation());
  if (!copy) return;
  if (!copy->children().empty())
    if (auto* text = copy->children().front()->get<render::WorldText>()) text->text = std::move(popUpText);
  // Runs even if the copy has no text child, so no pop-up outlasts its 3 seconds.
  engine().destroyAfter(copy, kPopUpLife);
}

void HitPoint::Dead() {
  if (auto* enemy = object().get<Enemy>()) enemy->Dead();
}

void HitPoint::reflect() {
  Registry::get()
      .type<HitPoint>("HitPoint")
      .field("MaxHitPoint", &HitPoint::MaxHitPoint)
      .field("CurrentPoint", &HitPoint::CurrentPoint)
      .field("popUp", &HitPoint::popUp)
      .field("CurrentHitPoint", &HitPoint::CurrentHitPoint)
      .field("_hitRatio", &HitPoint::_hitRatio)
      .op("ApplyDamage", &HitPoint::ApplyDamage)
      .op("UpdatePointsBars", &HitPoint::UpdatePointsBars)
      .op("InstancePopUp", &HitPoint::InstancePopUp)
      .op("Dead", &HitPoint::Dead);
}

}  // namespace bolt::world
