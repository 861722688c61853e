#pragma once
// Runs a subject and its baseline interleaved in every iteration, so that both see the same
// machine state, and reports each one's cost per item and the ratio of those costs.
#include <benchmark/benchmark.h>

#include <chrono>

namespace bolt::bench {

/// `subject` handles `subjectItems` items per call, `baseline` handles `baselineItems`.
template <class Subject, class Baseline>
void compare(benchmark::State& state, double subjectItems, Subject subject, double baselineItems, Baseline baseline) {
  using Clock = std::chrono::steady_clock;
  Clock::duration subjectTime{}, baselineTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    subject();
    const auto t1 = Clock::now();
    baseline();
    const auto t2 = Clock::now();
    subjectTime += t1 - t0;
    baselineTime += t2 - t1;
  }
  auto perItem = [&](Clock::duration d, double items) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    return static_cast<double>(ns) / (static_cast<double>(state.iterations()) * items);
  };
  const double s = perItem(subjectTime, subjectItems), b = perItem(baselineTime, baselineItems);
  state.counters["ns_per_item"] = s;
  state.counters["baseline_ns_per_item"] = b;
  state.counters["ratio"] = s / b;
}

template <class Subject, class Baseline>
void compare(benchmark::State& state, double items, Subject subject, Baseline baseline) {
  compare(state, items, subject, items, baseline);
}

}  // namespace bolt::bench
