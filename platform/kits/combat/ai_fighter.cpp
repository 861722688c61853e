#include "platform/kits/combat/ai_fighter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/nav/nav_agent.h"

namespace bolt::kits::combat {

namespace {
// A hit shows at least this long, also on a model whose hit clip is shorter (or missing).
constexpr double kHitShowTime = 0.3;
}  // namespace

void AiFighter::start() {
  agent_ = object().get<nav::NavAgent>();
  // Spread path requests of a crowd over the interval instead of having every fighter that
  // started in the same frame ask in the same frame; the serial keeps runs reproducible.
  const double slot = static_cast<double>(object().serial() % 16) / 16.0;
  nextRepath_ = engine().time().time + slot * repathInterval;
  if (Object* v = attackVolume.get()) v->setActive(false);
  if (Combatant* s = sheet()) lastHealth_ = s->currentHealth();
}

void AiFighter::update() {
  if (reactToSheet()) return;
  if (halted()) {
    standStill();
    return;
  }
  think();
  showLocomotion();
}

Combatant* SheetRef::bind(Object* o) {
  owner_ = o ? o->ref() : ObjectRef{};
  handle_ = {};
  sheet_ = nullptr;
  if (!o) return nullptr;
  for (const auto& c : o->components())
    if (auto* found = dynamic_cast<Combatant*>(c.get())) {
      sheet_ = found;
      handle_ = c->handle();
      break;
    }
  return sheet_;
}

bool defeated(const Combatant* sheet) { return sheet && (sheet->isDead() || sheet->currentHealth() <= 0); }

Combatant* AiFighter::sheet() {
  if (Combatant* s = sheet_.get()) return s;
  // Not bound yet, or the sheet was removed and another may have come.
  return sheet_.bind(&object());
}

nav::NavAgent* AiFighter::agent() {
  if (!agent_) agent_ = object().get<nav::NavAgent>();
  return agent_.get();
}

anim::Animator* AiFighter::animator() {
  if (animator_) return animator_.get();
  // A fighter without a model would otherwise search its children every frame.
  if (animatorLooked_) return nullptr;
  animatorLooked_ = true;
  Object* m = model.get();
  animator_ = m ? m->getInChildren<anim::Animator>() : object().getInChildren<anim::Animator>();
  return animator_.get();
}

bool AiFighter::halted() {
  if (GlobalConditions::freezeAll) return true;
  const Combatant* s = sheet();
  return s && (s->isFrozen() || defeated(s));
}

float AiFighter::dt() const { return engine().time().scaledDeltaTime; }

float AiFighter::flatDistance2(Vec3 point) const {
  const Vec3 d = point - object().position();
  return d.x * d.x + d.z * d.z;
}

void AiFighter::moveTo(Vec3 goal) {
  nav::NavAgent* a = agent();
  if (!a) return;
  if (stopped_) {
    a->resume();
    stopped_ = false;
  }
  const double now = engine().time().time;
  const Vec3 d = goal - lastGoal_;
  const bool moved = !hasGoal_ || glm::dot(d, d) > repathTolerance * repathTolerance;
  if (moved && now >= nextRepath_) {
    a->setDestination(goal);
    lastGoal_ = goal;
    hasGoal_ = true;
    nextRepath_ = now + repathInterval;
  }
  setMoving(Moving::Running);
}

void AiFighter::standStill() {
  if (nav::NavAgent* a = agent(); a && !stopped_) {
    a->stop();
    stopped_ = true;
  }
  setMoving(Moving::Still);
}

void AiFighter::engage(Vec3 point) {
  const float d2 = flatDistance2(point);
  const float leave = attackRange + rangeSlack;
  inReach_ = inReach_ ? d2 <= leave * leave : d2 <= attackRange * attackRange;
  if (!inReach_) {
    moveTo(point);
    return;
  }
  standStill();
  if (face(point)) Attack();
}

bool AiFighter::face(Vec3 point) {
  Vec3 to = point - object().position();
  to.y = 0;
  const float len2 = glm::dot(to, to);
  if (len2 < 1e-6f) return true;
  to /= std::sqrt(len2);
  Vec3 fwd = object().forward();
  fwd.y = 0;
  const float fwdLen2 = glm::dot(fwd, fwd);
  if (fwdLen2 > 1e-6f) fwd /= std::sqrt(fwdLen2);
  const float current = std::atan2(fwd.x, fwd.z);
  const float wanted = std::atan2(to.x, to.z);
  float delta = wanted - current;
  constexpr float kPi = 3.14159265358979f;
  while (delta > kPi) delta -= 2 * kPi;
  while (delta < -kPi) delta += 2 * kPi;
  const float step = glm::radians(turnSpeed) * dt();
  const float turn = std::clamp(delta, -step, step);
  if (turn != 0) object().setRotation(glm::angleAxis(current + turn, Vec3(0, 1, 0)));
  return std::abs(delta - turn) <= glm::radians(attackAngle);
}

bool AiFighter::Attack() {
  const double now = engine().time().time;
  if (now < nextAttack_ || halted()) return false;
  nextAttack_ = now + attackCooldown;
  actingUntil_ = now + std::max(attackDelay + attackActive, 0.0f);
  ++attacks_;
  play(attackState);
  startSequence(swing());
  // The swing shows to its end before walking or standing takes over again.
  if (anim::Animator* a = animator(); a && a->speed > 0) actingUntil_ = std::max(actingUntil_, now + a->clipLength() / a->speed);
  locomotionShown_ = false;
  return true;
}

Sequence AiFighter::swing() {
  co_await wait(attackDelay);
  // A fighter frozen or felled during the wind-up does not land the blow.
  if (halted()) co_return;
  Object* v = attackVolume.get();
  if (!v) co_return;
  if (auto* volume = v->get<HitVolume>()) volume->armFrom(&object());
  v->setActive(true);
  co_await wait(attackActive);
  if (Object* still = attackVolume.get()) still->setActive(false);
}

bool AiFighter::acting() const { return engine().time().time < actingUntil_; }

bool AiFighter::reactToSheet() {
  Combatant* s = sheet();
  if (!s) return false;
  const int health = s->currentHealth();
  if (defeated(s)) {
    if (!showedDeath_) {
      showedDeath_ = true;
      standStill();
      if (Object* v = attackVolume.get()) v->setActive(false);
      play(deathState);
    }
    return true;
  }
  if (lastHealth_ >= 0 && health < lastHealth_ && !acting()) {
    play(hitState);
    actingUntil_ = engine().time().time + kHitShowTime;
    if (anim::Animator* a = animator(); a && a->speed > 0)
      actingUntil_ = std::max(actingUntil_, engine().time().time + a->clipLength() / a->speed);
    locomotionShown_ = false;
  }
  lastHealth_ = health;
  return false;
}

void AiFighter::setMoving(Moving m) {
  if (m == moving_) return;
  moving_ = m;
  locomotionShown_ = false;
  anim::Animator* a = animator();
  if (!a) return;
  const bool running = m == Moving::Running;
  if (!movingBool.empty()) a->SetBool(movingBool, running);
  if (!runningBool.empty()) a->SetBool(runningBool, running);
}

void AiFighter::showLocomotion() {
  if (locomotionShown_ || acting()) return;
  locomotionShown_ = true;
  play(moving_ == Moving::Running ? runState : idleState);
}

void AiFighter::play(const std::string& state) {
  if (state.empty()) return;
  if (anim::Animator* a = animator()) a->Play(state);
}

void AiFighter::reflectBase() {
  Registry::get()
      .type<AiFighter>("AiFighter")
      .field("attackVolume", &AiFighter::attackVolume)
      .field("attackRange", &AiFighter::attackRange)
      .field("attackCooldown", &AiFighter::attackCooldown)
      .field("attackDelay", &AiFighter::attackDelay)
      .field("attackActive", &AiFighter::attackActive)
      .field("rangeSlack", &AiFighter::rangeSlack)
      .field("attackAngle", &AiFighter::attackAngle)
      .field("turnSpeed", &AiFighter::turnSpeed)
      .field("repathInterval", &AiFighter::repathInterval)
      .field("repathTolerance", &AiFighter::repathTolerance)
      .field("model", &AiFighter::model)
      .field("idleState", &AiFighter::idleState)
      .field("runState", &AiFighter::runState)
      .field("attackState", &AiFighter::attackState)
      .field("hitState", &AiFighter::hitState)
      .field("deathState", &AiFighter::deathState)
      .field("movingBool", &AiFighter::movingBool)
      .field("runningBool", &AiFighter::runningBool)
      .op("Attack", &AiFighter::Attack);
}

}  // namespace bolt::kits::combat
