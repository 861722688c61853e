/*
 * Answers nearest-point and path queries on a finished Detour mesh and lists its edges for
 * drawing. A path query first snaps both ends through nearest, asks Detour for the chain of
 * polygons between them, then pulls that chain tight into corners. The mesh and the query object
 * that searches it are both owned here, and all lookups use the one default filter.
 */
#include "platform/nav/nav_mesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cassert>

namespace bolt::nav {

namespace {

// Enough search nodes for a path across a whole city level.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolygons = 1024;

Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

float NavPath::length() const {
  float total = 0;
  // Starts at the second corner, so a path with no corners or just one has length 0.
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

NavMesh::NavMesh(dtNavMesh* mesh, const NavBuildSettings& settings, NavBounds bounds)
    : mesh_(mesh), query_(dtAllocNavMeshQuery()), filter_(std::make_unique<dtQueryFilter>()), settings_(settings),
      bounds_(bounds) {
  assert(mesh_ && query_);
  [[maybe_unused]] const dtStatus s = query_->init(mesh_, kQueryNodes);
  assert(dtStatusSucceed(s));
}

NavMesh::~NavMesh() {
  // The query holds a pointer to the mesh, so it goes first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int NavMesh::tileCount() const {
  int n = 0;
  // getMaxTiles counts slots, not tiles; a slot without a header is empty.
  for (int i = 0; i < mesh_->getMaxTiles(); ++i)
    if (const dtMeshTile* t = detour().getTile(i); t->header) ++n;
  return n;
}

int NavMesh::polygonCount() const {
  int n = 0;
  for (int i = 0; i < mesh_->getMaxTiles(); ++i)
    if (const dtMeshTile* t = detour().getTile(i); t->header) n += t->header->polyCount;
  return n;
}

std::optional<NavPoint> NavMesh::nearest(Vec3 p, Vec3 halfExtents) const {
  NavPoint out;
  float closest[3];
  const dtStatus s = query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &out.polygon, closest);
  // Detour can succeed and still find nothing, which it reports as polygon 0.
  if (dtStatusFailed(s) || out.polygon == 0) return std::nullopt;
  out.position = vec(closest);
  // Detour picks among polygons whose bounds overlap the box; the point itself may lie outside.
  const Vec3 off = glm::abs(out.position - p);
  if (off.x > halfExtents.x || off.y > halfExtents.y || off.z > halfExtents.z) return std::nullopt;
  return out;
}

NavPath NavMesh::findPath(Vec3 from, Vec3 to, Vec3 halfExtents) const {
  NavPath path;
  const std::optional<NavPoint> a = nearest(from, halfExtents), b = nearest(to, halfExtents);
  if (!a || !b) return path;
  std::vector<dtPolyRef> polys(kMaxPathPolygons);
  int count = 0;
  const dtStatus s = query_->findPath(a->polygon, b->polygon, &a->position.x, &b->position.x, filter_.get(), polys.data(),
                                      &count, kMaxPathPolygons);
  if (dtStatusFailed(s) || count == 0) return path;
  // Compares the last polygon as well as the status bit, so a chain that stops short of the goal
  // for whatever reason counts as partial.
  path.partial = dtStatusDetail(s, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(count - 1)] != b->polygon;
  Vec3 end = b->position;
  // Moves the end onto the last polygon reached, since the corners must stay inside the chain.
  if (path.partial) query_->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], &b->position.x, &end.x, nullptr);
  std::vector<float> corners(static_cast<size_t>(kMaxPathPolygons) * 3);
  int cornerCount = 0;
  query_->findStraightPath(&a->position.x, &end.x, polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                           kMaxPathPolygons);
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(vec(&corners[static_cast<size_t>(i) * 3]));
  return path;
}

std::vector<NavLine> NavMesh::debugLines() const {
  std::vector<NavLine> lines;
  for (int ti = 0; ti < mesh_->getMaxTiles(); ++ti) {
    const dtMeshTile* tile = detour().getTile(ti);
    if (!tile->header) continue;
    for (int pi = 0; pi < tile->header->polyCount; ++pi) {
      const dtPoly& poly = tile->polys[pi];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      for (int j = 0; j < poly.vertCount; ++j) {
        const unsigned short nei = poly.neis[j];
        bool boundary = nei == 0;
        if (nei & DT_EXT_LINK) {
          // A tile border: drawn by the tile on its low side only, unless nothing is linked across.
          bool linked = false;
          for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
            if (tile->links[k].edge == j) linked = true;
          const int side = nei & 0xff;
          // Sides 4 and 6 face lower x and lower z, so the neighbour there has already claimed the
          // shared edge.
          if (linked && (side == 4 || side == 6)) continue;
          boundary = !linked;
        } else if (nei != 0 && nei - 1 < pi) {
          // Detour stores an inner neighbour as its index plus one: for polygon 5, a value of 3
          // means polygon 2, which has already added this edge.
          continue;  // an inner edge, drawn with the polygon that comes first
        }
        const float* a = &tile->verts[poly.verts[j] * 3];
        const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
        lines.push_back({vec(a), vec(b), boundary});
      }
    }
  }
  return lines;
}

}  // namespace bolt::nav
