#include <algorithm>
#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/render/world_text.h"

namespace bolt::kits::combat {

Object* showDamagePopup(Object& target, const std::string& text, bool critical, const TemplateRef& popup) {
  Engine& e = target.engine();
  // Spread over a small circle so numbers of quick hits do not cover each other; the spread is
  // fixed (not drawn from the random service) so popups never shift the game's rolls.
  static int spread = 0;
  const float angle = 2.4f * static_cast<float>(spread++ % 64);
  const Vec3 at = target.position() + Vec3(0.3f * std::cos(angle), 2.0f, 0.3f * std::sin(angle));
  Object* o = nullptr;
  if (!popup.empty()) o = data::spawn(e, popup, at, target.rotation());
  if (!o) {
    o = e.create("DamagePopup");
    o->setPosition(at);
    o->add<render::WorldText>();
    o->add<DamagePopup>();
  }
  if (auto* t = o->getInChildren<render::WorldText>()) {
    t->text = text;
    // Refusals read as grey words, criticals larger and yellow.
    if (critical) {
      t->color = Color(1, 0.85f, 0.1f, 1);
      t->size *= 1.5f;
    } else if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text[0]))) {
      t->color = Color(0.8f, 0.8f, 0.8f, 1);
    }
  }
  if (!o->get<DamagePopup>()) o->add<DamagePopup>();
  return o;
}

void DamagePopup::update() {
  const float dt = engine().time().deltaTime();
  age_ += dt;
  object().translate(Vec3(0, riseSpeed * dt, 0));
  if (auto* t = object().getInChildren<render::WorldText>()) t->color.w = std::clamp(1.0f - age_ / life, 0.0f, 1.0f);
  if (age_ >= life && !object().pendingRemoval()) object().destroy();
}

void DamagePopup::reflect() {
  Registry::get()
      .type<DamagePopup>("DamagePopup")
      .field("life", &DamagePopup::life)
      .field("riseSpeed", &DamagePopup::riseSpeed);
}

}  // namespace bolt::kits::combat
