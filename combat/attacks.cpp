/*
 * Plays special moves from step tables. A button method passes a name to play(), which looks up
 * the move and starts run() as a coroutine; that walks the steps and suspends at each wait.
 * Spawned copies come from pool_ and go back through update() when their time is up, while
 * lateUpdate() keeps filling in missing markers. start() has to choose the hero first, since the
 * animator, the rotation of effects and the arming of hit volumes all depend on Player.
 */
#include "combat/attacks.h"

#include <array>
#include <string_view>

#include "base/entries.h"
#include "base/scene_refs.h"
#include "combat/attacks_moves.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/ui/button.h"

namespace bolt::combat {

namespace {

struct MarkerTag {
  ObjectRef Attacks::*field;
  std::string_view tag;
};

// Field names and tags do not always agree (Particle_position5 is found as "Rocket2"), so a tag
// can't be derived from its field. The size must equal the number of rows: a spare row would hold
// a null member pointer, which findMarkers would follow.
constexpr std::array<MarkerTag, 16> kMarkers{{
    {&Attacks::Particle_position, "Power1"},
    {&Attacks::Particle_position2, "Power2"},
    {&Attacks::Particle_position5, "Rocket2"},
    {&Attacks::Particle_position3, "ball_Power"},
    {&Attacks::Particle_position4, "ball_Power2"},
    {&Attacks::Shoot, "Shoot"},
    {&Attacks::Shoot5, "Shoot5"},
    {&Attacks::bshoot1, "B_Shoot1"},
    {&Attacks::bshoot2, "B_Shoot2"},
    {&Attacks::Car_Rock, "Car_Rock"},
    {&Attacks::Car_Rock1, "Car_Rock1"},
    {&Attacks::Rocket_Deer, "Rocket_Deer"},
    {&Attacks::Rocket_Deer1, "Rocket_Deer1"},
    {&Attacks::Drone_Rock, "Rocket_Drone"},
    {&Attacks::Drone_Rock1, "Rocket_Drone1"},
    {&Attacks::Super_One_Location, "Super_One_Location"},
}};

void setInteractable(ObjectRef button, bool on) {
  if (Object* o = button.get())
    if (auto* b = o->get<ui::Button>()) b->setInteractable(on);
}

// Effects carry their volumes at the root or on parts below it; each hits for the hero.
void armVolumes(Object& o, Object* hero) {
  for (const auto& c : o.components())
    if (c->type().isA(Registry::get().of<kits::combat::HitVolume>()))
      static_cast<kits::combat::HitVolume&>(*c).armFrom(hero);
  for (Object* child : o.children()) armVolumes(*child, hero);
}

}  // namespace

void Attacks::start() {
  const int hero = base::storedHero();
  Player = base::heroEntry(*this, Players, "Players");
  Player_Anim = base::animatorOf(Player);
  // With no entry for this hero, Particle keeps the value it already had.
  if (auto p = base::entry(*this, Particles, hero, "Particles")) Particle = *p;
  E_plane = base::heroEntry(*this, E_planes, "E_planes");
  // For hero 1 of three groups, group 1 is shown and 0 and 2 are hidden; a number outside the list
  // hides them all.
  for (size_t i = 0; i < Attack_btns.size(); ++i) base::setShown(Attack_btns[i], static_cast<int>(i) == hero);
  if (auto* a = special_attack_robot.get()) a->Stop();
  if (auto* a = special_attack_robot1.get()) a->Stop();
}

void Attacks::update() { pool_.releaseDue(engine().time().time); }

void Attacks::lateUpdate() { findMarkers(); }

void Attacks::findMarkers() {
  for (const MarkerTag& m : kMarkers) base::findTaggedWhileMissing(engine(), this->*m.field, m.tag);
}

// True means the sequence was started, not that it has finished. An unknown name is logged and
// changes nothing.
bool Attacks::play(std::string_view move) {
  const AttackMove* m = findAttackMove(move);
  if (!m) {
    engine().log().print("Attacks: no move \"{}\"", move);
    return false;
  }
  begin(*m);
  return true;
}

// Nothing here checks for a run in progress. Only the Disable and Hide steps hold back a second
// press, and a direct call to play() passes them by.
void Attacks::begin(const AttackMove& move) { startSequence(run(move)); }

// The coroutine keeps this reference across its waits, so the move must outlive the sequence.
// Those from findAttackMove do, as they sit in a static table.
Sequence Attacks::run(const AttackMove& move) {
  // The copies a move removes together (Power1's three bursts).
  struct Kept {
    // A reference and not a pointer, since the copy may be gone by the time a later step looks for
    // it.
    ObjectRef copy;
    const TemplateRef* effect = nullptr;
  };
  std::array<Kept, 4> kept{};
  size_t keptCount = 0;
  for (const AttackStep& s : move.steps) {
    switch (s.kind) {
      // The only point where the sequence suspends; the steps between two waits run together in
      // one go.
      case AttackStepKind::Wait: co_await wait(s.seconds); break;
      case AttackStepKind::Hide: base::setShown(this->*s.object, false); break;
      case AttackStepKind::Show: base::setShown(this->*s.object, true); break;
      case AttackStepKind::Disable: setInteractable(this->*s.object, false); break;
      case AttackStepKind::Enable: setInteractable(this->*s.object, true); break;
      case AttackStepKind::AnimState:
        if (auto* a = (this->*s.animator).get()) a->Play(s.state);
        break;
      case AttackStepKind::ButtonState:
        if (auto* a = base::animatorOf(this->*s.object).get()) a->Play(s.state);
        break;
      case AttackStepKind::Sound:
        if (auto* a = (this->*s.sound).get()) a->Play();
        break;
      case AttackStepKind::Spawn: {
        const TemplateRef& effect = this->*s.effect;
        Object* copy = spawnEffect(effect, this->*s.marker, s.heroRotation);
        if (!copy) break;
        // A positive time schedules the release at once; zero holds the copy for RemoveKept. There
        // are four slots, so a move may keep at most four copies between two RemoveKept steps.
        if (s.seconds > 0) pool_.releaseAfter(engine(), effect, *copy, s.seconds);
        else if (keptCount < kept.size()) kept[keptCount++] = {copy->ref(), &effect};
        break;
      }
      // The time counts from this step, not from each spawn. Power1 spawns at 0.5, 1.0 and 1.5 s
      // and removes with 3 s, so all three go at 4.5 s, having lasted 4, 3.5 and 3 s.
      case AttackStepKind::RemoveKept:
        for (size_t i = 0; i < keptCount; ++i)
          if (Object* copy = kept[i].copy.get()) pool_.releaseAfter(engine(), *kept[i].effect, *copy, s.seconds);
        keptCount = 0;
        break;
      case AttackStepKind::PlaneOn: setPlane(true); break;
      case AttackStepKind::PlaneOff: setPlane(false); break;
    }
  }
}

Object* Attacks::spawnEffect(const TemplateRef& effect, ObjectRef marker, bool heroRotation) {
  Object* at = marker.get();
  // A marker not found yet: nothing here; the lookup goes on and the move runs on.
  if (!at) return nullptr;
  Object* hero = Player.get();
  // Without the flag or without a hero, the copy gets the identity rotation.
  const Quat rotation = heroRotation && hero ? hero->rotation() : Quat(1, 0, 0, 0);
  Object* copy = pool_.take(engine(), effect, at->position(), rotation);
  if (copy) armVolumes(*copy, hero);
  return copy;
}

void Attacks::setPlane(bool on) {
  Object* plane = E_plane.get();
  if (!plane) return;
  // Each switch-on arms the volumes again, so they hit for the current Player.
  plane->setActive(on);
  if (on) armVolumes(*plane, Player.get());
}

// The strings here and below must match the move table exactly, case included: "Power1" but
// "power2".
void Attacks::Power1() { play("Power1"); }
void Attacks::power2() { play("power2"); }
void Attacks::power3() { play("power3"); }
void Attacks::power4() { play("power4"); }
void Attacks::Robot_shoot() { play("Robot_shoot"); }
void Attacks::Ball_shoot() { play("Ball_shoot"); }
void Attacks::specialattack() { play("specialattack"); }
void Attacks::Car_Rocket() { play("Car_Rocket"); }
void Attacks::Drone_Rocket() { play("Drone_Rocket"); }
void Attacks::Deer_Rocket() { play("Deer_Rocket"); }
void Attacks::specialattack2() { play("specialattack2"); }
void Attacks::ball_attack() { play("ball_attack"); }
void Attacks::SuperHero_Power_1() { play("SuperHero_Power_1"); }

}  // namespace bolt::combat
