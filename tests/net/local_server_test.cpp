// The local feed, picture and time server: its routes, the traversal guard, the sample feed in
// content/feed, and the boltcity_server executable.
#include "tools/local_server/local_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/net/web_client.h"
#include "tests/net/picture_files.h"
#include "tests/net/test_server.h"
#include "tests/support/temp_dir.h"

namespace bolt::tools {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The temporary stream is closed at the end of the statement, so the file is complete before a
// server reads it. Binary mode matters because pictures are written through here too.
void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string bytesText(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

/// A feed folder with a picture, a file that is no picture, and secrets next to and above it.
class LocalServerTest : public ::testing::Test {
 protected:
  // The files are in place before the server starts. Port 0 asks the system for a free port, so
  // tests can run side by side, and the fixed time makes the answer of /time predictable.
  void SetUp() override {
    feed = dir / "feed";
    fs::create_directories(feed / "pictures");
    write(feed / "games.json", R"({"title": "t", "games": [{"icon": "{{base}}/pictures/a.png", "image": "{{base}}/x"}]})");
    write(feed / "offline.json", R"({"title": "static", "games": []})");
    write(feed / "secret.json", "feed-folder secret");
    write(dir / "secret.txt", "outside secret");
    write(feed / "pictures" / "notes.txt", "not a picture");
    png = bytesText(test::encodePng(1, 1, {1, 2, 3, 255}));
    write(feed / "pictures" / "a.png", png);
    auto started = LocalServer::start({feed, 0, "2024-02-29/23:59:58", false});
    ASSERT_TRUE(started) << started.error();
    server = std::move(*started);
  }

  /// Sends the path exactly as written: no encoding, no dot-segment squashing.
  httplib::Result rawGet(const std::string& path) {
    httplib::Client c("127.0.0.1", server->port());
    c.set_url_encode(false);
    return c.Get(path);
  }

  // Declared before the server, so it is destroyed after it and the folder outlives the server
  // that reads from it.
  test::TempDir dir;
  fs::path feed;
  std::string png;
  std::unique_ptr<LocalServer> server;
};

TEST_F(LocalServerTest, ServesFeedTimeAndPictures) {
  const std::string base = server->baseUrl();
  EXPECT_EQ(base, "http://127.0.0.1:" + std::to_string(server->port()));
  // An empty type means the Content-Type header is not checked.
  struct Case {
    std::string path;
    int status;
    std::string body;
    std::string type;
  };
  const Case cases[] = {
      {"/games/getjson", 200,
       R"({"title": "t", "games": [{"icon": ")" + base + R"(/pictures/a.png", "image": ")" + base + R"(/x"}]})",
       "application/json; charset=utf-8"},
      {"/games/offline.json", 200, R"({"title": "static", "games": []})", "application/json; charset=utf-8"},
      {"/time", 200, "2024-02-29/23:59:58", "text/plain"},
      {"/pictures/a.png", 200, png, "image/png"},
      {"/pictures/b.png", 404, "no such picture", "text/plain"},
      {"/games/other", 404, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto res = rawGet(c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->body, c.body);
    if (!c.type.empty()) {
      EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
    }
  }
}

// The expected status is 400 and not 404: the name itself has to be refused, before it matters
// whether such a file exists. Several of these paths do point at files the fixture wrote.
TEST_F(LocalServerTest, PictureNamesCannotLeaveThePictureFolder) {
  // The list covers plain and percent-encoded dots and slashes, a backslash (%5C), an absolute
  // path, a hidden file, a file without a picture extension, a zero byte that could cut the name
  // short, and a subfolder.
  const char* paths[] = {
      "/pictures/../secret.json",      "/pictures/..%2Fsecret.json",  "/pictures/%2e%2e%2fsecret.json",
      "/pictures/..%2F..%2Fsecret.txt", "/pictures/..%5Csecret.json", "/pictures/%2Fetc%2Fhostname",
      "/pictures/.hidden.png",         "/pictures/notes.txt",         "/pictures/a.png%00.txt",
      "/pictures/sub%2Fa.png",
  };
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    auto res = rawGet(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    // Both secret files contain this word, so its absence shows that neither their text nor their
    // names reached the answer.
    EXPECT_EQ(res->body.find("secret"), std::string::npos);
  }
}

TEST_F(LocalServerTest, RefusesABadConfiguration) {
  struct Case {
    LocalServerConfig config;
    std::string error;
  };
  // Each configuration has one thing wrong with it. The third takes the port the fixture's server
  // is already listening on, and the fourth is above 65535, the highest TCP port.
  const Case cases[] = {
      {{dir / "nowhere", 0, "", false}, "no feed folder at " + (dir / "nowhere").string()},
      {{feed, 0, "2024-13-01/00:00:00", false}, "fixed time \"2024-13-01/00:00:00\" is not of the form YYYY-MM-DD/HH:MM:SS"},
      {{feed, server->port(), "", false}, "cannot listen on 127.0.0.1:" + std::to_string(server->port())},
      {{feed, 70000, "", false}, "port 70000 is out of range"},
  };
  for (const Case& c : cases) {
    auto r = LocalServer::start(c.config);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.error);
  }
}

TEST(TimeAnswer, FormatAndCheck) {
  using namespace std::chrono;
  // A leap day two seconds before midnight exercises the date and all three time fields at once.
  const auto leapEve = sys_days{2024y / February / 29} + 23h + 59min + 58s;
  EXPECT_EQ(timeAnswer(leapEve), "2024-02-29/23:59:58");
  EXPECT_EQ(timeAnswer(sys_days{2025y / January / 2} + 3h + 4min + 5s), "2025-01-02/03:04:05");

  for (const char* good : {"2024-02-29/23:59:58", "0000-01-01/00:00:00"}) EXPECT_TRUE(isTimeAnswer(good)) << good;
  // Each string breaks the form in one way: separator, missing zero, month 0, day 32, hour 24,
  // minute 60, a letter for a digit, nothing at all, and a character too many.
  for (const char* bad : {"2024-02-29 23:59:58", "2024-2-29/23:59:58", "2024-00-10/10:00:00", "2024-01-32/10:00:00",
                          "2024-01-10/24:00:00", "2024-01-10/10:60:00", "2024-01-10/10:00:0x", "", "2024-01-10/10:00:00Z"})
    EXPECT_FALSE(isTimeAnswer(bad)) << bad;
}

// An empty fixed time makes the server use the clock. The feed folder is empty, which is enough to
// start and to answer /time.
TEST(TimeAnswer, ClockTimeIsUtcNow) {
  test::TempDir dir;
  auto server = LocalServer::start({dir.path(), 0, "", false});
  ASSERT_TRUE(server) << server.error();
  // The two readings bracket the request, so the test needs no tolerance: a second that ticks over
  // in between still leaves the answer within them.
  const auto before = std::chrono::system_clock::now();
  httplib::Client c("127.0.0.1", (*server)->port());
  auto res = c.Get("/time");
  const auto after = std::chrono::system_clock::now();
  ASSERT_TRUE(res);
  ASSERT_TRUE(isTimeAnswer(res->body)) << res->body;
  EXPECT_GE(res->body, timeAnswer(before));
  EXPECT_LE(res->body, timeAnswer(after));  // the fixed-width form sorts like the time itself
}

// The shipped sample feed: the shape the cross-promotion loaders read, and every picture it
// names downloads and decodes through the game's own client.
TEST(SampleFeed, EveryEntryAndPictureLoads) {
  const fs::path feedDir = BOLT_FEED_DIR;
  auto server = LocalServer::start({feedDir, 0, "", false});
  ASSERT_TRUE(server) << server.error();
  net::WebClient client;

  // The game's own entry in a feed carries other keys than the entries for other games, so each
  // feed lists both sets.
  struct Feed {
    const char* path;
    std::vector<const char*> otherKeys, ownKeys;
  };
  const Feed feeds[] = {
      {"/games/getjson", {"icon", "linkofgame", "image", "fullimage", "GameName"}, {"BannerAd", "Interstitial", "Slider"}},
      {"/games/offline.json", {"icon", "linkofgame"}, {"icon", "linkofgame"}},
  };
  for (const Feed& f : feeds) {
    SCOPED_TRACE(f.path);
    net::WebRequest r = client.get((*server)->baseUrl() + f.path);
    ASSERT_TRUE(test::pumpUntil(client, [&] { return r.done(); }));
    ASSERT_TRUE(r.ok()) << r.error();
    // A placeholder left in the text would mean that the server had not put its address in, and
    // the picture addresses taken from it below could not be fetched.
    EXPECT_EQ(r.text().find(kBasePlaceholder), std::string::npos);
    const auto json = nlohmann::json::parse(r.text());
    ASSERT_TRUE(json.contains("title"));
    ASSERT_GE(json.at("games").size(), 3u);

    std::vector<net::PictureRequest> pictures;
    int own = 0;
    for (const auto& game : json.at("games")) {
      const bool isOwn = game.at("packagename") == "com.boltworks.boltcity";
      own += isOwn;
      for (const char* key : isOwn ? f.ownKeys : f.otherKeys) {
        ASSERT_TRUE(game.contains(key)) << game.dump() << " lacks " << key;
        // Calling get<std::string> on a number or an object would throw, so values of other types
        // are taken as their JSON text.
        const std::string value = game.at(key).is_string() ? game.at(key).get<std::string>() : game.at(key).dump();
        if (std::string(key) == "icon" || std::string(key) == "image" || std::string(key) == "fullimage")
          pictures.push_back(client.getPicture(value, net::PictureConversion::OpaqueCentred));
      }
    }
    // The feed must list this game exactly once; otherwise the choice of keys above would have
    // left one of the two sets unchecked.
    EXPECT_EQ(own, 1);
    // The downloads were all started above and now run together. The wait ends when the last of
    // them is done, whether it succeeded or not, and the loop below reports each failure by
    // itself.
    ASSERT_TRUE(test::pumpUntil(client, [&] {
      for (const auto& p : pictures)
        if (!p.done()) return false;
      return true;
    }));
    for (const auto& p : pictures) {
      EXPECT_TRUE(p.ok()) << p.error();
      EXPECT_FALSE(p.picture().empty());
    }
  }
}

/// boltcity_server as a child process with its standard output on a pipe.
class ServerProcess {
 public:
  // Both output streams go to pipes whose read ends stay here. If the pipes or the spawn fail,
  // pid_ stays or becomes -1, which tells the destructor that there is no child to stop.
  explicit ServerProcess(const std::vector<std::string>& args) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<std::string> all = {BOLT_SERVER_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must not change or go away before
    // posix_spawn returns. The list has to end with a null pointer.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, BOLT_SERVER_EXE, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its copies of the write ends. While one is open, a read on the pipe
    // sees no end of file, and errText would wait forever after the child had gone.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  // Reached with the child still running when an assertion ends a test early. The waitpid after
  // the kill keeps it from staying behind as a zombie; after finish, pid_ is -1 and both are
  // skipped.
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }

  /// The first line of standard output, "" when none came within 10 s.
  std::string firstLine() {
    // Reading one byte at a time leaves whatever follows the newline in the pipe. The 10 s limit
    // applies to the wait for each byte, and a closed pipe ends the line as well.
    std::string line;
    char c;
    pollfd p{out_, POLLIN, 0};
    while (poll(&p, 1, 10'000) > 0 && read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }
  /// Sends the signal (none: just waits) and returns the exit code, -1 when it did not exit normally.
  int finish(int signal = 0) {
    if (signal) kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    // The child has been reaped and its number may be given to another process, so the destructor
    // must not signal it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Reads until end of file, which comes once the child has exited, so call it after finish.
  std::string errText() {
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(err_, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    return text;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
};

// Port and address are not known beforehand; the test learns them from the first line the server
// prints.
TEST(ServerExecutable, PrintsItsAddressServesAndStopsOnASignal) {
  for (int signal : {SIGTERM, SIGINT}) {
    ServerProcess server({"--fixed-time", "2031-12-31/08:00:00", "--quiet"});
    const std::string url = server.firstLine();
    // rfind with position 0 can match only at the start, so this is a prefix check.
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    {
      // The block ends the client, and with it its connections, before the server is told to stop.
      net::WebClient client;
      net::WebRequest time = client.get(url + "/time", net::RequestKind::Time);
      net::WebRequest feed = client.get(url + "/games/getjson");
      ASSERT_TRUE(test::pumpUntil(client, [&] { return time.done() && feed.done(); }));
      EXPECT_EQ(time.text(), "2031-12-31/08:00:00");
      EXPECT_TRUE(feed.ok()) << feed.error() << " (the default content is the source tree's content/feed)";
    }
    // A process killed by the signal's default action would give -1 here, so 0 shows that the
    // server caught it and left normally.
    EXPECT_EQ(server.finish(signal), 0);
  }
}

TEST(ServerExecutable, BadOptionsExitWith2) {
  test::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--fixed-time", "tomorrow"}, "fixed time \"tomorrow\" is not of the form"},
      {{"--content", (dir / "none").string()}, "no feed folder at"},
      {{"--port", "-3"}, "--port"},
      {{"--colour"}, "--colour"},
  };
  for (const Case& c : cases) {
    ServerProcess server(c.args);
    // No signal is sent: the program has to give up by itself. Waiting first also means that its
    // whole message is in the pipe when errText reads it.
    EXPECT_EQ(server.finish(), 2);
    EXPECT_NE(server.errText().find(c.message), std::string::npos);
  }
}

}  // namespace
}  // namespace bolt::tools
