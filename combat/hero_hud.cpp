/*
 * Helpers that keep no state of their own: one copies the hero's current health into a fill image,
 * the other spawns a pair of short-lived shot effects.
 */
#include "combat/hero_hud.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/combatant.h"
#include "platform/ui/image.h"

namespace bolt::combat {

void showHeroHealth(Engine& engine, CompRef<ui::Image> bar, float fullAt) {
  Object* hero = engine.findWithTag("Player");
  if (!hero) return;
  const kits::combat::Combatant* sheet = kits::combat::combatantOf(*hero);
  ui::Image* image = bar.get();
  if (!sheet || !image) return;
  // With fullAt 200, a health of 150 fills 0.75 of the image. The scale is the caller's number,
  // not the sheet's own maximum.
  image->fillAmount = static_cast<float>(sheet->currentHealth()) / fullAt;
}

void fireTwinShot(Engine& engine, const TemplateRef& shot, ObjectRef first, ObjectRef second,
                  CompRef<audio::AudioSource> sound) {
  Object* markers[] = {first.get(), second.get()};
  // Both markers are checked before anything is spawned, so a missing one never leaves a single
  // shot.
  if (!markers[0] || !markers[1]) return;
  for (Object* marker : markers) {
    if (Object* copy = data::spawn(engine, shot, marker->position(), Quat(1, 0, 0, 0)))
      engine.destroyAfter(copy, kShotLifetime);
    if (audio::AudioSource* s = sound.get()) s->Play();
  }
}

}  // namespace bolt::combat
