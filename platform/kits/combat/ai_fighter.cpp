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
#include "platform/nav/nav_world.h"

namespace bolt::kits::combat {

namespace {
// A hit shows at least this long, also on a model whose hit clip is shorter (or missing).
constexpr double kHitShowTime = 0.3;
// Places around a target are an agent's width apart and this much more.
constexpr float kPlaceGap = 0.2f;
constexpr float kDefaultSpacing = 1.2f;
// Within this of its place a waiting fighter is there.
constexpr float kNearPlace = 0.5f;
// A place with no mesh this near is off the mesh.
constexpr float kOffMesh = 0.5f;
// A fighter whose reach is shorter than the innermost ring stands this far into its reach.
constexpr float kInsideReach = 0.8f;
// How far above or below a place the mesh may be for the place to be walkable.
constexpr float kPlaceDrop = 1.5f;
// A striker keeps striking a little past the edge of its side, so that a target on the edge
// does not make it stop and start every frame.
constexpr float kKeepSide = 1.25f;

// The angle about the vertical from `from` to `to`, as Surround counts them.
float bearing(Vec3 from, Vec3 to) { return std::atan2(to.x - from.x, to.z - from.z); }

// The signed difference of two angles, from -pi to pi.
float angleBetween(float a, float b) {
  constexpr float kPi = 3.14159265358979f;
  return std::remainder(a - b, 2 * kPi);
}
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
  engaged_ = false;
  think();
  if (!engaged_) place_.leave();
  showLocomotion();
}

void AiFighter::onDisable() { place_.leave(); }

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
  const float tolerance2 = repathTolerance * repathTolerance;
  const bool moved = !hasGoal_ || glm::dot(d, d) > tolerance2;
  // An agent that arrived (or was pushed off where it arrived) and stands short of the goal
  // asks again even though the goal itself stayed.
  const bool standing = !a->hasPath && !a->pathPending && flatDistance2(goal) > tolerance2;
  if ((moved || standing) && now >= nextRepath_) {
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

void AiFighter::engage(Object& target) {
  engaged_ = true;
  const Vec3 at = target.position();
  const float from = bearing(at, object().position());
  holdPlace(target, from);
  const float d2 = flatDistance2(at);
  const float leave = attackRange + rangeSlack;
  const bool reach = inReach_ ? d2 <= leave * leave : d2 <= attackRange * attackRange;
  // Striking places are the innermost ring: each strikes from its own side of the target only,
  // so that the strikers stand apart, and keeps clear of the fight on the way round. A free
  // side where it stands becomes its own at once, so a lone fighter strikes from wherever it is.
  if (!straight_ && place_.ring() == 0 && reach && !onItsSide(from, inReach_)) place_.closeIn(from);
  const Vec3 goal = placePoint(at);
  if (straight_) {
    inReach_ = reach;
    atPlace_ = false;
  } else if (place_.ring() == 0) {
    inReach_ = reach && onItsSide(from, inReach_);
    atPlace_ = false;
  } else {
    const float p2 = flatDistance2(goal);
    const float keep = kNearPlace + rangeSlack;
    atPlace_ = atPlace_ ? p2 <= keep * keep : p2 <= kNearPlace * kNearPlace;
    inReach_ = false;
  }
  if (inReach_) {
    standStill();
    if (face(at)) Attack();
    return;
  }
  if (atPlace_) {
    // A place on an outer ring: it waits there, turned toward the fight, for room further in.
    // It turns only once the fight has moved off to its side: every turn moves its object,
    // which sends its agent back into the crowd.
    standStill();
    if (!facing(at)) face(at);
    return;
  }
  moveTo(straight_ ? at : goal);
}

void AiFighter::holdPlace(Object& target, float from) {
  const double now = engine().time().time;
  if (!place_.around(target.ref())) {
    place_.join(surroundOf(target), from);
    nextCloseIn_ = now + repathInterval;
  } else if (now >= nextCloseIn_) {
    place_.closeIn(from);
    nextCloseIn_ = now + repathInterval;
  }
  place_.surround()->follow(target.position());
}

bool AiFighter::onItsSide(float from, bool striking) const {
  const Surround& around = *place_.surround();
  const float off = std::abs(angleBetween(from, around.bearingOf(place_.index())));
  return off <= around.halfStepOf(place_.index()) * (striking ? kKeepSide : 1.0f);
}

Vec3 AiFighter::placePoint(Vec3 at) {
  Vec3 goal = place_.surround()->positionOf(place_.index(), at);
  if (place_.ring() == 0) {
    // A fighter whose reach is shorter than the innermost ring stands further in.
    const float radius = glm::length(goal - at);
    const float reach = attackRange * kInsideReach;
    if (radius > reach) goal = at + (goal - at) * (reach / radius);
  }
  // The mesh is asked again only once the place has moved as far as a new path would need.
  const Vec3 moved = goal - checkedPlace_;
  if (!placeChecked_ || glm::dot(moved, moved) > repathTolerance * repathTolerance) {
    straight_ = !walkable(goal);
    checkedPlace_ = goal;
    placeChecked_ = true;
  }
  return goal;
}

bool AiFighter::walkable(Vec3 point) const {
  const nav::NavWorld* w = engine().service<nav::NavWorld>();
  if (!w || !w->mesh()) return true;  // no mesh: the agent stands wherever it is sent
  const std::optional<nav::NavPoint> p = w->mesh()->nearest(point, Vec3(kOffMesh, kPlaceDrop, kOffMesh));
  if (!p) return false;
  const Vec3 d = p->position - point;
  return d.x * d.x + d.z * d.z <= kOffMesh * kOffMesh;
}

std::shared_ptr<Surround> AiFighter::surroundOf(Object& target) {
  // Looked for among the fighters of this tag, once per new target: the first that holds a
  // place around it shares its surround. Untagged fighters would search the whole scene.
  if (const std::string& tag = object().tag(); !tag.empty())
    for (Object* o : engine().findAllWithTag(tag)) {
      const AiFighter* f = o == &object() ? nullptr : o->get<AiFighter>();
      if (f && f->place_.around(target.ref())) return f->place_.surround();
    }
  const nav::NavAgent* a = agent();
  return std::make_shared<Surround>(target.ref(), a ? 2 * a->radius + kPlaceGap : kDefaultSpacing);
}

float AiFighter::turnToward(Vec3 point, float* current) const {
  Vec3 to = point - object().position();
  to.y = 0;
  const float len2 = glm::dot(to, to);
  Vec3 fwd = object().forward();
  fwd.y = 0;
  const float fwdLen2 = glm::dot(fwd, fwd);
  if (fwdLen2 > 1e-6f) fwd /= std::sqrt(fwdLen2);
  *current = std::atan2(fwd.x, fwd.z);
  if (len2 < 1e-6f) return 0;
  to /= std::sqrt(len2);
  const float wanted = std::atan2(to.x, to.z);
  float delta = wanted - *current;
  constexpr float kPi = 3.14159265358979f;
  while (delta > kPi) delta -= 2 * kPi;
  while (delta < -kPi) delta += 2 * kPi;
  return delta;
}

bool AiFighter::facing(Vec3 point) const {
  float current = 0;
  return std::abs(turnToward(point, &current)) <= glm::radians(attackAngle);
}

bool AiFighter::face(Vec3 point) {
  float current = 0;
  const float delta = turnToward(point, &current);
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
      place_.leave();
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
