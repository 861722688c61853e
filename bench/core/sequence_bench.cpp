// Sequences: what waiting ones cost per frame, and what resuming one costs against resuming
// a bare coroutine.
#include <coroutine>
#include <memory>
#include <vector>

#include "bench/core/bench_compare.h"
#include "platform/core/engine.h"

namespace bolt::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<Engine> quietEngine() {
  auto e = std::make_unique<Engine>();
  e->log().echo = false;
  return e;
}

Sequence waitLong(bool real) {
  if (real) co_await waitReal(1e6f);
  else co_await wait(1e6f);
}

std::unique_ptr<Engine> engineWaiting(int n) {
  auto e = quietEngine();
  for (int i = 0; i < n; ++i) e->activeScene().startSequence(waitLong(i % 2 == 1));
  e->frame(kFrame);
  return e;
}

void BM_WaitingSequencesPerFrame(benchmark::State& state) {
  auto many = engineWaiting(static_cast<int>(state.range(0)));
  auto few = engineWaiting(100);
  // Per item means per frame: the ratio is a frame with many waiting over one with 100.
  compare(state, 1, [&] { many->frame(kFrame); }, [&] { few->frame(kFrame); });
}
BENCHMARK(BM_WaitingSequencesPerFrame)->Arg(10000);

/// The least a coroutine resume can cost: a bare coroutine that suspends forever in a loop.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> h;
};

Bare bareLoop(long* count) {
  for (;;) {
    co_await std::suspend_always{};
    ++*count;
  }
}

Sequence everyFrame(long* count) {
  for (;;) {
    co_await nextFrame();
    ++*count;
  }
}

Sequence everyTimer(long* count) {
  for (;;) {
    co_await wait(0.001f);  // due again on every frame
    ++*count;
  }
}

template <Sequence (*Body)(long*)>
void resumeBench(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  long engineCount = 0, bareCount = 0;
  auto e = quietEngine();
  for (int i = 0; i < n; ++i) e->activeScene().startSequence(Body(&engineCount));
  std::vector<Bare> bare;
  for (int i = 0; i < n; ++i) bare.push_back(bareLoop(&bareCount));
  // Starting runs a sequence to its first wait and the warm-up frame resumes it once; the same
  // for the bare ones.
  for (int pass = 0; pass < 2; ++pass)
    for (Bare& b : bare) b.h.resume();
  e->frame(kFrame);

  compare(state, n, [&] { e->frame(kFrame); }, [&] {
    for (Bare& b : bare) b.h.resume();
  });
  if (engineCount != bareCount) state.SkipWithError("the engine did not resume every sequence once a frame");
  for (Bare& b : bare) b.h.destroy();
}

void BM_ResumeNextFrame(benchmark::State& state) { resumeBench<everyFrame>(state); }
void BM_ResumeDueTimer(benchmark::State& state) { resumeBench<everyTimer>(state); }
BENCHMARK(BM_ResumeNextFrame)->Arg(10000);
BENCHMARK(BM_ResumeDueTimer)->Arg(10000);

}  // namespace
}  // namespace bolt::bench
