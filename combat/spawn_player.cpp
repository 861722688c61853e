/*
 * Settles where the hero stands when a scene starts. An object tagged "Player" decides the path: a
 * hero already present is placed and surplus cameras are removed, otherwise one is spawned and
 * tied to the camera. Both paths write the position to the progress store only once the hero is in
 * its final place.
 */
#include "combat/spawn_player.h"

#include "combat/status.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/data/scene_files.h"
#include "platform/input/input.h"
#include "platform/kits/combat/orbit_camera.h"
#include "platform/store/progress_service.h"
#include "platform/store/progress_store.h"

namespace bolt::combat {

namespace {
// Looks through the active scene before the persistent one, since a camera carried over from an
// earlier scene may be in either. Null when neither has one.
const Object* orbitCameraObject(Engine& engine) {
  for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
    for (const Object* root : scene->roots())
      if (const auto* orbit = root->getInChildren<kits::combat::OrbitCamera>(true)) return &orbit->object();
  return nullptr;
}
}  // namespace

void SpawnPlayerC::start() {
  if (Object* hero = engine().findWithTag("Player")) {
    placeArrivingHero(*hero);
  } else {
    spawnHero();
  }
}

void SpawnPlayerC::placeArrivingHero(Object& hero) {
  const StatusC* sheet = hero.get<StatusC>();
  // Without a sheet, a point name or an object of that name, the hero stays where it is.
  Object* point = sheet && !sheet->spawnPointName.empty() ? engine().find(sheet->spawnPointName) : nullptr;
  // The root is moved, not the tagged object, so that everything under the root travels along.
  if (point && !onLoadGame) hero.root()->setPositionAndRotation(point->position(), point->rotation());
  storePosition(hero);
  // The flag is static and outlives the scene; left set, it would also keep the hero from its
  // point at the next change.
  onLoadGame = false;
  removeOtherMainCameras();
}

// Only the kit's camera (the one that orbits the hero, shown or not yet) survives a scene
// change; stray cameras of the scene just loaded would fight it for the screen.
void SpawnPlayerC::removeOtherMainCameras() {
  const Object* kept = orbitCameraObject(engine());
  // With no orbit camera found, nothing is removed, which would otherwise leave the scene without
  // a main camera.
  if (!kept) return;
  for (Object* cam : engine().findAllWithTag("MainCamera"))
    if (cam != kept) cam->destroy();
}

// If the template does not spawn, the camera keeps its target and no position is stored, but the
// pointer is still locked.
void SpawnPlayerC::spawnHero() {
  Object* hero = data::spawn(engine(), player, object().position(), object().rotation());
  Object* cam = engine().findWithTag("MainCamera");
  mainCam = cam ? cam->ref() : ObjectRef{};
  if (cam && hero)
    if (auto* orbit = cam->get<kits::combat::OrbitCamera>()) orbit->target = hero->ref();
  if (hero) storePosition(*hero);
  if (auto* input = engine().service<input::Input>()) {
    input->setPointerLocked(true);
    input->setPointerVisible(false);
  }
}

void SpawnPlayerC::storePosition(const Object& hero) {
  const Vec3 at = hero.position();
  store::ProgressStore& progress = store::progress();
  progress.setFloat("PlayerX", at.x);
  progress.setFloat("PlayerY", at.y);
  progress.setFloat("PlayerZ", at.z);
}

void SpawnPlayerC::reflect() {
  Registry::get()
      .type<SpawnPlayerC>("SpawnPlayerC")
      .field("player", &SpawnPlayerC::player)
      .field("mainCam", &SpawnPlayerC::mainCam)
      .staticField("onLoadGame", &SpawnPlayerC::onLoadGame, Lifetime::Run);
}

}  // namespace bolt::combat
