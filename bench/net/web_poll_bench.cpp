// What web requests cost a frame: a hundred requests at once to the local server, polled from
// a 60 Hz frame loop, against polling a client with nothing in flight in the same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/core/bench_compare.h"
#include "platform/net/web_client.h"
#include "tools/local_server/local_server.h"

namespace bolt::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRequests = 100;
constexpr auto kFrame = std::chrono::microseconds(16'667);

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

/// Per batch: issue the requests (as an update would), then one poll per frame until all are done.
template <class Issue, class Done>
void pollBatches(benchmark::State& state, net::WebClient& client, Issue issue, Done allDone) {
  net::WebClient idle;
  Clock::duration worst{}, idleWorst{}, total{}, idleTotal{}, issuing{};
  long polls = 0, overBudget = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    issue();
    issuing += Clock::now() - t0;
    auto nextFrame = Clock::now();
    do {
      nextFrame += kFrame;
      std::this_thread::sleep_until(nextFrame);
      const auto a = Clock::now();
      client.poll();
      const auto b = Clock::now();
      idle.poll();
      const auto c = Clock::now();
      worst = std::max(worst, b - a);
      idleWorst = std::max(idleWorst, c - b);
      total += b - a;
      idleTotal += c - b;
      ++polls;
      overBudget += (b - a) > 1ms;
    } while (!allDone());
  }
  state.counters["worst_poll_us"] = micros(worst);
  state.counters["mean_poll_us"] = micros(total) / static_cast<double>(polls);
  state.counters["idle_worst_us"] = micros(idleWorst);
  state.counters["idle_mean_us"] = micros(idleTotal) / static_cast<double>(polls);
  state.counters["ratio"] = micros(total) / std::max(micros(idleTotal), 1e-9);
  state.counters["polls_over_1ms_pct"] = 100.0 * static_cast<double>(overBudget) / static_cast<double>(polls);
  state.counters["frames_per_batch"] = static_cast<double>(polls) / static_cast<double>(state.iterations());
  state.counters["issue_us_per_request"] = micros(issuing) / static_cast<double>(state.iterations() * kRequests);
}

std::unique_ptr<tools::LocalServer> startServer(benchmark::State& state) {
  auto server = tools::LocalServer::start({BOLT_FEED_DIR, 0, "2030-01-01/12:00:00", false});
  if (!server) {
    state.SkipWithError(server.error().c_str());
    return nullptr;
  }
  return std::move(*server);
}

void BM_HundredFeedRequests(benchmark::State& state) {
  auto server = startServer(state);
  if (!server) return;
  net::WebClient client;
  std::vector<net::WebRequest> requests;
  const std::string url = server->baseUrl() + "/games/getjson";
  pollBatches(
      state, client,
      [&] {
        requests.clear();
        for (int i = 0; i < kRequests; ++i) requests.push_back(client.get(url));
      },
      [&] { return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r.done(); }); });
  for (const auto& r : requests)
    if (!r.ok()) state.SkipWithError(r.error().c_str());
}
BENCHMARK(BM_HundredFeedRequests)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Icons decode inside the poll that completes them, so this shows what decoding adds to a frame.
void BM_HundredIconDownloads(benchmark::State& state) {
  auto server = startServer(state);
  if (!server) return;
  net::WebClient client;
  std::vector<net::PictureRequest> requests;
  const std::string url = server->baseUrl() + "/pictures/racer_icon.png";
  pollBatches(
      state, client,
      [&] {
        requests.clear();
        for (int i = 0; i < kRequests; ++i) requests.push_back(client.getPicture(url, net::PictureConversion::OpaqueCentred));
      },
      [&] { return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r.done(); }); });
  for (const auto& r : requests)
    if (!r.ok()) state.SkipWithError(r.error().c_str());
}
BENCHMARK(BM_HundredIconDownloads)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The header check that guards every decode, against the decode itself, for the sample feed's
// three kinds of picture: an icon (96 x 96 PNG), a banner (320 x 100 JPEG), a full-screen
// picture (240 x 400 JPEG).
void BM_DecodePicture(benchmark::State& state) {
  static const char* const kNames[] = {"racer_icon.png", "racer_banner.jpg", "racer_full.jpg"};
  const std::string name = kNames[state.range(0)];
  std::ifstream in(std::string(BOLT_FEED_DIR) + "/pictures/" + name, std::ios::binary);
  std::vector<uint8_t> bytes;
  for (char c; in.get(c);) bytes.push_back(static_cast<uint8_t>(c));
  state.SetLabel(name);
  compare(
      state, 1,
      [&] {
        auto p = net::decodePicture(bytes, net::PictureConversion::OpaqueCentred);
        benchmark::DoNotOptimize(p);
      },
      [&] {
        auto h = net::readPictureHeader(bytes);
        benchmark::DoNotOptimize(h);
      });
}
BENCHMARK(BM_DecodePicture)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bolt::bench
