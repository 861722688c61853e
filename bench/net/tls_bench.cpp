// What an HTTPS request costs the main loop: a local HTTPS server with a certificate made at run
// time, trusted through a bundle of the system's authorities plus that certificate, so that
// reading the bundle costs what the system bundle costs. The client that keeps the store it read
// against one that reads it for every connection, in the same run.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/net/web_client.h"
#include "tools/local_server/local_server.h"

namespace bolt::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// A self-signed certificate, the trust bundle and an HTTPS server answering on 127.0.0.1 with
/// a fresh connection for every request (as the feed, the time check and the pictures, made
/// minutes apart or to other hosts, would get).
class HttpsServer {
 public:
  static std::unique_ptr<HttpsServer> start(std::string& why) {
    auto s = std::unique_ptr<HttpsServer>(new HttpsServer());
    fs::create_directories(s->dir_);
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                             "subjectAltName=IP:127.0.0.1 -keyout '" + s->key() + "' -out '" + s->cert() +
                             "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return why = "no openssl command to make a certificate with", nullptr;
    std::ifstream system(kSystemBundle), own(s->cert());
    if (!system) return why = std::string("no system bundle at ") + kSystemBundle, nullptr;
    std::ofstream bundle(s->bundle());
    bundle << system.rdbuf() << own.rdbuf();
    bundle.close();

    s->http_ = std::make_unique<httplib::SSLServer>(s->cert().c_str(), s->key().c_str());
    s->http_->Get("/time", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Connection", "close");
      res.set_content("2030-01-01/12:00:00", "text/plain");
    });
    s->port_ = tools::bindLoopback(*s->http_, 0);
    if (s->port_ <= 0) return why = "cannot listen on 127.0.0.1", nullptr;
    s->thread_ = std::thread([p = s.get()] { p->http_->listen_after_bind(); });
    while (!s->http_->is_running()) std::this_thread::sleep_for(1ms);
    return s;
  }
  ~HttpsServer() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string bundle() const { return (dir_ / "bundle.pem").string(); }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/time"; }

 private:
  HttpsServer() : dir_(fs::temp_directory_path() / ("bolt_tls_bench_" + std::to_string(::getpid()))) {}
  std::string cert() const { return (dir_ / "cert.pem").string(); }
  std::string key() const { return (dir_ / "key.pem").string(); }

  fs::path dir_;
  std::unique_ptr<httplib::SSLServer> http_;
  std::thread thread_;
  int port_ = 0;
};

HttpsServer* sharedServer(benchmark::State& state) {
  static std::string why;
  static std::unique_ptr<HttpsServer> server = HttpsServer::start(why);
  if (!server) state.SkipWithError(why.c_str());
  return server.get();
}

/// One request at a time, polled as often as a frame loop would let it (a short sleep between
/// polls); the time inside the polls is the main loop's share of the request.
struct RequestCost {
  Clock::duration inPolls{};
  Clock::duration worstPoll{};
};

RequestCost oneRequest(net::WebClient& client, const std::string& url, std::string& error) {
  RequestCost cost;
  net::WebRequest r = client.get(url, net::RequestKind::Time);
  while (!r.done()) {
    const auto a = Clock::now();
    client.poll();
    const auto took = Clock::now() - a;
    cost.inPolls += took;
    cost.worstPoll = std::max(cost.worstPoll, took);
    std::this_thread::sleep_for(200us);
  }
  if (!r.ok()) error = r.error();
  return cost;
}

// Both clients make one request per iteration, interleaved, so the machine's load falls on both
// alike; the first request of the kept store (which reads it) is made before the timing.
void BM_HttpsRequestMainLoopTime(benchmark::State& state) {
  HttpsServer* server = sharedServer(state);
  if (!server) return;
  net::WebClient kept(net::TrustSettings{server->bundle()});
  net::WebClient fresh(net::TrustSettings{server->bundle(), std::chrono::seconds(0)});
  std::string error;
  const RequestCost reading = oneRequest(kept, server->url(), error);
  RequestCost keptTotal, freshTotal;
  for (auto _ : state) {
    const RequestCost k = oneRequest(kept, server->url(), error);
    const RequestCost f = oneRequest(fresh, server->url(), error);
    keptTotal.inPolls += k.inPolls;
    freshTotal.inPolls += f.inPolls;
    keptTotal.worstPoll = std::max(keptTotal.worstPoll, k.worstPoll);
    freshTotal.worstPoll = std::max(freshTotal.worstPoll, f.worstPoll);
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
  const double n = static_cast<double>(state.iterations());
  state.counters["kept_ms_per_request"] = millis(keptTotal.inPolls) / n;
  state.counters["fresh_ms_per_request"] = millis(freshTotal.inPolls) / n;
  state.counters["kept_worst_poll_ms"] = millis(keptTotal.worstPoll);
  state.counters["fresh_worst_poll_ms"] = millis(freshTotal.worstPoll);
  state.counters["kept_first_request_ms"] = millis(reading.inPolls);
  state.counters["ratio"] = millis(keptTotal.inPolls) / std::max(millis(freshTotal.inPolls), 1e-9);
}
BENCHMARK(BM_HttpsRequestMainLoopTime)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bolt::bench
