#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace bolt {

Engine& Component::engine() const { return object_->engine(); }

ComponentHandle Component::handle() const { return {object_->ref(), serial_}; }

Component* ComponentHandle::get() const {
  Object* o = object.get();
  return o ? o->componentBySerial(serial) : nullptr;
}

bool Component::isActiveAndEnabled() const { return enabled_ && !removed_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (on == enabled_ || removed_) return;
  Engine& e = engine();
  // Only a created component of an active object has had (or will now get) onEnable; before
  // that, activation of the object runs the hooks, so here only the flag changes.
  const bool live = e.hooksLive(*object_) && object_->activeInHierarchy() && createdCalled_;
  if (!on && live) e.componentDeactivated(*this);
  enabled_ = on;
  if (on && live) e.componentActivated(*this);
}

SequenceHandle Component::startSequence(Sequence s) {
  Engine& e = engine();
  if (!object_->activeInHierarchy() || object_->pendingRemoval()) {
    // As the game expects: an inactive object cannot start sequences.
    e.log().print("cannot start a sequence on inactive object {}", object_->name());
    return {};
  }
  return e.sequences().start(std::move(s), {object_->ref().index, serial_, &object_->scene()});
}

void Component::stopSequence(SequenceHandle h) {
  const Scheduler::Owner* o = engine().sequences().owner(h);
  if (o && o->componentSerial == serial_ && o->objectIndex == object_->ref().index) engine().sequences().stop(h);
}

void Component::stopAllSequences() {
  const uint32_t index = object_->ref().index, serial = serial_;
  engine().sequences().stopWhere(
      [&](const Scheduler::Owner& o) { return o.objectIndex == index && o.componentSerial == serial; });
}

}  // namespace bolt
