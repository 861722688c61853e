// 200 agents walking a city level: the engine's frame (NavWorld moving NavAgent components and
// their objects) against a bare dtCrowd with the same agents, settings and errands, stepped in
// the same iterations. Both crowds get the same inputs, so they walk the same paths.
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/core/bench_compare.h"
#include "bench/nav/city_level.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/colliders.h"
#include "platform/physics/register_physics.h"

namespace bolt::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec3 kReach{5.0f, 10.0f, 5.0f};  // as NavAgent snaps destinations
constexpr float kArrived = 0.05f;

/// The city as a level: box colliders under a root with a NavSurface.
Object* cityRoot(Engine& e) {
  Object* root = e.create("City");
  for (const nav::NavBox& b : cityLevel().boxes) {
    Object* o = e.create("Block", root);
    o->setPositionAndRotation(b.center, b.rotation);
    o->add<physics::BoxCollider>()->size = b.halfExtents * 2.0f;
  }
  root->add<nav::NavSurface>();
  return root;
}

/// Street points to send agents to, the same for both sides.
std::vector<nav::NavPoint> errands(const nav::NavMesh& mesh, size_t count) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> across(-kCitySize / 2 + 2, kCitySize / 2 - 2);
  std::vector<nav::NavPoint> out;
  while (out.size() < count)
    if (auto p = mesh.nearest({across(rng), 0, across(rng)}, {1, 0.5f, 1})) out.push_back(*p);
  return out;
}

struct Errand {
  size_t next;
  const nav::NavPoint& advance(const std::vector<nav::NavPoint>& points) { return points[next++ % points.size()]; }
};

void BM_CrowdUpdate200(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  physics::registerPhysicsTypes();
  nav::registerNavTypes();
  Engine engine;
  engine.log().echo = false;
  nav::NavWorld& world = nav::NavWorld::install(engine);
  cityRoot(engine);
  engine.frame(kFrame);  // the surface starts and builds
  const nav::NavMesh& mesh = *world.mesh();
  const std::vector<nav::NavPoint> points = errands(mesh, 4096);

  std::vector<nav::NavAgent*> agents;
  std::vector<Errand> subjectErrands, baselineErrands;
  for (int i = 0; i < n; ++i) {
    Object* o = engine.create("Agent");
    o->setPosition(points[static_cast<size_t>(i)].position);
    agents.push_back(o->add<nav::NavAgent>());
    subjectErrands.push_back({static_cast<size_t>(n + i * 17)});
  }
  baselineErrands = subjectErrands;
  engine.frame(kFrame);  // the agents join the crowd

  // The bare library: the same mesh, capacity, avoidance settings and agents.
  dtCrowd* bare = dtAllocCrowd();
  bare->init(world.crowd()->capacity(), mesh.settings().agentRadius, &world.mesh()->detour());
  for (int band = 0; band < nav::NavCrowd::kPriorityBands; ++band) {
    dtObstacleAvoidanceParams a = *bare->getObstacleAvoidanceParams(0);
    a.adaptiveDivs = 7;
    a.adaptiveRings = 2;
    a.adaptiveDepth = 3;
    a.weightToi *= nav::NavCrowd::avoidanceScale(band);
    a.horizTime *= nav::NavCrowd::avoidanceScale(band);
    bare->setObstacleAvoidanceParams(band, &a);
  }
  const dtCrowdAgentParams params = nav::NavCrowd::toDetour(nav::NavAgentParams{});
  std::vector<int> ids;
  const dtQueryFilter* filter = bare->getFilter(0);
  for (int i = 0; i < n; ++i) ids.push_back(bare->addAgent(&points[static_cast<size_t>(i)].position.x, &params));

  auto sendBare = [&](int i) {
    // What an engine-side agent does for a destination: snap it, then request it.
    const nav::NavPoint& target = baselineErrands[static_cast<size_t>(i)].advance(points);
    dtPolyRef ref = 0;
    float snapped[3];
    bare->getNavMeshQuery()->findNearestPoly(&target.position.x, &kReach.x, filter, &ref, snapped);
    bare->requestMoveTarget(ids[static_cast<size_t>(i)], ref, snapped);
  };
  for (int i = 0; i < n; ++i) {
    agents[static_cast<size_t>(i)]->setDestination(subjectErrands[static_cast<size_t>(i)].advance(points).position);
    sendBare(i);
  }

  auto subject = [&] {
    engine.frame(kFrame);
    for (size_t i = 0; i < agents.size(); ++i)
      if (!agents[i]->hasPath) agents[i]->setDestination(subjectErrands[i].advance(points).position);
  };
  auto baseline = [&] {
    bare->update(kFrame, nullptr);
    for (int i = 0; i < n; ++i) {
      const dtCrowdAgent* a = bare->getAgent(ids[static_cast<size_t>(i)]);
      if (a->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
      const float* end = a->corridor.getTarget();
      if (a->ncorners > 0 && !(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) continue;
      float left = 0, from[3] = {a->npos[0], a->npos[1], a->npos[2]};
      for (int c = 0; c < a->ncorners; ++c) {
        left += dtVdist(from, &a->cornerVerts[c * 3]);
        dtVcopy(from, &a->cornerVerts[c * 3]);
      }
      if (a->ncorners == 0) left = dtVdist(from, end);
      if (left <= kArrived) {
        bare->resetMoveTarget(ids[static_cast<size_t>(i)]);
        sendBare(i);
      }
    }
  };
  for (int i = 0; i < 120; ++i) {  // past the first burst of path requests
    subject();
    baseline();
  }
  compare(state, n, subject, baseline);

  // The two crowds should still agree; a drift would mean the comparison is not like for like.
  double drift = 0;
  for (int i = 0; i < n; ++i)
    drift = std::max(drift, static_cast<double>(glm::distance(agents[static_cast<size_t>(i)]->object().position(),
                                                               Vec3(bare->getAgent(ids[static_cast<size_t>(i)])->npos[0],
                                                                    bare->getAgent(ids[static_cast<size_t>(i)])->npos[1],
                                                                    bare->getAgent(ids[static_cast<size_t>(i)])->npos[2]))));
  state.counters["max_drift"] = drift;
  dtFreeCrowd(bare);
}
BENCHMARK(BM_CrowdUpdate200)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bolt::bench
