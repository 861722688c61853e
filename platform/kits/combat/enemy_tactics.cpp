// How an EnemyAI that has the hero in sight fights it: its tactic and its range.
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/kits/combat/enemy_ai.h"

namespace bolt::kits::combat {

namespace {
// Within this of the spot it walks to, it is there.
constexpr float kThere = 1.0f;
// Once there, it walks again only when the spot moved this much further off, so a hero who
// shifts about does not make it stop and start every frame.
constexpr float kStayThere = 0.8f;
// A holder further than this from its post walks back to it.
constexpr float kOffPost = 1.5f;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

float flatDistance(Vec3 a, Vec3 b) { return glm::length(flat(a - b)); }
}  // namespace

void EnemyAI::fight(Object& hero) {
  if (tactic == "flank") return flank(hero);
  if (tactic == "cover") return takeCover(hero);
  if (tactic == "hold") return hold(hero);
  if (shooter() && !atCloseQuarters(hero)) return keepRange(hero);
  engage(hero);
}

bool EnemyAI::atCloseQuarters(Object& hero) const {
  const float close = closeQuarters > 0 ? closeQuarters : attackRange + 1.0f;
  return flatDistance2(hero.position()) <= close * close;
}

void EnemyAI::keepRange(Object& hero) {
  const Vec3 at = hero.position();
  const float keep = shotDistance + (standing_ ? kStayThere + rangeSlack : 0.0f);
  const bool inRange = flatDistance2(at) <= shotRange * shotRange;
  // Something solid in the way: it walks on until it has a shot.
  const bool blocked = inRange && readyToShoot() && !clearShot(hero);
  if (!aiming_ && (blocked || flatDistance2(at) > keep * keep)) {
    standing_ = false;
    moveTo(at);
  } else {
    standing_ = true;
    standStill();
    face(at);
  }
  if (inRange && !blocked && facing(at)) shoot(hero);
}

void EnemyAI::strikeFromHere(Object& hero) {
  const Vec3 at = hero.position();
  standStill();
  const float reach = attackRange + rangeSlack;
  if (face(at) && flatDistance2(at) <= reach * reach) Attack();
}

void EnemyAI::flank(Object& hero) {
  if (flanking_ == hero.ref()) {
    // At the hero's side: from here it fights as it would have, shooting or striking.
    if (shooter() && !atCloseQuarters(hero)) {
      standing_ = true;
      standStill();
      if (face(hero.position()) && flatDistance2(hero.position()) <= shotRange * shotRange) shoot(hero);
      return;
    }
    engage(hero);
    return;
  }
  Vec3 right = flat(hero.right());
  if (glm::dot(right, right) < 1e-6f) right = Vec3(1, 0, 0);
  right = glm::normalize(right);
  // The side it is already on, so that it never cuts across the hero's front.
  if (flankSide_ == 0) flankSide_ = glm::dot(flat(object().position() - hero.position()), right) >= 0 ? 1.0f : -1.0f;
  const Vec3 spot = hero.position() + right * (flankSide_ * flankOffset);
  if (flatDistance2(spot) <= kThere * kThere) {
    flanking_ = hero.ref();
    return;
  }
  moveTo(spot);
}

void EnemyAI::fightFromHere(Object& hero) {
  const Vec3 at = hero.position();
  if (shooter() && !atCloseQuarters(hero)) {
    standStill();
    if (face(at) && flatDistance2(at) <= shotRange * shotRange) shoot(hero);
    return;
  }
  strikeFromHere(hero);
}

void EnemyAI::hold(Object& hero) {
  if (!aiming_ && flatDistance2(home_) > kOffPost * kOffPost) {
    moveTo(home_);
    return;
  }
  fightFromHere(hero);
}

void EnemyAI::takeCover(Object& hero) {
  Object* point = cover_.get();
  if (point && (!point->activeInHierarchy() || flatDistance(point->position(), hero.position()) < coverLeaveDistance)) {
    // The hero came up to it: off to another one, if there is one.
    Object* next = pickCover(hero, point);
    cover_ = next ? next->ref() : ObjectRef{};
    nextCoverLook_ = engine().time().time + lookInterval;
    point = next;
    standing_ = false;
  } else if (!point && engine().time().time >= nextCoverLook_) {
    nextCoverLook_ = engine().time().time + lookInterval;
    point = pickCover(hero, nullptr);
    cover_ = point ? point->ref() : ObjectRef{};
    standing_ = false;
  }
  if (!point) {
    // No cover to go to: it fights in the open.
    if (shooter() && !atCloseQuarters(hero)) return keepRange(hero);
    return engage(hero);
  }
  const Vec3 spot = coverSpot(*point, hero);
  const float there = kThere + (standing_ ? kStayThere : 0.0f);
  if (!aiming_ && flatDistance2(spot) > there * there) {
    standing_ = false;
    moveTo(spot);
    return;
  }
  standing_ = true;
  fightFromHere(hero);
}

Object* EnemyAI::pickCover(Object& hero, const Object* besides) const {
  Object* best = nullptr;
  float bestDistance = coverReach;
  const auto consider = [&](Object* point) {
    if (!point || point == besides || !point->activeInHierarchy()) return;
    if (flatDistance(point->position(), hero.position()) < coverLeaveDistance) return;
    const float d = std::sqrt(flatDistance2(point->position()));
    if (d <= bestDistance) {
      best = point;
      bestDistance = d;
    }
  };
  if (!coverPoints.empty()) {
    for (const ObjectRef& r : coverPoints) consider(r.get());
  } else if (!coverTag.empty()) {
    for (Object* point : engine().findAllWithTag(coverTag)) consider(point);
  }
  return best;
}

Vec3 EnemyAI::coverSpot(const Object& point, const Object& hero) const {
  Vec3 away = flat(point.position() - hero.position());
  if (glm::dot(away, away) < 1e-6f) return point.position();
  return point.position() + glm::normalize(away) * coverStandOff;
}

}  // namespace bolt::kits::combat
