/*
 * Burns an object once when a collider tagged "E_Plane" touches it. burn leaves a wreck, an
 * explosion and coins in its place, plays the sound and switches the parent off. The wreck and
 * explosion remove themselves after three seconds, or sooner through DestroyThings, which reads
 * the refs that burn stored.
 */
#include "combat/fire_reaction.h"

#include "combat/weapon_parts.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/render/particle_system.h"

namespace bolt::combat {

namespace {

// World heights, whatever the ground under the object.
constexpr float kBlastHeight = 2.5f;
constexpr float kCoinHeight = 1.5f;
constexpr float kWreckSeconds = 3;

}  // namespace

void Fire_Reaction::start() {
  Object* parent = object().parent();
  MainpParent = parent ? parent->ref() : ObjectRef{};
  firehitCount = 0;
  Object* bomb = engine().findWithTag("bomb");
  // Replaces the sound set in the scene only when an object tagged "bomb" exists.
  if (bomb) blast = bomb->get<audio::AudioSource>();
}

void Fire_Reaction::onTriggerEnter(Component& other) {
  // Counts entries of any tag, not just the attack's, and goes back to 0 after the burn.
  ++firehitCount;
  if (other.object().tag() == "E_Plane" && !burnt_) burn();
}

void Fire_Reaction::burn() {
  // Set before anything is spawned, so no later touch can start a second burn.
  burnt_ = true;
  Object& self = object();
  const Vec3 at = self.position();
  // Only x and z follow the object. Burning at (4, 7, -2) puts the wreck at (4, 7, -2), the
  // explosion at (4, 2.5, -2) and the coins at (4, 1.5, -2).
  Position1 = Vec3(at.x, kBlastHeight, at.z);
  Object* wreck = placeCopy(engine(), spawnCar, at, self.rotation());
  // An empty ref when the wreck could not be placed, so DestroyThings passes over it.
  dumyforCar = wreck ? wreck->ref() : ObjectRef{};
  Object* explosion = placeCopy(engine(), blastparticle, Position1, self.rotation());
  particles = explosion ? explosion->ref() : ObjectRef{};
  Position = Vec3(at.x, kCoinHeight, at.z);
  placeCopy(engine(), Coins, Position, Quat(1, 0, 0, 0));
  if (explosion)
    if (auto* fx = explosion->getInChildren<render::ParticleSystem>()) fx->Play();
  if (auto* sound = blast.get()) sound->Play();
  // Scheduled on the copies themselves: this component goes inactive with its parent.
  if (wreck) engine().destroyAfter(wreck, kWreckSeconds);
  if (explosion) engine().destroyAfter(explosion, kWreckSeconds);
  // Switched off only after the copies are placed and timed, since this object goes inactive along
  // with it.
  if (Object* parent = MainpParent.get()) parent->setActive(false);
  firehitCount = 0;
}

void Fire_Reaction::DestroyThings() {
  // Copies that are already gone or about to go are skipped, so this may be called at any time and
  // more than once.
  for (ObjectRef copy : {particles, dumyforCar})
    if (Object* o = copy.get(); o && !o->pendingRemoval()) o->destroy();
}

void Fire_Reaction::reflect() {
  Registry::get()
      .type<Fire_Reaction>("Fire_Reaction")
      .field("MainpParent", &Fire_Reaction::MainpParent)
      .field("spawnCar", &Fire_Reaction::spawnCar)
      .field("blastparticle", &Fire_Reaction::blastparticle)
      .field("blast", &Fire_Reaction::blast)
      .field("particles", &Fire_Reaction::particles)
      .field("dumyforCar", &Fire_Reaction::dumyforCar)
      .field("firehitCount", &Fire_Reaction::firehitCount)
      .field("Position", &Fire_Reaction::Position)
      .field("Position1", &Fire_Reaction::Position1)
      .field("Coins", &Fire_Reaction::Coins)
      .op("DestroyThings", &Fire_Reaction::DestroyThings);
}

}  // namespace bolt::combat
