#include "world/bomb_colider.h"

#include "base/entries.h"
#include "base/level_counters.h"
#include "base/progress_keys.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"

namespace bolt::world {

namespace {

// Runs on the scene: the bomb deactivates itself halfway through and must not end it.
Sequence defuse(ObjectRef bomb, ObjectRef timeCanvas) {
  co_await wait(2.0f);
  base::LevelCounters::NOK += 1;
  if (Object* b = bomb.get()) b->setActive(false);
  co_await wait(1.0f);
  if (Object* c = timeCanvas.get()) c->destroy();
}

}  // namespace

void BombColider::start() {
  Object* p = base::heroEntry(*this, Players, "BombColider.Players").get();
  if (!p) return;
  player = p->ref();
  if (auto* a = p->getInChildren<anim::Animator>(true)) Player_Anim = a;
}

void BombColider::onTriggerEnter(Component& other) {
  if (other.object().tag() != "Player" || defused_) return;
  // A second touch before the bomb goes (the hero steps out and back in) would count it twice.
  defused_ = true;
  base::BonmusLevelTimerShared::Time_Check = true;
  if (anim::Animator* a = Player_Anim.get()) a->Play("PickUp_RH 0");
  if (!Smoke_Particel.empty()) {
    const Vec3 at = object().position();
    if (Object* smoke = data::spawn(engine(), Smoke_Particel, {at.x, 1.0f, at.z}, Quat(1, 0, 0, 0)))
      engine().destroyAfter(smoke, 1.0f);
  }
  object().scene().startSequence(defuse(object().ref(), Time_Canves));
}

void BombColider::reflect() {
  Registry::get()
      .type<BombColider>("BombColider")
      .field("Smoke_Particel", &BombColider::Smoke_Particel)
      .field("Players", &BombColider::Players)
      .field("player", &BombColider::player)
      .field("Player_Anim", &BombColider::Player_Anim)
      .field("Time_Canves", &BombColider::Time_Canves);
}

}  // namespace bolt::world
