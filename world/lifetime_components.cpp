/*
 * Ties an object's removal, survival or facing to the moments the engine calls its components. The
 * timed ones schedule their removal once and then do nothing more. `DestroyThis` works in two
 * stages: `created` weeds out copies by tag, then `start` keeps the survivor across scenes.
 */
#include "world/lifetime_components.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::world {

namespace {
constexpr float kDestroyThisObjectAfter = 12.0f;
}  // namespace

void FaceCamera::lateUpdate() {
  // Copies the camera's rotation instead of aiming at its position, so all billboards stand
  // parallel to the view. With no tagged camera the object keeps its rotation.
  if (Object* camera = engine().findWithTag("MainCamera")) object().setRotation(camera->rotation());
}

// The delay is read here, so changing `time` later does not move the removal.
void DestroyByTime::created() { engine().destroyAfter(&object(), time); }

void DestroyObjectC::start() { engine().destroyAfter(&object(), duration); }

void destroythisobject::start() { startSequence(removeLater()); }

Sequence destroythisobject::removeLater() {
  co_await wait(kDestroyThisObjectAfter);
  object().destroy();
}

void DestroyThis::created() {
  Object& o = object();
  // Every untagged object would count as a copy of an untagged keeper.
  if (o.tag().empty()) {
    engine().log().print("DestroyThis {}: no tag to find its copies by", o.path());
    return;
  }
  // The search finds this object too, so a count of 1 means it is alone and 2 means another
  // already bears the tag.
  if (engine().findAllWithTag(o.tag()).size() > 1) o.destroy();
}

void DestroyThis::start() {
  Object& o = object();
  // A removed copy must not be carried on, and only a whole root object can change scenes.
  if (o.pendingRemoval()) return;
  if (o.parent()) {
    engine().log().print("DestroyThis {}: only a root object can outlive its scene", o.path());
    return;
  }
  engine().keepAlive(&o);
}

void FaceCamera::reflect() { Registry::get().type<FaceCamera>("FaceCamera"); }
void DestroyByTime::reflect() { Registry::get().type<DestroyByTime>("DestroyByTime").field("time", &DestroyByTime::time); }
void DestroyObjectC::reflect() {
  Registry::get().type<DestroyObjectC>("DestroyObjectC").field("duration", &DestroyObjectC::duration);
}
void destroythisobject::reflect() { Registry::get().type<destroythisobject>("destroythisobject"); }
void DestroyThis::reflect() { Registry::get().type<DestroyThis>("DestroyThis"); }

}  // namespace bolt::world
