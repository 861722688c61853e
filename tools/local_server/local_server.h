#pragma once
// A local stand-in for the maker's server: the cross-promotion feed, its pictures and the time
// service, on 127.0.0.1, for tests, benchmarks and offline play.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/result.h"

namespace httplib {
class Server;
}

namespace bolt::tools {

/// Written in the feed files where the server's own address goes; replaced when served.
inline constexpr std::string_view kBasePlaceholder = "{{base}}";

/// What the server answers from.
struct LocalServerConfig {
  /// Holds games.json (served at /games/getjson), offline.json (/games/offline.json) and
  /// pictures/ (/pictures/NAME).
  std::filesystem::path feedDir;
  /// 0 picks any free port.
  int port = 0;
  /// Answered by /time instead of the clock when set ("YYYY-MM-DD/HH:MM:SS").
  std::string fixedTime;
  /// Writes one line per request to standard error.
  bool logRequests = false;
};

/// The server, answering on its own threads from `start` until `stop` or destruction.
class LocalServer {
 public:
  /// Checks the configuration, listens on 127.0.0.1 and returns once connections are accepted.
  static Result<std::unique_ptr<LocalServer>> start(LocalServerConfig config);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int port() const { return port_; }
  /// "http://127.0.0.1:PORT", which also replaces kBasePlaceholder in the feed.
  const std::string& baseUrl() const { return baseUrl_; }
  /// Stops accepting, lets the running answers finish and joins the threads. Idempotent.
  void stop();
  /// Moves the fixed time ("YYYY-MM-DD/HH:MM:SS"; empty: the clock again) while the server
  /// runs, so a test can let days pass; a malformed time is refused and changes nothing.
  Result<void> setFixedTime(std::string fixedTime);

 private:
  explicit LocalServer(LocalServerConfig config);
  void addRoutes();

  std::string fixedTime() const;

  LocalServerConfig config_;
  mutable std::mutex timeMutex_;  // guards config_.fixedTime against the answering threads
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  std::atomic<bool> listenEnded_{false};
  int port_ = 0;
  std::string baseUrl_;
};

/// The time service's answer for `t` in UTC: "YYYY-MM-DD/HH:MM:SS".
std::string timeAnswer(std::chrono::system_clock::time_point t);
/// Whether `text` is a well-formed time answer (digits in range, the two separators).
bool isTimeAnswer(std::string_view text);
/// Binds `http` to 127.0.0.1 (`port` 0: any free one) ready for many connections at once (a
/// thread pool, a wide backlog, short-lived idle connections, a port that is taken refused).
/// Returns the port, or -1. Before `listen_after_bind`; routes may come later.
int bindLoopback(httplib::Server& http, int port);
/// A name the picture route serves: letters, digits, '.', '_' and '-', not starting with '.'.
bool isPlainFileName(std::string_view name);

}  // namespace bolt::tools
