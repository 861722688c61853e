// Per-frame hook dispatch: the update pass against a plain loop of the same virtual calls,
// and what components without an update hook add to a frame.
#include <memory>
#include <vector>

#include "bench/core/bench_compare.h"
#include "platform/core/engine.h"

namespace bolt::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Counter : public Component {
 public:
  static void reflect() { Registry::get().type<Counter>("Counter"); }
  long count = 0;
  void update() override { ++count; }
};

/// Hooks that run once (enable, start) but nothing per frame.
class Inert : public Component {
 public:
  static void reflect() { Registry::get().type<Inert>("Inert"); }
  int started = 0;
  void onEnable() override {}
  void start() override { ++started; }
};

std::unique_ptr<Engine> engineWith(int counters, int inert, std::vector<Component*>* all = nullptr) {
  auto e = std::make_unique<Engine>();
  e->log().echo = false;
  for (int i = 0; i < counters; ++i) {
    Component* c = e->create("counter")->add<Counter>();
    if (all) all->push_back(c);
  }
  for (int i = 0; i < inert; ++i) e->create("inert")->add<Inert>();
  e->frame(kFrame);  // runs the starts, so that the timed frames are steady ones
  return e;
}

// Kept out of line so that the compiler cannot see which type it calls.
[[gnu::noinline]] void plainLoop(const std::vector<Component*>& all) {
  for (Component* c : all) c->update();
}

void BM_UpdateDispatch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Component*> all;
  auto e = engineWith(n, 0, &all);
  compare(state, n, [&] { e->frame(kFrame); }, [&] { plainLoop(all); });
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

void BM_ComponentsWithoutUpdate(benchmark::State& state) {
  const int inert = static_cast<int>(state.range(0));
  auto with = engineWith(1000, inert);
  auto without = engineWith(1000, 0);
  // Per item here means per frame: the ratio is frame time with them over frame time without.
  compare(state, 1, [&] { with->frame(kFrame); }, [&] { without->frame(kFrame); });
}
BENCHMARK(BM_ComponentsWithoutUpdate)->Arg(100000);

}  // namespace
}  // namespace bolt::bench
