#include "platform/nav/nav_agent.h"

#include <recastnavigation/DetourCrowd.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/nav/nav_world.h"

namespace bolt::nav {

namespace {

// Close enough to the end of the path to count as there; DetourCrowd slows agents down over
// the last two radii, so the very last centimetres would take long.
constexpr float kArrival = 0.05f;
// How far a destination may lie from the mesh (across, then up or down).
constexpr Vec3 kDestinationReach{5.0f, 10.0f, 5.0f};
constexpr float kPi = 3.14159265358979f;

Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

bool waitingForPath(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

/// Along the corners the crowd steers by, then straight on to the end when the corners stop
/// short of it (a lower bound when the rest of the path turns more than the crowd looks ahead).
/// The end is the corridor's once the path is planned (the closest point, for a partial one).
float pathLength(const dtCrowdAgent& a) {
  const Vec3 end = vec(a.targetState == DT_CROWDAGENT_TARGET_VALID ? a.corridor.getTarget() : a.targetPos);
  float total = 0;
  Vec3 from = vec(a.npos);
  for (int i = 0; i < a.ncorners; ++i) {
    const Vec3 corner = vec(&a.cornerVerts[i * 3]);
    total += glm::distance(from, corner);
    from = corner;
  }
  if (a.ncorners == 0 || !(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END)) total += glm::distance(from, end);
  return total;
}

/// Turns `o` about the vertical toward the walking direction, at most `maxStep` radians.
void turnToward(Object& o, Vec3 velocity, float maxStep) {
  if (velocity.x * velocity.x + velocity.z * velocity.z < 1e-4f) return;
  const Vec3 forward = o.rotation() * Vec3(0, 0, 1);
  const float current = std::atan2(forward.x, forward.z);
  float delta = std::atan2(velocity.x, velocity.z) - current;
  if (delta > kPi) delta -= 2 * kPi;
  if (delta < -kPi) delta += 2 * kPi;
  if (std::abs(delta) < 1e-4f) return;
  o.setRotation(glm::angleAxis(current + std::clamp(delta, -maxStep, maxStep), Vec3(0, 1, 0)));
}

}  // namespace

NavAgentParams NavAgent::params() const {
  return {radius, height, isStopped ? 0.0f : speed, acceleration, avoidancePriority};
}

Vec3 NavAgent::placementReach() const {
  const float across = std::max(1.0f, radius * 2);
  return {across, std::max(2.0f, height), across};
}

NavCrowd* NavAgent::crowd() const { return world_ && crowdIndex_ >= 0 ? world_->crowd() : nullptr; }

void NavAgent::warnOnce(Warned what, const char* message) {
  if (warned_ & what) return;
  warned_ |= what;
  engine().log().print("NavAgent {}: {}", object().path(), message);
}

void NavAgent::clearPath() {
  hasPath = pathPending = pathPartial = false;
  remainingDistance = 0;
}

bool NavAgent::setDestination(Vec3 target) {
  destination = requested_ = target;
  wantsPath_ = true;
  if (NavCrowd* c = crowd()) return request(*c);
  if (!world_ && isActiveAndEnabled()) warnOnce(kNoWorld, "no navigation is installed; it stands still");
  // With no mesh yet the destination waits for one (a surface may start later in this frame).
  return world_ != nullptr;
}

void NavAgent::stop() {
  isStopped = true;
  if (NavCrowd* c = crowd()) applySettings(*c);
}

void NavAgent::resume() {
  isStopped = false;
  if (NavCrowd* c = crowd()) applySettings(*c);
}

void NavAgent::resetPath() {
  wantsPath_ = false;
  if (NavCrowd* c = crowd()) c->resetMove(crowdIndex_);
  clearPath();
}

bool NavAgent::warp(Vec3 position) {
  NavCrowd* c = crowd();
  if (!c) {
    warnOnce(kBadWarp, "cannot warp: there is no navmesh");
    return false;
  }
  const std::optional<NavPoint> p = c->mesh().nearest(position - Vec3(0, baseOffset, 0), placementReach());
  if (!p) {
    warnOnce(kBadWarp, "cannot warp to a point off the navmesh");
    return false;
  }
  rejoin(*c, p->position, true);
  object().setPosition(p->position + Vec3(0, baseOffset, 0));
  poseVersion_ = object().transformVersion();
  return true;
}

bool NavAgent::request(NavCrowd& c) {
  if (!isOnNavMesh) {
    warnOnce(kOffMesh, "is not on the navmesh; it stands still");
    clearPath();
    return false;  // still wanted: moving the object onto the mesh sends it on
  }
  const std::optional<NavPoint> target = c.mesh().nearest(destination, kDestinationReach);
  if (!target) {
    warnOnce(kBadDestination, "its destination is off the navmesh; it stands still");
    wantsPath_ = false;
    c.resetMove(crowdIndex_);
    clearPath();
    return false;
  }
  c.requestMove(crowdIndex_, *target);
  hasPath = pathPending = true;
  pathPartial = false;
  // Until the crowd has corners, the straight line (so that a caller polling for arrival
  // does not take the old path's end for the new one).
  remainingDistance = glm::distance(vec(c.agent(crowdIndex_).npos), target->position);
  return true;
}

void NavAgent::rejoin(NavCrowd& c, Vec3 at, bool onMesh) {
  c.remove(crowdIndex_);
  applied_ = params();
  stoppedApplied_ = isStopped;
  crowdIndex_ = c.add(at, applied_);
  assert(crowdIndex_ >= 0 && "the world keeps room for every agent");
  isOnNavMesh = onMesh;
  velocity = Vec3(0);
  if (wantsPath_) request(c);
}

void NavAgent::join(NavCrowd& c) {
  const Vec3 at = object().position() - Vec3(0, baseOffset, 0);
  const std::optional<NavPoint> p = c.mesh().nearest(at, placementReach());
  poseVersion_ = object().transformVersion();
  rejoin(c, p ? p->position : at, p.has_value());
  if (!p) warnOnce(kOffMesh, "is not on the navmesh; it stands still");
}

void NavAgent::applySettings(NavCrowd& c) {
  const NavAgentParams p = params();
  if (!(p == applied_)) {
    c.setParams(crowdIndex_, p);
    applied_ = p;
  }
  if (isStopped != stoppedApplied_) {
    stoppedApplied_ = isStopped;
    if (isStopped) {
      c.halt(crowdIndex_);
      velocity = Vec3(0);
    }
  }
}

void NavAgent::beforeCrowdUpdate(NavCrowd& c) {
  if (object().transformVersion() != poseVersion_) join(c);  // moved by someone else: start over there
  applySettings(c);
  if (destination != requested_) setDestination(destination);
}

void NavAgent::afterCrowdUpdate(NavCrowd& c, float dt) {
  const dtCrowdAgent& a = c.agent(crowdIndex_);
  if (!isOnNavMesh || a.state != DT_CROWDAGENT_STATE_WALKING) return;
  velocity = vec(a.vel);
  Object& o = object();
  const Vec3 at = vec(a.npos) + Vec3(0, baseOffset, 0);
  if (at != o.position()) o.setPosition(at);
  if (updateRotation) turnToward(o, velocity, glm::radians(angularSpeed) * dt);
  poseVersion_ = o.transformVersion();

  if (a.targetState == DT_CROWDAGENT_TARGET_FAILED) {
    warnOnce(kNoPath, "found no path to its destination; it stands still");
    wantsPath_ = false;
    c.resetMove(crowdIndex_);
    clearPath();
    return;
  }
  if (a.targetState != DT_CROWDAGENT_TARGET_VALID && !waitingForPath(a.targetState)) {
    if (hasPath) clearPath();
    return;
  }
  pathPending = waitingForPath(a.targetState);
  hasPath = true;
  pathPartial = !pathPending && a.partial;
  remainingDistance = pathLength(a);
  if (!pathPending && remainingDistance <= std::max(stoppingDistance, kArrival)) {
    // Arrived: the crowd lets go, so the agent stands (and yields) where it is.
    wantsPath_ = false;
    c.resetMove(crowdIndex_);
    hasPath = pathPartial = false;
  }
}

void NavAgent::onEnable() {
  world_ = engine().service<NavWorld>();
  if (!world_) {
    warnOnce(kNoWorld, "no navigation is installed; it stands still");
    return;
  }
  world_->addAgent(*this);
}

void NavAgent::onDisable() {
  if (world_) world_->removeAgent(*this);
  world_ = nullptr;
  crowdIndex_ = -1;
  isOnNavMesh = false;
  velocity = Vec3(0);
  clearPath();  // the destination stays wanted: enabled again, the agent asks for it anew
}

NavAgent::~NavAgent() {
  if (world_) world_->removeAgent(*this);
}

void NavAgent::reflect() {
  Registry::get()
      .type<NavAgent>("NavAgent")
      .field("speed", &NavAgent::speed)
      .field("acceleration", &NavAgent::acceleration)
      .field("angularSpeed", &NavAgent::angularSpeed)
      .field("stoppingDistance", &NavAgent::stoppingDistance)
      .field("radius", &NavAgent::radius)
      .field("height", &NavAgent::height)
      .field("baseOffset", &NavAgent::baseOffset)
      .field("avoidancePriority", &NavAgent::avoidancePriority)
      .field("updateRotation", &NavAgent::updateRotation)
      .field("isStopped", &NavAgent::isStopped)
      .field("destination", &NavAgent::destination)
      .field("remainingDistance", &NavAgent::remainingDistance)
      .field("hasPath", &NavAgent::hasPath)
      .field("pathPending", &NavAgent::pathPending)
      .field("pathPartial", &NavAgent::pathPartial)
      .field("isOnNavMesh", &NavAgent::isOnNavMesh)
      .field("velocity", &NavAgent::velocity)
      .op("SetDestination", static_cast<bool (NavAgent::*)(float, float, float)>(&NavAgent::setDestination))
      .op("Stop", &NavAgent::stop)
      .op("Resume", &NavAgent::resume)
      .op("ResetPath", &NavAgent::resetPath)
      .op("Warp", static_cast<bool (NavAgent::*)(float, float, float)>(&NavAgent::warp));
}

}  // namespace bolt::nav
