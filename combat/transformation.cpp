/*
 * Sets up the hero in play when the scene starts, then keeps its markers and health bar current
 * every frame. The start step picks the hero's model and button group from lists that cover all
 * heroes, and resets the shared vehicle state. The five shooting operations differ only in the
 * template and pair of markers they hand to a common helper. Those markers are filled in by the
 * frame update, so a shot depends on that search having found them.
 */
#include "combat/transformation.h"

#include <string>

#include "base/car_slots.h"
#include "base/entries.h"
#include "base/scene_refs.h"
#include "combat/hero_hud.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/orbit_camera.h"
#include "platform/ui/image.h"

namespace bolt::combat {

namespace {
// Entry n - 1 is marker n, so the order here must follow the numbers: both the tag search and the
// registered field names are built from the position.
ObjectRef Transformation::*const kMarkers[Transformation::kMarkerCount] = {
    &Transformation::Shoot1, &Transformation::Shoot2, &Transformation::Shoot3, &Transformation::Shoot4,
    &Transformation::Shoot5, &Transformation::Shoot6, &Transformation::Shoot7, &Transformation::Shoot8,
    &Transformation::Shoot9, &Transformation::Shoot10};
}  // namespace

// `n` is not checked and must be 1 to kMarkerCount; 0 or 11 would read outside the table.
ObjectRef& Transformation::marker(int n) { return this->*kMarkers[n - 1]; }

void Transformation::start() {
  Robot = base::heroEntry(*this, Robots, "Robots");
  // Needs `Robot` from the step above, since the animator is looked up on the chosen model.
  anim = base::animatorOf(Robot);
  base::setShown(ShootButton, false);
  if (audio::AudioSource* s = Fireee.get()) s->Stop();
  // These two are static and shared beyond this component, so they are put back to 0 here rather
  // than relying on a fresh instance.
  base::TransformationShared::vehicleNumber = 0;
  base::TransformationShared::player_number = 0;
  showOwnButtons();
  if (Object* cam = Camera.get())
    if (auto* orbit = cam->get<kits::combat::OrbitCamera>()) {
      orbit->targetHeight = kCameraHeight;
      orbit->distance = kCameraDistance;
    }
}

// The scene holds every hero's controls; only the hero in play may show its own.
void Transformation::showOwnButtons() {
  // The list is matched by entry, not by position: every group is visited, and the one equal to
  // the hero's own is shown while the rest are hidden.
  const ObjectRef own = base::heroEntry(*this, Robot_btns, "Robot_btns");
  for (ObjectRef group : Robot_btns) base::setShown(group, group == own);
}

void Transformation::update() {
  findMissingMarkers();
  showHeroHealth(engine(), HealthImage, kHealthFullAt);
}

// Markers sit on models that come and go (the hero's bodies, the cars), so a missing one is
// looked for again every frame until it turns up.
void Transformation::findMissingMarkers() {
  // marker() returns a reference, so the search writes what it finds straight into the member: n =
  // 3 looks for the tag "Shoot3" and fills `Shoot3`.
  for (int n = 1; n <= kMarkerCount; ++n) base::findTaggedWhileMissing(engine(), marker(n), "Shoot" + std::to_string(n));
}

void Transformation::shooting() { fireTwinShot(engine(), Particle, Shoot1, Shoot2, Fireee); }
// The four car shots share one template and sound and take successive marker pairs: 3 and 4, 5 and
// 6, 7 and 8, 9 and 10.
void Transformation::Car_shooting() { fireTwinShot(engine(), car_particle, Shoot3, Shoot4, Fireee); }
void Transformation::Car_shooting_blue() { fireTwinShot(engine(), car_particle, Shoot5, Shoot6, Fireee); }
void Transformation::Car_shooting_yellow() { fireTwinShot(engine(), car_particle, Shoot7, Shoot8, Fireee); }
void Transformation::Car_shooting_fth() { fireTwinShot(engine(), car_particle, Shoot9, Shoot10, Fireee); }

void Transformation::reflect() {
  auto type = Registry::get().type<Transformation>("Transformation");
  type.field("Robots", &Transformation::Robots)
      .field("Robot_btns", &Transformation::Robot_btns)
      .field("Robot", &Transformation::Robot)
      .field("anim", &Transformation::anim)
      .field("Camera", &Transformation::Camera)
      .field("HealthImage", &Transformation::HealthImage)
      .field("ShootButton", &Transformation::ShootButton)
      .field("Fireee", &Transformation::Fireee)
      .field("Particle", &Transformation::Particle)
      .field("car_particle", &Transformation::car_particle);
  // Registers "Shoot1" to "Shoot10" from the same table marker() uses, so a field name and a
  // marker number cannot drift apart.
  for (int n = 1; n <= kMarkerCount; ++n) type.field("Shoot" + std::to_string(n), kMarkers[n - 1]);
  type.staticField("vehicleNumber", &base::TransformationShared::vehicleNumber, Lifetime::Level)
      .staticField("player_number", &base::TransformationShared::player_number, Lifetime::Level)
      .op("shooting", &Transformation::shooting)
      .op("Car_shooting", &Transformation::Car_shooting)
      .op("Car_shooting_blue", &Transformation::Car_shooting_blue)
      .op("Car_shooting_yellow", &Transformation::Car_shooting_yellow)
      .op("Car_shooting_fth", &Transformation::Car_shooting_fth);
}

}  // namespace bolt::combat
