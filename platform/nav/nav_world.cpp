/*
 * Keeps one crowd walking the mesh of the surface added last. Surfaces and agents are held as raw
 * pointers, so each must be removed before it dies. A change of the last surface ends in
 * switchMesh, which drops the old crowd and lets the listed agents join a new one. A frame first
 * settles a postponed switch, then runs the agents' step before the crowd update, the update
 * itself and their step after it.
 */
#include "platform/nav/nav_world.h"

#include <algorithm>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"

namespace bolt::nav {

namespace {

constexpr int kMinCrowdCapacity = 64;

}  // namespace

NavWorld& NavWorld::install(Engine& engine) {
  if (NavWorld* existing = engine.service<NavWorld>()) return *existing;
  NavWorld& w = engine.setService(std::make_shared<NavWorld>(engine));
  engine.addSystem(&w);
  return w;
}

NavWorld::NavWorld(Engine& engine) : engine_(engine) {}

NavWorld::~NavWorld() {
  // The engine removes objects before its services, so these are normally empty by now.
  for (NavAgent* a : agents_) {
    a->world_ = nullptr;
    a->leaveCrowd();
  }
  for (NavSurface* s : surfaces_) s->world_ = nullptr;
}

void NavWorld::addSurface(NavSurface& s) {
  // Erasing first keeps a surface listed once and moves it to the end when it is added again.
  std::erase(surfaces_, &s);
  surfaces_.push_back(&s);
  switchMesh();
}

void NavWorld::removeSurface(NavSurface& s, bool now) {
  const bool wasCurrent = !surfaces_.empty() && surfaces_.back() == &s;
  std::erase(surfaces_, &s);
  if (!wasCurrent) return;
  if (now) {
    switchMesh();
    return;
  }
  // Going away inside a teardown: the agents that are left rejoin at the next frame.
  dropCrowd();
  pendingSwitch_ = true;
}

void NavWorld::surfaceRebuilt(NavSurface& s) {
  if (!surfaces_.empty() && surfaces_.back() == &s) switchMesh();
}

void NavWorld::dropCrowd() {
  for (NavAgent* a : agents_) a->leaveCrowd();
  crowd_.reset();
  mesh_.reset();
}

void NavWorld::switchMesh() {
  pendingSwitch_ = false;
  std::shared_ptr<NavMesh> next = surfaces_.empty() ? nullptr : surfaces_.back()->mesh();
  // Compares mesh objects, not surfaces: the running crowd survives when the mesh stays the same.
  if (next == mesh_) return;
  dropCrowd();
  mesh_ = std::move(next);
  // Twice the agents leaves room to grow: 10 agents get 64 places, 40 get 80.
  if (mesh_) rebuildCrowd(std::max(kMinCrowdCapacity, static_cast<int>(agents_.size()) * 2));
}

void NavWorld::rebuildCrowd(int capacity) {
  float maxRadius = mesh_->settings().agentRadius;
  for (const NavAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
  for (NavAgent* a : agents_) a->leaveCrowd();
  crowd_ = std::make_unique<NavCrowd>(mesh_, capacity, maxRadius);
  for (NavAgent* a : agents_) a->join(*crowd_);
}

void NavWorld::addAgent(NavAgent& a) {
  agents_.push_back(&a);
  if (!crowd_) return;
  // The new agent is already listed, so the rebuild joins it too; joining again here would add it
  // twice.
  if (crowd_->size() >= crowd_->capacity()) rebuildCrowd(crowd_->capacity() * 2);
  else a.join(*crowd_);
}

void NavWorld::removeAgent(NavAgent& a) {
  if (crowd_ && a.crowdIndex_ >= 0) crowd_->remove(a.crowdIndex_);
  a.leaveCrowd();
  std::erase(agents_, &a);
}

void NavWorld::debugLines(std::vector<NavLine>& out) {
  if (!debugDraw || !mesh_) return;
  if (linesOf_ != mesh_) {
    lines_ = mesh_->debugLines();
    linesOf_ = mesh_;
  }
  out.insert(out.end(), lines_.begin(), lines_.end());
}

void NavWorld::frameUpdate(Engine&, float dt) {
  if (pendingSwitch_) switchMesh();
  if (!crowd_) {
    for (NavAgent* a : agents_)
      if (a->wantsPath()) a->warnOnce(NavAgent::kNoMesh, "has no navmesh to walk on; it stands still");
    return;
  }
  for (NavAgent* a : agents_) a->beforeCrowdUpdate(*crowd_);
  // At zero time the agents' first step still runs, but the crowd does not advance.
  if (dt <= 0) return;
  crowd_->update(dt);
  for (NavAgent* a : agents_) a->afterCrowdUpdate(*crowd_, dt);
}

}  // namespace bolt::nav
