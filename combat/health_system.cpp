#include "combat/health_system.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

namespace {

constexpr int kAttackColliderWear = 5;
constexpr float kRemovalDelay = 0.8f;

// Counts one target as dying for as long as it lives: its destructor also runs when the wait
// is cut short (the target switched off, the scene gone).
class DyingTarget {
 public:
  explicit DyingTarget(int& count) : count_(count) {
    ++count_;
    Health_System::Deathcheck = true;
  }
  DyingTarget(const DyingTarget&) = delete;
  DyingTarget& operator=(const DyingTarget&) = delete;
  ~DyingTarget() {
    --count_;
    Health_System::Deathcheck = count_ > 0;
  }

 private:
  int& count_;
};

}  // namespace

void Health_System::start() {
  Deathcheck = dyingTargets_ > 0;
  Currenthealth = healthInitial;
}

void Health_System::onTriggerEnter(Component& other) {
  if (other.object().tag() == "E_Plane") Currenthealth -= kAttackColliderWear;
}

void Health_System::fixedUpdate() {
  if (Currenthealth > 0 || dying_) return;
  dying_ = true;
  startSequence(removeSoon());
}

Sequence Health_System::removeSoon() {
  DyingTarget dying(dyingTargets_);
  co_await wait(kRemovalDelay);
  object().destroy();
}

void Health_System::onDisable() { dying_ = false; }

void Health_System::reflect() {
  Registry::get()
      .type<Health_System>("Health_System")
      .field("healthInitial", &Health_System::healthInitial)
      .field("Currenthealth", &Health_System::Currenthealth)
      .staticField("Deathcheck", &Health_System::Deathcheck, Lifetime::Level)
      .op("ResetHealth", &Health_System::ResetHealth);
}

}  // namespace bolt::combat
