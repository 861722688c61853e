#include "flow/keep_alive.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bolt::flow {

namespace {

/// Removes `self`'s object when another object carries its tag. An untagged object is left
/// alone: every untagged object would count as its duplicate.
void removeIfDuplicate(Component& self) {
  Object& o = self.object();
  if (o.tag().empty()) {
    self.engine().log().print("{}: {} has no tag to find its duplicates by", o.path(), self.type().name);
    return;
  }
  if (self.engine().findAllWithTag(o.tag()).size() > 1) self.engine().destroy(&o);
}

void keepAlive(Component& self) {
  // A removed duplicate must not be carried into the next scene.
  if (!self.object().pendingRemoval()) self.engine().keepAlive(&self.object());
}

}  // namespace

void DontDestroOnload::created() { removeIfDuplicate(*this); }
void DontDestroySound::start() { keepAlive(*this); }
void Dontdestroyonload_sound::created() { removeIfDuplicate(*this); }
void Dontdestroyonload_sound::start() { keepAlive(*this); }

void DontDestroOnload::reflect() { Registry::get().type<DontDestroOnload>("DontDestroOnload"); }
void DontDestroySound::reflect() { Registry::get().type<DontDestroySound>("DontDestroySound"); }
void DontDestroyonload::reflect() { Registry::get().type<DontDestroyonload>("DontDestroyonload").base<DontDestroySound>(); }
void Dontdestroyonload_sound::reflect() { Registry::get().type<Dontdestroyonload_sound>("Dontdestroyonload_sound"); }
void DontDestroyOnLoad::reflect() {
  Registry::get().type<DontDestroyOnLoad>("DontDestroyOnLoad").base<Dontdestroyonload_sound>();
}

}  // namespace bolt::flow
