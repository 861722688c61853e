/*
 * Runs an HTTP or HTTPS server on a thread of its own and gives tests a poll loop to drive the
 * client from theirs. start() binds first, so the port is known before the listening thread
 * exists, and returns once the server reports that it is running. stop() raises the flag that
 * nap() and the handlers watch, then joins that thread.
 */
#include "tests/net/test_server.h"

#include "tools/local_server/local_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace bolt::test {

TestServer::TestServer() : http_(std::make_unique<httplib::Server>()), scheme_("http") {}

TestServer::TestServer(const std::string& certFile, const std::string& keyFile)
    : http_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), scheme_("https") {}

TestServer::~TestServer() { stop(); }

void TestServer::start() {
  port_ = tools::bindLoopback(*http_, 0);
  if (port_ <= 0) throw std::runtime_error("the test server cannot listen");
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void TestServer::stop() {
  if (!thread_.joinable()) return;
  // Raised before the join, so a handler asleep in nap() returns within about 5 ms instead of
  // sleeping out its time.
  stopping_ = true;
  http_->stop();
  thread_.join();
}

std::string TestServer::url(std::string_view path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void TestServer::nap(std::chrono::milliseconds d) {
  const auto end = std::chrono::steady_clock::now() + d;
  while (!stopping_ && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool pumpUntil(net::WebClient& client, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The condition is tested after a poll and before the clock, so even a zero timeout gets one
  // poll and one chance.
  while (true) {
    client.poll();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int closedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname() then reads back.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot find a free port");
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace bolt::test
