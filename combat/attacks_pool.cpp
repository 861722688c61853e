/*
 * Reuses copies of effect templates, one list of idle copies per template path. take finds or
 * loads the template's entry in kinds_, then wakes an idle copy or instantiates a new one.
 * releaseAfter files the copy in busy_ with a due time, and releaseDue moves it to the idle list
 * once that time has come. Busy entries name their kind by index, so kinds_ must never be
 * reordered or shrunk.
 */
#include "combat/attacks_pool.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/data/scene_files.h"

namespace bolt::combat {

// Returns a pointer into kinds_, good only until a new kind is added; index stays good after that.
EffectPool::Kind* EffectPool::kindOf(Engine& engine, const TemplateRef& effect, size_t& index) {
  for (size_t i = 0; i < kinds_.size(); ++i) {
    if (kinds_[i].path != effect.path) continue;
    // A prototype goes with the engine's asset scene; a new engine (a test) loads it again.
    if (!kinds_[i].prototype.get()) break;
    index = i;
    return &kinds_[i];
  }
  auto* library = engine.service<data::SceneLibrary>();
  if (!library) return nullptr;
  auto proto = library->prototype(engine, effect.path);
  if (!proto) {
    engine.log().print("Attacks: cannot spawn {}: {}", effect.path, proto.error());
    return nullptr;
  }
  for (size_t i = 0; i < kinds_.size(); ++i) {
    if (kinds_[i].path != effect.path) continue;
    // Replaced in place, since busy entries may still hold this index. The old idle refs go with
    // the old prototype.
    kinds_[i] = Kind{effect.path, (*proto)->ref(), {}};
    index = i;
    return &kinds_[i];
  }
  kinds_.push_back(Kind{effect.path, (*proto)->ref(), {}});
  index = kinds_.size() - 1;
  return &kinds_.back();
}

Object* EffectPool::take(Engine& engine, const TemplateRef& effect, Vec3 position, Quat rotation) {
  if (effect.empty()) return nullptr;
  size_t index = 0;
  Kind* kind = kindOf(engine, effect, index);
  if (!kind) return nullptr;
  while (!kind->idle.empty()) {
    Object* copy = kind->idle.back().get();
    kind->idle.pop_back();
    // Copies that died while idle are dropped here, one by one, until a living one turns up.
    if (!copy || copy->pendingRemoval()) continue;
    copy->setPositionAndRotation(position, rotation);
    copy->setActive(true);
    return copy;
  }
  Object* proto = kind->prototype.get();
  return proto ? engine.instantiate(*proto, position, rotation) : nullptr;
}

// With a time of 10 and 2.5 seconds the copy is due at 12.5: releaseDue(12.4) leaves it busy,
// releaseDue(12.5) makes it idle.
void EffectPool::releaseAfter(Engine& engine, const TemplateRef& effect, Object& copy, float seconds) {
  for (size_t i = 0; i < kinds_.size(); ++i) {
    if (kinds_[i].path == effect.path && kinds_[i].prototype.get()) {
      busy_.push_back(Busy{copy.ref(), i, engine.time().time + seconds});
      return;
    }
  }
  engine.destroyAfter(&copy, seconds);
}

void EffectPool::releaseDue(double now) {
  auto due = [now](const Busy& b) { return b.due <= now; };
  // By index: a hook of a copy going off may take or give back another one meanwhile.
  const size_t count = busy_.size();
  for (size_t i = 0; i < count; ++i) {
    // Taken by value, because setActive below may lead to a push into busy_ that moves its
    // storage.
    const Busy b = busy_[i];
    if (!due(b)) continue;
    Object* copy = b.copy.get();
    if (!copy || copy->pendingRemoval()) continue;
    copy->setActive(false);
    kinds_[b.kind].idle.push_back(b.copy);
  }
  busy_.erase(std::remove_if(busy_.begin(), busy_.end(), due), busy_.end());
}

size_t EffectPool::idleCount() const {
  size_t n = 0;
  for (const Kind& k : kinds_) n += k.idle.size();
  return n;
}

}  // namespace bolt::combat
