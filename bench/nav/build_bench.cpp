// Building the navmesh of a 400 x 400 city level with 300 buildings with the default settings
// (tiles on as many threads as the machine offers, up to 8) against the same build on one
// thread. The target is absolute (under 300 ms); the ratio shows what the threads buy.
// Recast used the plain way (one tile over the whole level) is no baseline here: its polygon
// mesh step is quadratic in a contour's length and takes minutes on this level.
#include "bench/core/bench_compare.h"
#include "bench/nav/city_level.h"
#include "platform/nav/nav_mesh_builder.h"

namespace bolt::bench {
namespace {

void BM_BuildCityNavMesh(benchmark::State& state) {
  const nav::NavBuildInput city = cityLevel();
  nav::NavBuildSettings threaded, single;
  single.threads = 1;
  int polygons = 0, singlePolygons = 0;
  // Per item is per build: milliseconds are ns_per_item / 1e6.
  compare(
      state, 1,
      [&] {
        Result<std::shared_ptr<nav::NavMesh>> mesh = nav::buildNavMesh(city, threaded);
        polygons = mesh.ok() ? (*mesh)->polygonCount() : -1;
      },
      [&] {
        Result<std::shared_ptr<nav::NavMesh>> mesh = nav::buildNavMesh(city, single);
        singlePolygons = mesh.ok() ? (*mesh)->polygonCount() : -1;
      });
  state.counters["polygons"] = polygons;
  state.counters["same_mesh"] = polygons == singlePolygons;
  state.counters["ms"] = state.counters["ns_per_item"] / 1e6;
  state.counters["baseline_ms"] = state.counters["baseline_ns_per_item"] / 1e6;
}
BENCHMARK(BM_BuildCityNavMesh)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bolt::bench
