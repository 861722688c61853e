/*
 * Builds a tiled Detour navmesh from triangles and boxes. Settings and input are checked first,
 * then the geometry is copied into one shared set and its triangles are marked walkable or not. A
 * grid of tiles is laid over its bounds, and each tile gets a list of what touches it. Worker
 * threads then run the Recast steps tile by tile, reading the shared geometry and grid and writing
 * only to their own output slot. After the threads are joined, the calling thread adds the tiles
 * to the mesh in index order, or frees everything and returns the first error.
 */
#include "platform/nav/nav_mesh_builder.h"

#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/nav/nav_box_raster.h"

namespace bolt::nav {

namespace {

constexpr unsigned short kWalkFlag = 1;  // every polygon walks; the default query filter needs a flag
constexpr int kVertsPerPoly = 6;
constexpr int kMaxThreads = 8;
// Bits of a 32-bit polygon id shared between the tile and the polygon in it (the rest is salt).
constexpr int kIdBits = 22;
// At least 10 polygon bits leave at most 12 for tiles: 4096 tiles with room for 1024 polygons
// each.
constexpr int kMinPolyBits = 10;
// Regions smaller than this (square units) are merged into a neighbour when they can be.
constexpr float kMergeRegionArea = 20.0f;
constexpr float kMaxEdgeLength = 12.0f;

/// Keeps the first error Recast reports, which is what a failed step leaves behind.
class BuildContext : public rcContext {
 public:
  // Logging stays on because doLog is where the error text comes from; only the timers are
  // switched off.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string error;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && error.empty()) error.assign(msg, static_cast<size_t>(std::max(len, 0)));
  }
};

/// Owns the Recast intermediates of one tile.
struct TileScratch {
  // Any of these may be null when memory runs out, so allocated() has to be checked before the
  // first use. The destructor can run either way, as Recast's free functions accept null.
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  TileScratch() = default;
  TileScratch(const TileScratch&) = delete;
  TileScratch& operator=(const TileScratch&) = delete;
  ~TileScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
  bool allocated() const { return solid && compact && contours && polys && detail; }
};

// The result of one tile. Data without an error is a finished tile, an error is a failure, and
// neither means the tile has nothing to walk on. The data comes from Detour's allocator and
// belongs to whoever holds this struct until the mesh takes it.
struct TileOutput {
  unsigned char* data = nullptr;
  int size = 0;
  std::string error;
};

/// What touches one tile (with its border), as indices into the level's lists.
struct TileContents {
  std::vector<int> triangles, uprights, tilted;
  bool empty() const { return triangles.empty() && uprights.empty() && tilted.empty(); }
};

/// The whole level's geometry, shared read-only by the tile workers. Tilted boxes are in both
/// lists: their faces among the triangles, their insides filled from `tilted`.
struct Geometry {
  std::vector<float> vertices;
  std::vector<int> triangles;
  // One entry per triangle, in the order of the triangle list.
  std::vector<unsigned char> areas;
  std::vector<UprightBox> uprights;
  std::vector<NavBox> tilted;
  std::vector<TileContents> tiles;
};

// The layout shared by all tiles. It is filled before the workers start and only read by them.
struct Grid {
  rcConfig base{};  // the per-tile config, without the tile's bounds
  float origin[3]{};
  float top = 0;
  float tileWorld = 0;
  int tilesX = 0, tilesZ = 0;
  int maxPolysPerTile = 0;
};

// Runs the whole Recast chain for one tile, from voxels to regions, contours, polygons and Detour
// data. Called from several threads at once, so everything it changes is local.
TileOutput buildTile(const Geometry& geo, const Grid& grid, int tx, int tz) {
  TileOutput out;
  const TileContents& contents = geo.tiles[static_cast<size_t>(tz * grid.tilesX + tx)];
  if (contents.empty()) return out;

  rcConfig cfg = grid.base;
  // The tile is voxelised with a margin around it. With a tile side of 16 units and a border of
  // 1.25, tile 1 covers 14.75 to 33.25 from the origin.
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = grid.origin[0] + static_cast<float>(tx) * grid.tileWorld - border;
  cfg.bmin[1] = grid.origin[1];
  cfg.bmin[2] = grid.origin[2] + static_cast<float>(tz) * grid.tileWorld - border;
  cfg.bmax[0] = grid.origin[0] + static_cast<float>(tx + 1) * grid.tileWorld + border;
  cfg.bmax[1] = grid.top;
  cfg.bmax[2] = grid.origin[2] + static_cast<float>(tz + 1) * grid.tileWorld + border;

  BuildContext ctx;
  TileScratch s;
  auto failed = [&](const char* step) {
    out.error = fmt::format("tile {},{}: {} failed{}{}", tx, tz, step, ctx.error.empty() ? "" : ": ", ctx.error);
    return out;
  };
  if (!s.allocated()) return failed("allocation");
  if (!rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return failed("heightfield");

  std::vector<int> indices;
  std::vector<unsigned char> areas;
  indices.reserve(contents.triangles.size() * 3);
  areas.reserve(contents.triangles.size());
  // Only this tile's triangles are copied; their indices still point into the vertex list of the
  // whole level, which is passed on unchanged.
  for (int t : contents.triangles) {
    const size_t i = static_cast<size_t>(t);
    indices.insert(indices.end(), {geo.triangles[i * 3], geo.triangles[i * 3 + 1], geo.triangles[i * 3 + 2]});
    areas.push_back(geo.areas[i]);
  }
  if (!areas.empty() &&
      !rcRasterizeTriangles(&ctx, geo.vertices.data(), static_cast<int>(geo.vertices.size() / 3), indices.data(),
                            areas.data(), static_cast<int>(areas.size()), *s.solid, cfg.walkableClimb))
    return failed("rasterisation");
  for (int b : contents.uprights) rasterizeUprightBox(ctx, geo.uprights[static_cast<size_t>(b)], *s.solid, cfg.walkableClimb);
  for (int b : contents.tilted) fillTiltedBox(ctx, geo.tilted[static_cast<size_t>(b)], *s.solid, cfg.walkableClimb);

  // This filter has to come before the ledge filter: it makes low steps walkable again and would
  // otherwise undo what the ledge filter removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.compact))
    return failed("compaction");
  // The voxels are no longer needed once compacted, so their memory is given back early. The
  // pointer is cleared because the destructor frees it too.
  rcFreeHeightField(s.solid);
  s.solid = nullptr;
  // Shrinks the walkable area by the agent's radius, so that the agent's centre can later be moved
  // as a point without its body entering walls.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.compact)) return failed("erosion");
  // Layer partitioning: close to watershed's polygons at a fifth of its cost on city tiles.
  if (!rcBuildLayerRegions(&ctx, *s.compact, cfg.borderSize, cfg.minRegionArea)) return failed("regions");
  if (!rcBuildContours(&ctx, *s.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.contours))
    return failed("contours");
  // Nothing walkable is left in this tile. That is a valid result, so it returns without data and
  // without an error.
  if (s.contours->nconts == 0) return out;
  if (!rcBuildPolyMesh(&ctx, *s.contours, cfg.maxVertsPerPoly, *s.polys)) return failed("polygon mesh");
  if (!rcBuildPolyMeshDetail(&ctx, *s.polys, *s.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.detail))
    return failed("detail mesh");
  if (s.polys->npolys == 0) return out;
  // The polygon index must fit the bits left over by the tile index, and Detour keeps vertex
  // indices in 16 bits.
  if (s.polys->npolys > grid.maxPolysPerTile || s.polys->nverts >= 0xffff) {
    out.error = fmt::format("tile {},{} has {} polygons, more than the {} a tile may hold; lower the tile size", tx,
                            tz, s.polys->npolys, grid.maxPolysPerTile);
    return out;
  }
  for (int i = 0; i < s.polys->npolys; ++i)
    s.polys->flags[i] = s.polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = s.polys->verts;
  p.vertCount = s.polys->nverts;
  p.polys = s.polys->polys;
  p.polyAreas = s.polys->areas;
  p.polyFlags = s.polys->flags;
  p.polyCount = s.polys->npolys;
  p.nvp = s.polys->nvp;
  p.detailMeshes = s.detail->meshes;
  p.detailVerts = s.detail->verts;
  p.detailVertsCount = s.detail->nverts;
  p.detailTris = s.detail->tris;
  p.detailTriCount = s.detail->ntris;
  // Converts the rounded cell counts back to world units, so Detour works with what was really
  // built: a climb of 0.5 at cell height 0.2 became 2 cells and is stored as 0.4.
  p.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  p.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  p.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  p.tileX = tx;
  // Detour's second tile axis is called y but runs along the world's z.
  p.tileY = tz;
  rcVcopy(p.bmin, s.polys->bmin);
  rcVcopy(p.bmax, s.polys->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return failed("tile data");
  return out;
}

int threadCount(int asked, int tiles) {
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. The limit
  // of 8 applies to this automatic choice and not to a number asked for; neither gives more
  // threads than tiles.
  int n = asked > 0 ? asked : std::min(kMaxThreads, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  return std::clamp(n, 1, std::max(1, tiles));
}

// The smallest number of bits that can number n things: 1 needs 0 bits, 4 needs 2 and 5 needs 3.
int bitsFor(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

/// Checks the input, sorts the boxes into upright and tilted and marks the walkable triangles.
Result<void> prepare(const NavBuildInput& input, float maxSlope, Geometry& geo) {
  if (input.triangles.size() % 3 != 0)
    return fail(fmt::format("{} triangle indices is not a whole number of triangles", input.triangles.size()));
  // Checked up front because the later passes use these indices to read the vertices directly.
  for (int i : input.triangles)
    if (i < 0 || static_cast<size_t>(i) >= input.vertices.size())
      return fail(fmt::format("triangle index {} is outside the {} vertices", i, input.vertices.size()));
  auto finite = [](auto v) {
    for (int i = 0; i < v.length(); ++i)
      if (!std::isfinite(v[i])) return false;
    return true;
  };
  for (Vec3 v : input.vertices)
    if (!finite(v)) return fail("a vertex has a coordinate that is not a number");
  for (Vec3 v : input.vertices) geo.vertices.insert(geo.vertices.end(), {v.x, v.y, v.z});
  geo.triangles = input.triangles;
  for (NavBox b : input.boxes) {
    if (!finite(b.center) || !finite(b.halfExtents) || !finite(Vec4(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w)) ||
        glm::length(b.rotation) < 1e-3f || !(b.halfExtents.x >= 0 && b.halfExtents.y >= 0 && b.halfExtents.z >= 0))
      return fail(fmt::format("the box at ({}, {}, {}) has a negative or undefined size or rotation", b.center.x, b.center.y,
                              b.center.z));
    // Accepts rotations that are not quite unit length; those close to zero were refused above
    // because they cannot be normalised.
    b.rotation = glm::normalize(b.rotation);
    if (std::optional<UprightBox> upright = uprightBox(b)) {
      geo.uprights.push_back(*upright);
    } else {
      geo.tilted.push_back(b);
      appendBoxTriangles(b, geo.vertices, geo.triangles);
    }
  }
  // Soup triangles walk whichever way they are wound (meshes come from many hands); box faces
  // only on their outside, since a box's underside must not make its top walkable.
  const float minUp = std::cos(glm::radians(maxSlope));
  // The input's triangles come first in the list and the faces of tilted boxes follow, so this
  // count separates the two kinds.
  const size_t soup = input.triangles.size() / 3;
  geo.areas.resize(geo.triangles.size() / 3);
  for (size_t t = 0; t < geo.areas.size(); ++t) {
    auto at = [&](size_t k) {
      const float* v = &geo.vertices[static_cast<size_t>(geo.triangles[t * 3 + k]) * 3];
      return Vec3(v[0], v[1], v[2]);
    };
    const Vec3 n = glm::cross(at(1) - at(0), at(2) - at(0));
    const float length = glm::length(n);
    const float up = t < soup ? std::abs(n.y) : n.y;
    // Compares the normal's upward part with the cosine of the steepest slope, multiplied by the
    // length to avoid a division. At a limit of 45 degrees the ratio must reach 0.707: a 40 degree
    // face has 0.766 and is walkable, a 50 degree one has 0.643 and is not. A triangle without
    // area has length 0 and is never walkable.
    geo.areas[t] = length > 0 && up >= minUp * length ? RC_WALKABLE_AREA : RC_NULL_AREA;
  }
  return {};
}

// Tilted boxes count through their triangles, upright ones through their own extents. Vertices
// that no triangle uses are left out.
NavBounds boundsOf(const Geometry& geo) {
  NavBounds b;
  for (int i : geo.triangles) {
    const float* v = &geo.vertices[static_cast<size_t>(i) * 3];
    b.add({v[0], v[1], v[2]});
  }
  for (const UprightBox& box : geo.uprights) {
    b.add({box.min.x, box.bottom, box.min.y});
    b.add({box.max.x, box.top, box.max.y});
  }
  return b;
}

}  // namespace

Result<void> validate(const NavBuildSettings& s) {
  // Needed beside the range checks because every comparison with NaN is false, so NaN would slip
  // through them.
  auto finite = [](float v) { return std::isfinite(v); };
  if (!finite(s.agentRadius) || s.agentRadius < 0) return fail(fmt::format("agent radius {} is negative", s.agentRadius));
  if (!finite(s.cellSize) || s.cellSize < 0.01f) return fail(fmt::format("cell size {} is below 0.01", s.cellSize));
  if (!finite(s.cellHeight) || s.cellHeight < 0.01f)
    return fail(fmt::format("cell height {} is below 0.01", s.cellHeight));
  // Uses the cell height, which is why that is checked first. A cell height of 0.2 asks for an
  // agent of at least 0.6.
  if (!finite(s.agentHeight) || s.agentHeight < 3 * s.cellHeight)
    return fail(fmt::format("agent height {} is below three cell heights ({})", s.agentHeight, 3 * s.cellHeight));
  if (!finite(s.maxClimb) || s.maxClimb < 0) return fail(fmt::format("max climb {} is negative", s.maxClimb));
  if (!finite(s.maxSlope) || s.maxSlope < 0 || s.maxSlope >= 90)
    return fail(fmt::format("max slope {} is not in [0, 90)", s.maxSlope));
  if (s.tileSize < 16 || s.tileSize > 1024) return fail(fmt::format("tile size {} is not in [16, 1024]", s.tileSize));
  if (!finite(s.minRegionArea) || s.minRegionArea < 0)
    return fail(fmt::format("min region area {} is negative", s.minRegionArea));
  if (s.threads < 0) return fail(fmt::format("thread count {} is negative", s.threads));
  return {};
}

Result<std::shared_ptr<NavMesh>> buildNavMesh(const NavBuildInput& input, const NavBuildSettings& settings) {
  if (auto ok = validate(settings); !ok) return Error{ok.error()};
  Geometry geo;
  if (auto ok = prepare(input, settings.maxSlope, geo); !ok) return Error{ok.error()};
  const NavBounds bounds = boundsOf(geo);
  if (bounds.empty()) return fail("nothing to build a navmesh from: no triangles and no boxes");
  for (const float v : {bounds.min.x, bounds.min.y, bounds.min.z, bounds.max.x, bounds.max.y, bounds.max.z})
    if (!std::isfinite(v) || std::abs(v) > 1e6f) return fail("the geometry has a coordinate beyond a million units");

  Grid grid;
  rcConfig& c = grid.base;
  c.cs = settings.cellSize;
  c.ch = settings.cellHeight;
  c.walkableSlopeAngle = settings.maxSlope;
  // Height and radius round up and climb rounds down, so the grid never lets an agent go where its
  // real size would not. A radius of 0.6 at cell size 0.25 takes 3 cells; a climb of 0.5 at cell
  // height 0.2 takes 2.
  c.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(kMaxEdgeLength / c.cs);
  c.maxSimplificationError = 1.3f;
  // Areas are counted in cells: 2 square units at cell size 0.25 are 32 cells.
  c.minRegionArea = static_cast<int>(settings.minRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = static_cast<int>(kMergeRegionArea / (c.cs * c.cs));
  c.maxVertsPerPoly = kVertsPerPoly;
  c.tileSize = settings.tileSize;
  c.borderSize = c.walkableRadius + 3;  // what Recast needs to join neighbouring tiles cleanly
  // With 64 cells and a border of 5 on both sides, the voxel grid is 74 cells wide.
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.tileSize + c.borderSize * 2;
  c.detailSampleDist = c.cs * 6;
  c.detailSampleMaxError = c.ch;

  // A little headroom above the highest point so that its walkable top gets its span.
  rcVcopy(grid.origin, &bounds.min.x);
  grid.top = bounds.max.y + settings.agentHeight;
  // Recast packs span heights into a few bits. Its limit of 8191 cells is about 1638 units at a
  // cell height of 0.2.
  if ((grid.top - grid.origin[1]) / c.ch > static_cast<float>(RC_SPAN_MAX_HEIGHT))
    return fail(fmt::format("the level is {} units tall, more than {} cells of {}; raise the cell height",
                            bounds.max.y - bounds.min.y, RC_SPAN_MAX_HEIGHT, c.ch));
  grid.tileWorld = static_cast<float>(c.tileSize) * c.cs;
  grid.tilesX = std::max(1, static_cast<int>(std::ceil((bounds.max.x - bounds.min.x) / grid.tileWorld)));
  grid.tilesZ = std::max(1, static_cast<int>(std::ceil((bounds.max.z - bounds.min.z) / grid.tileWorld)));
  const int tiles = grid.tilesX * grid.tilesZ;
  const int tileBits = bitsFor(tiles);
  if (kIdBits - tileBits < kMinPolyBits)
    return fail(fmt::format("the level needs {} tiles of {} cells, more than {}; raise the tile size or the cell size",
                            tiles, c.tileSize, 1 << (kIdBits - kMinPolyBits)));
  // Tiles and polygons share the id bits: 100 tiles take 7 bits, which leaves 15, or 32768
  // polygons per tile.
  grid.maxPolysPerTile = 1 << (kIdBits - tileBits);

  geo.tiles.resize(static_cast<size_t>(tiles));
  const float border = static_cast<float>(c.borderSize) * c.cs;
  auto tileOf = [&](float v, float origin, int count) {
    // The clamp catches positions on the far edge and those pushed outside by the border: in a
    // level of two 16 unit tiles, 32 would give tile 2 and becomes 1.
    return std::clamp(static_cast<int>(std::floor((v - origin) / grid.tileWorld)), 0, count - 1);
  };
  // Lists an item in each tile whose bordered area its box may touch. With 16 unit tiles and a
  // border of 1.25, an item from 15 to 15.5 widens to 13.75 to 16.75 and lands in tiles 0 and 1.
  // The y of these vectors holds the world's z.
  auto bucket = [&](Vec2 lo, Vec2 hi, int index, std::vector<int> TileContents::*list) {
    const int x0 = tileOf(lo.x - border, grid.origin[0], grid.tilesX), x1 = tileOf(hi.x + border, grid.origin[0], grid.tilesX);
    const int z0 = tileOf(lo.y - border, grid.origin[2], grid.tilesZ), z1 = tileOf(hi.y + border, grid.origin[2], grid.tilesZ);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) (geo.tiles[static_cast<size_t>(z * grid.tilesX + x)].*list).push_back(index);
  };
  for (size_t t = 0; t < geo.triangles.size() / 3; ++t) {
    Vec2 lo(1e30f), hi(-1e30f);
    for (size_t k = 0; k < 3; ++k) {
      const float* v = &geo.vertices[static_cast<size_t>(geo.triangles[t * 3 + k]) * 3];
      lo = glm::min(lo, Vec2(v[0], v[2]));
      hi = glm::max(hi, Vec2(v[0], v[2]));
    }
    bucket(lo, hi, static_cast<int>(t), &TileContents::triangles);
  }
  for (size_t b = 0; b < geo.uprights.size(); ++b)
    bucket(geo.uprights[b].min, geo.uprights[b].max, static_cast<int>(b), &TileContents::uprights);
  for (size_t b = 0; b < geo.tilted.size(); ++b) {
    NavBounds box;
    for (Vec3 corner : boxCorners(geo.tilted[b])) box.add(corner);
    bucket({box.min.x, box.min.z}, {box.max.x, box.max.z}, static_cast<int>(b), &TileContents::tilted);
  }

  std::vector<TileOutput> outputs(static_cast<size_t>(tiles));
  std::atomic<int> next{0};
  auto work = [&] {
    // The atomic counter gives each tile to exactly one worker, so the output slots need no lock.
    for (int i = next++; i < tiles; i = next++)
      outputs[static_cast<size_t>(i)] = buildTile(geo, grid, i % grid.tilesX, i / grid.tilesX);
  };
  const int workers = threadCount(settings.threads, tiles);
  std::vector<std::thread> pool;
  try {
    // Counts from 1 because the calling thread does a share of the work itself.
    for (int i = 1; i < workers; ++i) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones running and this one share the tiles.
  }
  work();
  // The workers refer to local variables of this function, and the outputs are complete only after
  // the join.
  for (std::thread& t : pool) t.join();

  dtNavMesh* mesh = dtAllocNavMesh();
  // Handles every failure from here on. Slots whose data the mesh has taken are null by then, so
  // nothing is freed twice.
  auto freeAll = [&] {
    for (TileOutput& o : outputs) dtFree(o.data);
    dtFreeNavMesh(mesh);
  };
  // Goes through the tiles in index order, so with several failures the message does not depend on
  // which thread finished first.
  for (const TileOutput& o : outputs)
    if (!o.error.empty()) {
      const std::string message = o.error;
      freeAll();
      return fail(message);
    }
  dtNavMeshParams params{};
  rcVcopy(params.orig, grid.origin);
  params.tileWidth = params.tileHeight = grid.tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = grid.maxPolysPerTile;
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    freeAll();
    return fail("out of memory for the navmesh");
  }
  for (TileOutput& o : outputs) {
    if (!o.data) continue;
    // With this flag the mesh frees the data itself, but only once the tile is accepted. After a
    // failure the slot still owns it and freeAll releases it.
    if (dtStatusFailed(mesh->addTile(o.data, o.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      freeAll();
      return fail("a tile could not be added to the navmesh");
    }
    o.data = nullptr;  // the mesh owns it now
  }
  return std::make_shared<NavMesh>(mesh, settings, bounds);
}

}  // namespace bolt::nav
