#include "tools/local_server/local_server.h"

#include <fmt/format.h>
#include <httplib.h>

#include <sys/socket.h>

#include <cctype>
#include <ctime>
#include <fstream>
#include <iostream>

namespace bolt::tools {

namespace fs = std::filesystem;

namespace {

// Answers are small files; the threads are there for the connections of several clients.
constexpr size_t kThreads = 16;
// The library listens with a backlog of 5: a hundred connects at once would see dropped SYNs
// and retry after a second or more.
constexpr int kBacklog = 256;

bool readFile(const fs::path& path, std::string& out) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  const auto size = fs::file_size(path, ec);
  if (ec) return false;
  std::ifstream in(path, std::ios::binary);
  out.resize(static_cast<size_t>(size));
  return in.read(out.data(), static_cast<std::streamsize>(size)) && in.gcount() == static_cast<std::streamsize>(size);
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

const char* pictureType(const fs::path& name) {
  const std::string ext = name.extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return nullptr;
}

int digits(std::string_view s, size_t at, size_t count) {
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

}  // namespace

std::string timeAnswer(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&secs, &utc);
  return fmt::format("{:04}-{:02}-{:02}/{:02}:{:02}:{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec);
}

bool isTimeAnswer(std::string_view s) {
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != '/' || s[13] != ':' || s[16] != ':') return false;
  const int year = digits(s, 0, 4), month = digits(s, 5, 2), day = digits(s, 8, 2);
  const int hour = digits(s, 11, 2), minute = digits(s, 14, 2), second = digits(s, 17, 2);
  return year >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

int bindLoopback(httplib::Server& http, int port) {
  http.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  // Idle keep-alive connections hold a pool thread each, and stop() waits for them: let them
  // go after a second.
  http.set_keep_alive_max_count(100);
  http.set_keep_alive_timeout(1);
  // An answer goes out as headers and body in two writes; with Nagle on, the body of a
  // reused connection waits for the client's delayed ACK (40 ms).
  http.set_tcp_nodelay(true);
  // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second server share a
  // port that is taken instead of refusing it. Only the listening socket passes through here.
  auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
  http.set_socket_options([listening](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    *listening = sock;
  });
  const std::string host = "127.0.0.1";
  const int bound = port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) return -1;
  // listen() again on a listening socket only changes its backlog.
  if (*listening != INVALID_SOCKET) ::listen(*listening, kBacklog);
  return bound;
}

LocalServer::LocalServer(LocalServerConfig config) : config_(std::move(config)), http_(std::make_unique<httplib::Server>()) {}

LocalServer::~LocalServer() { stop(); }

Result<std::unique_ptr<LocalServer>> LocalServer::start(LocalServerConfig config) {
  std::error_code ec;
  if (!fs::is_directory(config.feedDir, ec)) return fail(fmt::format("no feed folder at {}", config.feedDir.string()));
  if (!config.fixedTime.empty() && !isTimeAnswer(config.fixedTime))
    return fail(fmt::format("fixed time \"{}\" is not of the form YYYY-MM-DD/HH:MM:SS", config.fixedTime));
  if (config.port < 0 || config.port > 65535) return fail(fmt::format("port {} is out of range", config.port));

  std::unique_ptr<LocalServer> server(new LocalServer(std::move(config)));
  httplib::Server& http = *server->http_;
  server->addRoutes();
  const int wanted = server->config_.port;
  const int port = bindLoopback(http, wanted);
  if (port <= 0) return fail(fmt::format("cannot listen on 127.0.0.1:{}", wanted));
  server->port_ = port;
  server->baseUrl_ = fmt::format("http://127.0.0.1:{}", port);

  LocalServer* s = server.get();
  server->thread_ = std::thread([s] {
    s->http_->listen_after_bind();
    s->listenEnded_ = true;
  });
  // stop() only reaches a server that runs, so hand it out once it does.
  while (!http.is_running() && !server->listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (server->listenEnded_) return fail(fmt::format("the server on {} ended at once", server->baseUrl_));
  return server;
}

void LocalServer::stop() {
  if (!thread_.joinable()) return;
  http_->stop();
  thread_.join();
}

Result<void> LocalServer::setFixedTime(std::string fixedTime) {
  if (!fixedTime.empty() && !isTimeAnswer(fixedTime))
    return fail(fmt::format("fixed time \"{}\" is not of the form YYYY-MM-DD/HH:MM:SS", fixedTime));
  std::lock_guard lock(timeMutex_);
  config_.fixedTime = std::move(fixedTime);
  return {};
}

std::string LocalServer::fixedTime() const {
  std::lock_guard lock(timeMutex_);
  return config_.fixedTime;
}

void LocalServer::addRoutes() {
  httplib::Server& http = *http_;
  auto feed = [this](const char* file) {
    return [this, file](const httplib::Request&, httplib::Response& res) {
      std::string text;
      if (!readFile(config_.feedDir / file, text)) {
        res.status = 404;
        res.set_content(fmt::format("no {} in the feed folder", file), "text/plain");
        return;
      }
      replaceAll(text, kBasePlaceholder, baseUrl_);
      res.set_content(text, "application/json; charset=utf-8");
    };
  };
  http.Get("/games/getjson", feed("games.json"));
  http.Get("/games/offline.json", feed("offline.json"));

  http.Get("/time", [this](const httplib::Request&, httplib::Response& res) {
    const std::string fixed = fixedTime();
    const std::string answer = fixed.empty() ? timeAnswer(std::chrono::system_clock::now()) : fixed;
    res.set_content(answer, "text/plain");
  });

  // The path arrives decoded, so "%2e%2e%2f" is "../" by now and the name check sees it.
  http.Get(R"(/pictures/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    const char* type = pictureType(name);
    if (!isPlainFileName(name) || !type) {
      res.status = 400;
      res.set_content("pictures are asked for by a plain .png or .jpg file name", "text/plain");
      return;
    }
    std::string bytes;
    if (!readFile(config_.feedDir / "pictures" / name, bytes)) {
      res.status = 404;
      res.set_content("no such picture", "text/plain");
      return;
    }
    res.set_content(bytes, type);
  });

  if (config_.logRequests) {
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::cerr << fmt::format("{} {} {}\n", req.method, req.path, res.status);
    });
  }
}

}  // namespace bolt::tools
