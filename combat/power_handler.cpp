/*
 * Offers one of two powers per level and carries out the one pressed. start() picks the hero and
 * shows a button by the level number. Power1() and Power2() play an animation, hide their button
 * and start slam() or burst(), which wait for the wind-up and then place effects through
 * spawnEffect(). That step also arms the copies for the hero and schedules their removal.
 * Separately, update() looks for markers not found yet, caps the hero's height and straightens the
 * map marker.
 */
#include "combat/power_handler.h"

#include "base/entries.h"
#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/hit_volume.h"

namespace bolt::combat {

namespace {

// Seconds between the press and the effect, shared by both powers so that the animation can lead.
constexpr float kWindUp = 0.5f;
constexpr float kEffectLife = 3.0f;
constexpr float kCracksLife = 1.0f;
// The cracks lie just over the ground so they never flicker into it.
constexpr float kCracksLift = 0.02f;

// The effect templates are authored lying on their side; this turn stands them up.
Quat quarterTurnX() { return eulerDegrees(Vec3(90, 0, 0)); }

// Goes down the whole object tree, so hit volumes nested at any depth of an effect strike for the
// hero.
void armFor(Object& copy, Object* hero) {
  for (auto* v : copy.getAll<kits::combat::HitVolume>()) v->armFrom(hero);
  for (Object* child : copy.children()) armFor(*child, hero);
}

void play(const CompRef<audio::AudioSource>& sound) {
  if (audio::AudioSource* s = sound.get()) s->Play();
}

}  // namespace

void Power_Handler::start() {
  player = base::heroEntry(*this, Transformers, "Transformers");
  if (Object* hero = player.get()) anim = hero->getInChildren<anim::Animator>(true);
  const int level = base::keys::CurrentLevel.get(1);
  // Level 3 shows Power_btn_2 and level 4 shows Power_btn_1. Only the chosen button is switched
  // on; the other keeps the state it has in the scene.
  const ObjectRef& offered = level % 2 != 0 ? Power_btn_2 : Power_btn_1;
  if (Object* b = offered.get()) b->setActive(true);
}

void Power_Handler::update() {
  // Runs first so that a map marker found in this frame is straightened in the same frame.
  findMarkers();
  capHeight();
  // Resets the rotation relative to the marker's parent, every frame, because other movement may
  // turn it again.
  if (Object* marker = map_obj.get()) marker->setLocalRotation(Quat(1, 0, 0, 0));
}

void Power_Handler::findMarkers() {
  base::findTaggedWhileMissing(engine(), particle_Obj_1, "particle_Obj_1");
  base::findTaggedWhileMissing(engine(), particle_Obj_2, "particle_Obj_2");
  base::findTaggedWhileMissing(engine(), map_obj, "follow_me");
}

void Power_Handler::capHeight() {
  Object* hero = player.get();
  if (!hero) return;
  Vec3 p = hero->position();
  // At exactly 100 nothing is written. A hero at height 130 is put back to 100 with x and z
  // unchanged; only the position is corrected.
  if (p.y <= kHeightCap) return;
  p.y = kHeightCap;
  hero->setPosition(p);
}

void Power_Handler::Power1() {
  if (anim::Animator* a = anim.get()) a->Play("SpecialAttackPower");
  // Hidden at the press, not when the effect lands, so the button cannot be pressed again during
  // the wind-up.
  base::setShown(Power_btn_1, false);
  startSequence(slam());
}

void Power_Handler::Power2() {
  if (anim::Animator* a = anim.get()) a->Play("KB_Projectile_3");
  base::setShown(Power_btn_2, false);
  startSequence(burst());
}

Sequence Power_Handler::slam() {
  co_await wait(kWindUp);
  play(sound_power_1);
  // The marker's position is read after the wind-up, so the effect appears where the marker is by
  // then. This effect and the cracks are independent: a missing marker still leaves the cracks
  // under the hero.
  if (Object* at = particle_Obj_1.get()) spawnEffect(particle_Template_1, at->position(), quarterTurnX(), kEffectLife);
  if (Object* hero = player.get())
    spawnEffect(cracks_collider, hero->position() + Vec3(0, kCracksLift, 0), quarterTurnX(), kCracksLife);
}

Sequence Power_Handler::burst() {
  co_await wait(kWindUp);
  play(sound_power_2);
  Object* at = particle_Obj_2.get();
  if (!at) co_return;
  // The marker must be moved before position() is read below: Projectile_position is relative to
  // the marker's parent, while the spawn takes the resulting world position.
  at->setLocalPosition(Projectile_position);
  at->setLocalRotation(Quat(1, 0, 0, 0));
  spawnEffect(particle_Template_2, at->position(), Quat(1, 0, 0, 0), kEffectLife);
}

void Power_Handler::spawnEffect(const TemplateRef& templ, Vec3 at, Quat rotation, float seconds) {
  // An unassigned template simply means no effect.
  if (templ.empty()) return;
  Object* copy = data::spawn(engine(), templ, at, rotation);
  if (!copy) return;
  // Arming happens in the same call as the spawn, with no wait in between, so the copy is not left
  // without an owner.
  armFor(*copy, player.get());
  engine().destroyAfter(copy, seconds);
}

void Power_Handler::reflect() {
  Registry::get()
      .type<Power_Handler>("Power_Handler")
      .field("Transformers", &Power_Handler::Transformers)
      .field("player", &Power_Handler::player)
      .field("anim", &Power_Handler::anim)
      .field("particle_Obj_1", &Power_Handler::particle_Obj_1)
      .field("particle_Obj_2", &Power_Handler::particle_Obj_2)
      .field("map_obj", &Power_Handler::map_obj)
      .field("Power_btn_1", &Power_Handler::Power_btn_1)
      .field("Power_btn_2", &Power_Handler::Power_btn_2)
      .field("particle_Template_1", &Power_Handler::particle_Template_1)
      .field("particle_Template_2", &Power_Handler::particle_Template_2)
      .field("cracks_collider", &Power_Handler::cracks_collider)
      .field("sound_power_1", &Power_Handler::sound_power_1)
      .field("sound_power_2", &Power_Handler::sound_power_2)
      .field("Projectile_position", &Power_Handler::Projectile_position)
      .op("Power1", &Power_Handler::Power1)
      .op("Power2", &Power_Handler::Power2);
}

}  // namespace bolt::combat
