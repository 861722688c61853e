#include "world/tank_enemy.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/nav/nav_agent.h"

namespace bolt::world {

namespace {
constexpr float kArrived = 1.0f;
}  // namespace

void TankEnemy::start() {
  nav::NavAgent* found = object().get<nav::NavAgent>();
  agent = found;
  pathPoints.clear();
  for (Object* p : engine().findAllWithTag("PathPoint")) pathPoints.push_back(p->ref());
  const int count = static_cast<int>(pathPoints.size());
  selectedPoint = count > 0 ? engine().random().range(0, count) : 0;
  if (!found) return;
  found->avoidancePriority = engine().random().range(1, 100);
  found->speed = speed;
  // The start index is only aimed at here; the first arrival aims at it again and moves on.
  if (count > 0) sendTo(selectedPoint);
}

void TankEnemy::Move() {
  nav::NavAgent* a = agent.get();
  if (dead || !a || a->remainingDistance > kArrived) return;
  if (selectedPoint < static_cast<int>(pathPoints.size())) {
    sendTo(selectedPoint);
    ++selectedPoint;
  } else {
    selectedPoint = 0;
  }
}

void TankEnemy::sendTo(int index) {
  nav::NavAgent* a = agent.get();
  Object* point = pathPoints[static_cast<size_t>(index)].get();
  // A marker removed since the scene started leaves the tank where it is, as a missing one would.
  if (a && point) a->setDestination(point->position());
}

void TankEnemy::Dead() {
  if (dead) return;
  dead = true;
  if (!explosion.empty()) data::spawn(engine(), explosion, object().position(), object().rotation());
  object().destroy();
}

void TankEnemy::reflect() {
  Registry::get()
      .type<TankEnemy>("TankEnemy")
      .base<Enemy>()
      .field("pathPoints", &TankEnemy::pathPoints)
      .field("explosion", &TankEnemy::explosion)
      .field("selectedPoint", &TankEnemy::selectedPoint)
      .field("agent", &TankEnemy::agent)
      .op("Move", &TankEnemy::Move)
      .op("Dead", &TankEnemy::Dead);
}

}  // namespace bolt::world
