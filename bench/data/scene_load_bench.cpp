// Loading a big generated scene file against two baselines measured in the same iterations:
// parsing its JSON alone, and building the same objects straight from code.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/data/scene_files.h"

namespace bolt::bench {
namespace {

// Covers a number, a vector and a reference to an object, which the scene text gives as a path.
class Mover : public Component {
 public:
  float speed = 0;
  Vec3 heading{0};
  ObjectRef target;
};

// The generated props leave out armor and label, so loading also meets fields that the file
// doesn't mention.
class Health : public Component {
 public:
  int hp = 0;
  float armor = 0;
  Color tint{1};
  std::string label;
};

// Its reference names a component on another object, written as an object path followed by
// "#Health", and its list has a length set by the file.
class Link : public Component {
 public:
  CompRef<Health> peer;
  std::vector<Vec3> waypoints;
};

// The type and field names given here have to match the keys that generateScene() writes.
// buildInCode() looks the same types up through the registry, so this runs before either.
void registerTypes() {
  Registry& r = Registry::get();
  r.type<Mover>("Mover")
      .field("speed", &Mover::speed)
      .field("heading", &Mover::heading)
      .field("target", &Mover::target);
  r.type<Health>("Health")
      .field("hp", &Health::hp)
      .field("armor", &Health::armor)
      .field("tint", &Health::tint)
      .field("label", &Health::label);
  r.type<Link>("Link").field("peer", &Link::peer).field("waypoints", &Link::waypoints);
}

// 100 blocks x 10 buildings x 9 props = 10,100 objects, the props with repeated names.
constexpr int kBlocks = 100, kBuildings = 10, kProps = 9;
// One block holds 1 + 10 x (1 + 9) = 101 objects. The benchmark compares each loaded scene with
// this total.
constexpr int kObjects = kBlocks * (1 + kBuildings * (1 + kProps));

/// A city-like scene: every object has two or three components; a third of the references are
/// forward ones to the next block, the rest relative to a sibling or parent.
std::string generateScene() {
  std::string s = R"({"objects": [)";
  for (int b = 0; b < kBlocks; ++b) {
    if (b) s += ',';
    // The last block wraps round: block 99 points to block 0, the one such reference that goes
    // backward in the file.
    const int next = (b + 1) % kBlocks;
    s += fmt::format(R"({{"name": "Block_{}", "position": [{}, 0, 0], "components": [
      {{"type": "Health", "fields": {{"hp": {}, "armor": 0.5, "tint": "#336699", "label": "block"}}}},
      {{"type": "Mover", "fields": {{"speed": 1.5, "heading": [1, 0, 0], "target": "/Block_{}"}}}}],
      "children": [)",
                     b, b * 40, 100 + b, next);
    for (int k = 0; k < kBuildings; ++k) {
      if (k) s += ',';
      s += fmt::format(R"({{"name": "Building_{}", "position": [0, 0, {}], "rotation": [0, {}, 0], "components": [
        {{"type": "Health", "fields": {{"hp": 50, "armor": 1.25, "label": "building"}}}},
        {{"type": "Link", "fields": {{"peer": "/Block_{}/Building_{}#Health", "waypoints": [[0, 0, 0], [1, 0, 1]]}}}},
        {{"type": "Mover", "fields": {{"speed": 0, "target": ".."}}}}],
        "children": [)",
                       k, k * 12, k * 9, next, k);
      // Names cycle Lamp, Car, Tree, so each building has three of each and a bare name would be
      // ambiguous. The index picks the next one of the same name, counted from 0: prop 1, the
      // first Car, targets "../Car[1]", and prop 7, the third, wraps to "../Car[0]".
      for (int p = 0; p < kProps; ++p) {
        if (p) s += ',';
        const char* name = p % 3 == 0 ? "Lamp" : p % 3 == 1 ? "Car" : "Tree";
        s += fmt::format(R"({{"name": "{}", "position": [{}, 0, 1], "components": [
          {{"type": "Health", "fields": {{"hp": 5, "tint": [0.2, 0.8, 0.2, 1]}}}},
          {{"type": "Mover", "fields": {{"speed": 2, "heading": [0, 0, 1], "target": "../{}[{}]"}}}}]}})",
                         name, p, name, (p / 3 + 1) % 3);
      }
      s += "]}";
    }
    s += "]}";
  }
  s += "]}";
  return s;
}

/// The same shape built straight from code, with fields assigned directly.
void buildInCode(Engine& e, Scene& into) {
  std::vector<Object*> blocks;
  for (int b = 0; b < kBlocks; ++b) {
    Object* block = e.create(fmt::format("Block_{}", b), nullptr, &into);
    block->setLocalPosition({b * 40.0f, 0, 0});
    auto* h = static_cast<Health*>(block->add(Registry::get().of<Health>()));
    h->hp = 100 + b;
    blocks.push_back(block);
    for (int k = 0; k < kBuildings; ++k) {
      Object* building = e.create(fmt::format("Building_{}", k), block);
      building->setLocalPosition({0, 0, k * 12.0f});
      building->setLocalRotation(eulerDegrees({0, k * 9.0f, 0}));
      building->add(Registry::get().of<Health>());
      static_cast<Link*>(building->add(Registry::get().of<Link>()))->waypoints = {Vec3(0), Vec3(1, 0, 1)};
      static_cast<Mover*>(building->add(Registry::get().of<Mover>()))->target = block->ref();
      for (int p = 0; p < kProps; ++p) {
        Object* prop = e.create(p % 3 == 0 ? "Lamp" : p % 3 == 1 ? "Car" : "Tree", building);
        prop->setLocalPosition({static_cast<float>(p), 0, 1});
        prop->add(Registry::get().of<Health>());
        static_cast<Mover*>(prop->add(Registry::get().of<Mover>()))->target = building->ref();
      }
    }
  }
  // Block targets wait for a second pass because block b refers to block b + 1, which doesn't
  // exist yet while b is being built.
  for (int b = 0; b < kBlocks; ++b)
    static_cast<Mover*>(blocks[static_cast<size_t>(b)]->add(Registry::get().of<Mover>()))->target =
        blocks[static_cast<size_t>((b + 1) % kBlocks)]->ref();
}

// Relies on destroyNow() taking the object out of the root list before it returns; otherwise the
// loop would not end.
void clear(Engine& e, Scene& s) {
  while (!s.roots().empty()) e.destroyNow(s.roots().back());
}

void BM_LoadScene10k(benchmark::State& state) {
  registerTypes();
  // mkdtemp() replaces the X's in place, so it needs a writable string that stays alive for the
  // call.
  std::string dirTemplate = (std::filesystem::temp_directory_path() / "bolt_bench_XXXXXX").string();
  const std::filesystem::path root = mkdtemp(dirTemplate.data());
  const std::string text = generateScene();
  std::filesystem::create_directories(root / "scenes");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first load.
  std::ofstream(root / "scenes" / "City.json") << text;

  Engine engine;
  engine.log().echo = false;
  data::SceneLibrary library(root);
  using Clock = std::chrono::steady_clock;
  Clock::duration load{}, parse{}, code{};
  for (auto _ : state) {
    Scene scene(engine, "City", true);
    const auto t0 = Clock::now();
    auto r = library.loadScene(engine, scene, "City");
    const auto t1 = Clock::now();
    // Parses the text already in memory, so this baseline has no file access in it. The parsed
    // value is a temporary destroyed before t2 is read, so freeing it counts as parse time too.
    benchmark::DoNotOptimize(data::Json::parse(text));
    const auto t2 = Clock::now();
    if (!r) {
      state.SkipWithError(r.error().c_str());
      break;
    }
    // A load that dropped objects would look fast, so a wrong count ends the run instead of being
    // averaged in.
    if (scene.objectCount() != kObjects) {
      state.SkipWithError("wrong number of objects");
      break;
    }
    // The t0 to t4 stamps already leave the clearing out; pausing keeps it out of the benchmark's
    // own time as well, which therefore covers load, parse and code build together.
    state.PauseTiming();
    clear(engine, scene);
    state.ResumeTiming();
    const auto t3 = Clock::now();
    buildInCode(engine, scene);
    const auto t4 = Clock::now();
    state.PauseTiming();
    clear(engine, scene);
    state.ResumeTiming();
    // Reached once both checks have passed, so a failed iteration adds nothing to the three sums.
    load += t1 - t0;
    parse += t2 - t1;
    code += t4 - t3;
  }
  const auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["load_ms"] = ms(load);
  state.counters["parse_ms"] = ms(parse);
  state.counters["code_ms"] = ms(code);
  // Both values are means over the same iterations: a load of 30 ms against a parse of 10 ms gives
  // 3.
  state.counters["load_vs_parse"] = ms(load) / ms(parse);
  state.counters["load_vs_code"] = ms(load) / ms(code);
  state.counters["bytes"] = static_cast<double>(text.size());
  // With an error code, a failed removal does not throw, so leftover files can't spoil a finished
  // measurement.
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_LoadScene10k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace bolt::bench
