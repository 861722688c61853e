/*
 * Moves a camera along a path to keep up with the hero, and after a fixed wait switches a set of
 * objects over from the intro to play. `start` picks the level's path and snaps the camera to the
 * point nearest the hero; `lateUpdate` then eases towards that point as the hero moves.
 * `lastPercent`, the fraction along the path, carries the progress between frames. Without a path,
 * a camera or a hero the camera stays still, but the switch still happens.
 */
#include "presentation/intro_path_camera.h"

#include <cmath>

#include "base/entries.h"
#include "base/scene_refs.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::presentation {

using kits::camerapath::CameraPath;

namespace {
constexpr float kHandOverSeconds = 30;
constexpr int kStartRefinements = 5;
// The share of the remaining gap closed per `lateUpdate`: a gap of 1 becomes 0.6, then 0.36.
constexpr float kEase = 0.4f;
}  // namespace

void IntroPathCamera::start() {
  // Started ahead of the early return below, so a level without a path is handed over too.
  startSequence(handOver());
  player = base::heroEntry(*this, PLayers, "PLayers");
  // Stored level 1 uses entry 0; a missing entry leaves an empty reference, which the check below
  // catches.
  path = base::entry(*this, Paths, base::storedLevel() - 1, "Paths").value_or(CompRef<CameraPath>{});
  const CameraPath* p = path.get();
  Object* c = camera();
  const Object* hero = player.get();
  if (!p || !c || !hero) return;  // a level without a path has no intro camera
  lastPercent = p->nearestFraction(hero->position(), ignoreNormalise, kStartRefinements);
  c->setPosition(p->positionAt(lastPercent, ignoreNormalise));
  orient(*p, *c, *hero);
}

void IntroPathCamera::lateUpdate() {
  const CameraPath* p = path.get();
  Object* c = camera();
  const Object* hero = player.get();
  if (!p || !c || !hero) return;
  const float nearest = p->nearestFraction(hero->position(), ignoreNormalise, accuracy);
  // On a loop the nearest point jumps by almost a whole lap at the seam: meet it the short way.
  // An open path has no seam, and the same step there would throw the camera to the far end.
  if (p->loop) {
    // From 0.95 to a nearest of 0.05, `lastPercent` becomes -0.05, eases to -0.01 and is wrapped
    // below to 0.99, instead of running back through the whole lap.
    if (nearest - lastPercent > 0.5f) lastPercent += 1;
    else if (nearest - lastPercent < -0.5f) lastPercent -= 1;
  }
  lastPercent += (nearest - lastPercent) * kEase;
  if (p->loop) lastPercent -= std::floor(lastPercent);
  const Vec3 want = p->positionAt(lastPercent, ignoreNormalise) - p->directionAt(lastPercent, !ignoreNormalise) * pathLag;
  // A second easing on top of the one along the path, so the camera also trails the point it aims
  // for, itself `pathLag` behind.
  c->setPosition(c->position() + (want - c->position()) * kEase);
  orient(*p, *c, *hero);
}

// Call it after moving the camera, since both modes aim from its current position. Mode 1 faces
// the hero, mode 2 along the path; other values leave the rotation alone.
void IntroPathCamera::orient(const CameraPath& p, Object& c, const Object& hero) {
  if (orientationMode == 1) c.lookAt(hero.position());
  else if (orientationMode == 2) c.lookAt(c.position() + p.directionAt(lastPercent, !ignoreNormalise));
}

Object* IntroPathCamera::camera() { return cam.get() ? cam.get() : &object(); }

Sequence IntroPathCamera::handOver() {
  co_await wait(kHandOverSeconds);
  base::setShown(RPG_Camera, true);
  base::setShown(Level1_cutScreen, false);
  base::setShown(Camera_CutScreen, false);
  base::setShown(TouchControls, true);
}

void IntroPathCamera::reflect() {
  Registry::get()
      .type<IntroPathCamera>("IntroPathCamera")
      .field("orientationMode", &IntroPathCamera::orientationMode)
      .field("PLayers", &IntroPathCamera::PLayers)
      .field("player", &IntroPathCamera::player)
      .field("cam", &IntroPathCamera::cam)
      .field("Paths", &IntroPathCamera::Paths)
      .field("path", &IntroPathCamera::path)
      .field("lastPercent", &IntroPathCamera::lastPercent)
      .field("ignoreNormalise", &IntroPathCamera::ignoreNormalise)
      .field("accuracy", &IntroPathCamera::accuracy)
      .field("pathLag", &IntroPathCamera::pathLag)
      .field("TouchControls", &IntroPathCamera::TouchControls)
      .field("RPG_Camera", &IntroPathCamera::RPG_Camera)
      .field("Level1_cutScreen", &IntroPathCamera::Level1_cutScreen)
      .field("Camera_CutScreen", &IntroPathCamera::Camera_CutScreen);
}

}  // namespace bolt::presentation
