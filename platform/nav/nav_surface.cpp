/*
 * Builds a navmesh from the static colliders under its object and the extra roots, and offers it
 * to the navigation world while enabled. start builds and then installs; enabling again only
 * installs the mesh already there. The cached world pointer records whether this surface is
 * registered, so disabling, destruction and a failed rebuild all go through it.
 */
#include "platform/nav/nav_surface.h"

#include "platform/core/engine.h"
#include "platform/nav/nav_gather.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_world.h"

namespace bolt::nav {

NavBuildSettings NavSurface::settings() const {
  NavBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.maxClimb = maxClimb;
  s.maxSlope = maxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.tileSize = tileSize;
  s.minRegionArea = minRegionArea;
  return s;
}

bool NavSurface::build() {
  // The old mesh is let go before anything can fail, so a failed build leaves no mesh and a
  // polygon count of 0.
  mesh_.reset();
  polygonCount = 0;
  std::vector<const Object*> roots{&object()};
  // References that no longer resolve to an object are skipped.
  for (const ObjectRef& more : alsoFrom)
    if (const Object* o = more.get()) roots.push_back(o);
  const NavBuildInput input = gatherStaticGeometry(roots);
  if (input.empty()) {
    engine().log().print("NavSurface {}: no static colliders to build a navmesh from", object().path());
    return false;
  }
  Result<std::shared_ptr<NavMesh>> built = buildNavMesh(input, settings());
  if (!built) {
    engine().log().print("NavSurface {}: no navmesh: {}", object().path(), built.error());
    return false;
  }
  mesh_ = std::move(*built);
  polygonCount = mesh_->polygonCount();
  return true;
}

void NavSurface::install() {
  // Makes the call harmless before the first build and after a failed one.
  if (!mesh_) return;
  if (!world_) world_ = engine().service<NavWorld>();
  if (!world_) {
    engine().log().print("NavSurface {}: no navigation is installed", object().path());
    return;
  }
  world_->addSurface(*this);
}

void NavSurface::start() {
  build();
  install();
}

void NavSurface::onEnable() {
  // The first enable comes before the start that builds; later ones bring the mesh back.
  install();
}

void NavSurface::onDisable() {
  if (world_) world_->removeSurface(*this, true);
  world_ = nullptr;
}

NavSurface::~NavSurface() {
  // Null after a disable, so a surface already withdrawn is not removed again.
  if (world_) world_->removeSurface(*this, false);
}

// Swaps the mesh in place when registered. On failure the surface is withdrawn and forgets its
// world, so a later successful rebuild installs it afresh, provided it is active and enabled.
bool NavSurface::rebuild() {
  const bool ok = build();
  if (world_) {
    if (ok) world_->surfaceRebuilt(*this);
    else world_->removeSurface(*this, true);
  }
  if (!ok) world_ = nullptr;
  else if (!world_ && isActiveAndEnabled()) install();
  return ok;
}

void NavSurface::reflect() {
  Registry::get()
      .type<NavSurface>("NavSurface")
      .field("agentRadius", &NavSurface::agentRadius)
      .field("agentHeight", &NavSurface::agentHeight)
      .field("maxClimb", &NavSurface::maxClimb)
      .field("maxSlope", &NavSurface::maxSlope)
      .field("cellSize", &NavSurface::cellSize)
      .field("cellHeight", &NavSurface::cellHeight)
      .field("tileSize", &NavSurface::tileSize)
      .field("minRegionArea", &NavSurface::minRegionArea)
      .field("alsoFrom", &NavSurface::alsoFrom)
      .field("polygonCount", &NavSurface::polygonCount)
      .op("Rebuild", &NavSurface::rebuild);
}

}  // namespace bolt::nav
