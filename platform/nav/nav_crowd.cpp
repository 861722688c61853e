#include "platform/nav/nav_crowd.h"

#include <recastnavigation/DetourCrowd.h>

#include <algorithm>
#include <cassert>

namespace bolt::nav {

namespace {

// No separation: it keeps pushing agents that stand near others, so they would never settle on
// their destinations; avoidance and DetourCrowd's overlap resolution keep them apart.
constexpr unsigned char kUpdateFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

int bandOf(int priority) { return std::clamp(priority, 0, 99) * NavCrowd::kPriorityBands / 100; }

}  // namespace

float NavCrowd::avoidanceScale(int band) {
  // Band 0 (priorities 0-12) cares a quarter as much as DetourCrowd's default, band 7 twice as much.
  return 0.25f + 1.75f * static_cast<float>(band) / static_cast<float>(kPriorityBands - 1);
}

dtCrowdAgentParams NavCrowd::toDetour(const NavAgentParams& p) {
  dtCrowdAgentParams d{};
  d.radius = std::max(p.radius, 0.01f);
  d.height = std::max(p.height, 0.01f);
  d.maxSpeed = std::max(p.speed, 0.0f);
  d.maxAcceleration = std::max(p.acceleration, 0.0f);
  // Neighbours within 8 to 16 radii (DetourCrowd's sample uses 12): the less important an
  // agent, the earlier it sees others coming; path shortcuts within 30 radii.
  const int band = bandOf(p.avoidancePriority);
  d.collisionQueryRange = d.radius * (8.0f + 8.0f * static_cast<float>(band) / (kPriorityBands - 1));
  d.pathOptimizationRange = d.radius * 30.0f;
  d.obstacleAvoidanceType = static_cast<unsigned char>(band);
  d.updateFlags = kUpdateFlags;
  d.queryFilterType = 0;
  return d;
}

NavCrowd::NavCrowd(std::shared_ptr<NavMesh> mesh, int capacity, float maxAgentRadius)
    : mesh_(std::move(mesh)), crowd_(dtAllocCrowd()), capacity_(capacity) {
  assert(mesh_ && crowd_ && capacity > 0);
  [[maybe_unused]] const bool ok = crowd_->init(capacity, maxAgentRadius, &mesh_->detour());
  assert(ok);
  for (int band = 0; band < kPriorityBands; ++band) {
    dtObstacleAvoidanceParams a = *crowd_->getObstacleAvoidanceParams(0);
    // The "good" adaptive sampling of DetourCrowd's sample: 7 directions, 2 rings, 3 refinements.
    a.adaptiveDivs = 7;
    a.adaptiveRings = 2;
    a.adaptiveDepth = 3;
    a.weightToi *= avoidanceScale(band);
    a.horizTime *= avoidanceScale(band);
    crowd_->setObstacleAvoidanceParams(band, &a);
  }
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::add(Vec3 position, const NavAgentParams& params) {
  const dtCrowdAgentParams d = toDetour(params);
  const int index = crowd_->addAgent(&position.x, &d);
  if (index >= 0) ++size_;
  return index;
}

void NavCrowd::remove(int index) {
  if (index < 0 || !crowd_->getAgent(index) || !crowd_->getAgent(index)->active) return;
  crowd_->removeAgent(index);
  --size_;
}

void NavCrowd::setParams(int index, const NavAgentParams& params) {
  const dtCrowdAgentParams d = toDetour(params);
  crowd_->updateAgentParameters(index, &d);
}

bool NavCrowd::requestMove(int index, const NavPoint& target) {
  return crowd_->requestMoveTarget(index, target.polygon, &target.position.x);
}

void NavCrowd::resetMove(int index) { crowd_->resetMoveTarget(index); }

void NavCrowd::halt(int index) {
  dtCrowdAgent* a = crowd_->getEditableAgent(index);
  if (!a) return;
  for (float* v : {a->vel, a->nvel, a->dvel}) v[0] = v[1] = v[2] = 0;
}

void NavCrowd::update(float dt) { crowd_->update(dt, nullptr); }

const dtCrowdAgent& NavCrowd::agent(int index) const { return *crowd_->getAgent(index); }

}  // namespace bolt::nav
