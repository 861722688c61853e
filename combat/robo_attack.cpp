/*
 * Runs a robot's attacks from three operations. start() picks the objects that belong to the
 * stored hero and turns the effects off, while update() keeps the muzzle markers filled in.
 * Robot_fire and Second_Power each start a timed sequence; Robot_shoot acts at once and blocks no
 * button. Spawned shots and the flame's hit volumes are handed the hero that shooter() finds from
 * the model chosen at start.
 */
#include "combat/robo_attack.h"

#include "base/entries.h"
#include "base/scene_refs.h"
#include "combat/weapon_parts.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

namespace {

// An unset or vanished sound is skipped, so the moves work without one.
void play(CompRef<audio::AudioSource> s) {
  if (auto* a = s.get()) a->Play();
}
void stop(CompRef<audio::AudioSource> s) {
  if (auto* a = s.get()) a->Stop();
}

}  // namespace

void robo_attack::start() {
  // The model comes first: the animator is taken from it here, and shooter() depends on it later.
  model_ = base::heroEntry(*this, Robots, "Robots");
  Robot = base::animatorOf(model_);
  Robot_fireball = Robot;
  enemy_attack_fire = base::element(*this, plane, base::storedHero(), "plane");
  Robot_P = base::element(*this, Robot_particles, base::storedHero(), "Robot_particles");
  stop(Robot_fir);
  base::setShown(Robot_P, false);
  stop(second_power);
}

void robo_attack::update() {
  base::findTaggedWhileMissing(engine(), Shoot, "Shoot");
  base::findTaggedWhileMissing(engine(), Shoot5, "Shoot5");
  base::findTaggedWhileMissing(engine(), Shoot0, "Shoot0");
}

// Looked up at each use rather than kept, so a sequence asks again after its waits.
Object* robo_attack::shooter() const { return heroOfModel(model_); }

void robo_attack::Robot_fire() { startSequence(fire()); }
void robo_attack::Second_Power() { startSequence(flame()); }

// Each marker is tried on its own: with one missing, the other still fires. The sound plays only
// for a shot that was really made.
void robo_attack::Robot_shoot() {
  for (ObjectRef marker : {Shoot, Shoot5})
    if (spawnAtMarker(engine(), robot_atk, marker, shooter(), 4)) play(Robot_fir);
}

// Counted from the press, the bolt leaves at 0.5 s, the sound is cut at 1.5 s and the button
// returns at 10.5 s.
Sequence robo_attack::fire() {
  playState(Robot_fireball, "mixamo_com");
  playState(base::animatorOf(buttonAnim), "button");
  // This move blocks buttonINt2 and the flame blocks buttonINt, so one can start while the other
  // is still waiting, and both play on the same animator.
  setInteractable(buttonINt2, false);
  co_await wait(0.5f);
  spawnAtMarker(engine(), Shakti, Shoot0, shooter(), 4);
  play(Robot_fir);
  co_await wait(1);
  stop(Robot_fir);
  co_await wait(9);
  setInteractable(buttonINt2, true);
}

// The flame lights 1 s after the press, burns for 2 s and goes out at 3 s; the button returns at
// 12 s.
Sequence robo_attack::flame() {
  playState(Robot_fireball, "KB_Projectile_Up");
  playState(base::animatorOf(power2button), "button");
  setInteractable(buttonINt, false);
  co_await wait(1);
  setFlame(true);
  co_await wait(2);
  setFlame(false);
  co_await wait(9);
  setInteractable(buttonINt, true);
}

// Particles and sound switch before the collider is looked at, so a hero without one still shows
// the flame.
void robo_attack::setFlame(bool on) {
  base::setShown(Robot_P, on);
  if (on) play(second_power);
  else stop(second_power);
  Object* collider = enemy_attack_fire.get();
  if (!collider) return;
  collider->setActive(on);
  // The volumes are armed at each lighting, with the shooter as it is at that moment.
  if (on) armVolumesOf(*collider, shooter());
}

void robo_attack::reflect() {
  Registry::get()
      .type<robo_attack>("robo_attack")
      .field("Robots", &robo_attack::Robots)
      .field("plane", &robo_attack::plane)
      .field("Robot_particles", &robo_attack::Robot_particles)
      .field("Robot", &robo_attack::Robot)
      .field("Robot_fireball", &robo_attack::Robot_fireball)
      .field("enemy_attack_fire", &robo_attack::enemy_attack_fire)
      .field("Robot_P", &robo_attack::Robot_P)
      .field("Shoot", &robo_attack::Shoot)
      .field("Shoot5", &robo_attack::Shoot5)
      .field("Shoot0", &robo_attack::Shoot0)
      .field("robot_atk", &robo_attack::robot_atk)
      .field("Shakti", &robo_attack::Shakti)
      .field("Robot_fir", &robo_attack::Robot_fir)
      .field("second_power", &robo_attack::second_power)
      .field("buttonINt2", &robo_attack::buttonINt2)
      .field("buttonINt", &robo_attack::buttonINt)
      .field("buttonAnim", &robo_attack::buttonAnim)
      .field("power2button", &robo_attack::power2button)
      .op("Robot_fire", &robo_attack::Robot_fire)
      .op("Second_Power", &robo_attack::Second_Power)
      .op("Robot_shoot", &robo_attack::Robot_shoot);
}

}  // namespace bolt::combat
