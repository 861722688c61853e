#pragma once
// Helpers of the network tests: a real cpp-httplib server on 127.0.0.1 with the test's own
// handlers, and a frame-like poll loop.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/net/web_client.h"

namespace bolt::test {

/// Routes are added to `http()` before `start()`; answers come from the server's own threads.
class TestServer {
 public:
  TestServer();
  /// Answers https with this certificate and key (PEM files).
  TestServer(const std::string& certFile, const std::string& keyFile);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  httplib::Server& http() { return *http_; }
  void start();
  void stop();
  int port() const { return port_; }
  std::string url(std::string_view path) const;
  /// Sleeps up to `d`, waking when the server stops, so a slow handler never holds up a test's end.
  void nap(std::chrono::milliseconds d);
  bool stopping() const { return stopping_; }

 private:
  std::unique_ptr<httplib::Server> http_;
  std::string scheme_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
};

/// Polls as a frame loop would (about 1 ms apart) until `done` holds; false after `timeout`.
bool pumpUntil(net::WebClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10'000));

/// A port on 127.0.0.1 with nothing listening (it was bound a moment ago and released).
int closedPort();

}  // namespace bolt::test
