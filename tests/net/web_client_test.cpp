// Web requests against a real server on 127.0.0.1 with handlers that misbehave on purpose.
#include "platform/net/web_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/net/test_server.h"
#include "tests/support/temp_dir.h"

namespace bolt::net {
namespace {

using namespace std::chrono_literals;
using test::pumpUntil;
using Clock = std::chrono::steady_clock;

// 1 << 20 = 1048576, the same figure that the feed cap's error message prints.
constexpr size_t kMiB = size_t{1} << 20;

/// A server whose routes cover every answer the client has to cope with.
class WebClientTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the counters and flags start from zero each
  // time. The handlers run on the server's threads, which is why those that pause or count capture
  // `this` and share state with the test through atomics.
  void SetUp() override {
    auto& http = server.http();
    http.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello feed", "text/plain"); });
    http.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      std::string all;
      // Covers the values 0 to 255, NUL included, so a body cut at the first zero byte or altered
      // as text would show.
      for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
      res.set_content(all, "application/octet-stream");
    });
    http.Get(R"(/echo/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.matches[1].str(), "text/plain");
    });
    http.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // /hop/N makes exactly N redirects before it lands: /hop/2 leads to /hop/1, then /hop/0,
      // which answers "landed".
      const int left = std::stoi(req.matches[1]);
      if (left == 0)
        res.set_content("landed", "text/plain");
      else
        res.set_redirect("/hop/" + std::to_string(left - 1));
    });
    // The first address is plain http and passes the check on the requested address, so the
    // refusal has to come while the redirect is being followed.
    http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    http.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
      // The port is read when a request arrives, not when the route is added: it is still 0 here
      // in SetUp(), until start() has bound the socket.
      res.set_redirect("ftp://127.0.0.1:" + std::to_string(server.port()) + "/feed.json");
    });
    // A body of N bytes, announced in Content-Length.
    http.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    // N bytes in 16 KiB chunks with no length announced.
    http.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1]);
      // `sent` lives inside the mutable lambda, so the count carries over from one call of the
      // provider to the next.
      res.set_chunked_content_provider("text/plain", [total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
        // The last chunk is whatever remains: 1048577 bytes go out as 64 chunks of 16384 and one
        // of a single byte, so the cap is crossed by the very last byte.
        const std::string chunk(std::min<size_t>(16384, total - sent), 'x');
        if (!sink.write(chunk.data(), chunk.size())) return false;
        sent += chunk.size();
        if (sent == total) sink.done();
        return true;
      });
    });
    // Up to 256 MiB, counting what it managed to write before the client went away.
    http.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        static const std::string chunk(65536, 'x');
        // Three things end the stream: the server stopping, 256 MiB written (4096 chunks of 64
        // KiB), or a failed write because the client has gone. The stop check keeps this handler
        // from holding up the join in stop().
        if (server.stopping() || endlessSent >= 256 * kMiB || !sink.write(chunk.data(), chunk.size())) {
          endlessOver = true;
          return false;
        }
        // Counted after a successful write, so the total holds what the socket accepted, which can
        // be more than the client has read.
        endlessSent += chunk.size();
        return true;
      });
    });
    http.Get(R"(/pause/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      // Pausing through nap() rather than a plain sleep lets the fixture shut down without waiting
      // for the rest of the pause.
      server.nap(std::chrono::milliseconds(std::stoi(req.matches[1])));
      res.set_content("rested", "text/plain");
    });
    http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.nap(3s);
      res.set_content("late", "text/plain");
    });
    // 8 bytes every 100 ms: alive, but far below any sensible speed.
    http.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        // Set before the first pause, so a test can learn that the handler is running before a
        // single byte of the body has been written.
        trickleStarted = true;
        server.nap(100ms);
        // There is no call to done() here: the body ends when the server stops or a write fails,
        // so `trickleAbandoned` in a running test means that the client closed the connection.
        if (server.stopping() || !sink.write("12345678", 8)) {
          trickleAbandoned = true;
          return false;
        }
        return true;
      });
    });
    server.start();
  }

  test::TestServer server;
  WebClient client;
  // Written by the server's threads and read by the test's thread while both run, hence atomic.
  std::atomic<size_t> endlessSent{0};
  std::atomic<bool> endlessOver{false}, trickleStarted{false}, trickleAbandoned{false};
};

TEST_F(WebClientTest, AnswersTextAndBytes) {
  WebRequest text = client.get(server.url("/text"));
  WebRequest bytes = client.get(server.url("/bytes"));
  EXPECT_FALSE(text.done()) << "nothing moves before the first poll";
  ASSERT_TRUE(pumpUntil(client, [&] { return text.done() && bytes.done(); }));

  EXPECT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.status(), 200);
  EXPECT_EQ(text.text(), "hello feed");
  EXPECT_EQ(text.error(), "");
  // The body holds a NUL as its first byte, so the size is checked before the loop indexes into
  // it.
  ASSERT_EQ(bytes.bytes().size(), 256u);
  for (size_t i = 0; i < 256; ++i) EXPECT_EQ(bytes.bytes()[i], i);
  // Both handles are still held here: a finished request leaves the active count by itself,
  // without waiting for its handle to be dropped.
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(WebClientTest, FailuresReadAsTheLogPrintsThem) {
  struct Case {
    std::string url;
    std::string error;  // empty: succeeds with "landed"
    long status;
  };
  // Nothing listens on this port, so no HTTP answer ever arrives and the expected status stays 0.
  const std::string refused = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/games/getjson";
  // When a redirect is refused, the status is that of the last answer received, so 302 comes
  // together with an error text. /hop/5 follows 5, 4, 3, 2, 1, 0 and ends with 200, while /hop/6
  // would need one redirect more than the limit.
  const Case cases[] = {
      {server.url("/missing"), "HTTP 404", 404},
      {refused, "Couldn't connect to server", 0},
      {server.url("/hop/5"), "", 200},  // five redirects are allowed ...
      {server.url("/hop/6"), "Number of redirects hit maximum amount", 302},  // ... the sixth is not
      {server.url("/to-file"), "Unsupported protocol", 302},
      {server.url("/to-ftp"), "Unsupported protocol", 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    WebRequest r = client.get(c.url);
    ASSERT_TRUE(pumpUntil(client, [&] { return r.done(); }));
    EXPECT_EQ(r.ok(), c.error.empty());
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(r.status(), c.status);
    if (c.error.empty()) {
      EXPECT_EQ(r.text(), "landed");
    }
  }
}

TEST_F(WebClientTest, AddressesOtherThanHttpFailBeforeAnySocketOpens) {
  struct Case {
    std::string url;
    std::string error;
  };
  // The upper-case FILE is reported in lower case, so the scheme is compared without regard to
  // case. The NUL case passes its length explicitly, because a string built from the bare literal
  // would end at the NUL: 17 characters up to the slash, the NUL itself and "/x" make 20.
  const Case cases[] = {
      {"ftp://127.0.0.1/feed.json", "web address scheme \"ftp\" is not allowed (only http and https)"},
      {"FILE:///etc/hostname", "web address scheme \"file\" is not allowed (only http and https)"},
      {"gopher://127.0.0.1/", "web address scheme \"gopher\" is not allowed (only http and https)"},
      {"javascript:alert(1)", "malformed web address"},
      {"127.0.0.1/games/getjson", "malformed web address"},
      {"", "empty web address"},
      {std::string("http://127.0.0.1/\0/x", 20), "web address holds a NUL character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    WebRequest r = client.get(c.url);
    // No poll has run since get(), so the request must already be finished when get() returns it.
    EXPECT_TRUE(r.done());
    EXPECT_FALSE(r.ok());
    // Compares the beginning only, which leaves the client free to append details, such as the
    // address, to the message.
    EXPECT_EQ(r.error().substr(0, c.error.size()), c.error);
    EXPECT_EQ(client.activeCount(), 0u);
  }
}

TEST_F(WebClientTest, SizeCapHoldsForAnnouncedAndStreamedAnswers) {
  struct Case {
    std::string path;
    RequestKind kind;
    bool ok;
  };
  // Each kind is tried at its exact cap and one byte above it: 1048576 for feeds and time, 8388608
  // for pictures. Both ways of sending appear on both sides of the limit, since an announced
  // length can be refused up front while a chunked body has to be counted as it arrives.
  const Case cases[] = {
      {"/sized/1048576", RequestKind::Feed, true},     {"/sized/1048577", RequestKind::Feed, false},
      {"/chunked/1048576", RequestKind::Time, true},   {"/chunked/1048577", RequestKind::Time, false},
      {"/chunked/8388608", RequestKind::Picture, true}, {"/sized/8388609", RequestKind::Picture, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const size_t cap = client.limits(c.kind).maxBytes;
    WebRequest r = client.get(server.url(c.path), c.kind);
    ASSERT_TRUE(pumpUntil(client, [&] { return r.done(); }));
    EXPECT_EQ(r.ok(), c.ok) << r.error();
    EXPECT_EQ(r.error(), c.ok ? "" : "answer larger than " + std::to_string(cap) + " bytes");
    // A refused answer hands out nothing, not even the part that arrived before the cap was
    // crossed.
    EXPECT_EQ(r.text().size(), c.ok ? cap : 0u);
  }
}

TEST_F(WebClientTest, EndlessStreamIsCutOffAtTheCap) {
  WebRequest r = client.get(server.url("/endless"));
  ASSERT_TRUE(pumpUntil(client, [&] { return r.done(); }));
  EXPECT_EQ(r.error(), "answer larger than 1048576 bytes");
  // The server notices the closed connection long before it would have finished.
  ASSERT_TRUE(pumpUntil(client, [&] { return endlessOver.load(); }));
  // The client stops at 1 MiB, but socket buffers on both sides can take in more before a write
  // fails. 64 MiB leaves ample room for that and is still a quarter of what the route would send
  // in full.
  EXPECT_LT(endlessSent.load(), 64 * kMiB);
}

TEST_F(WebClientTest, TimeoutsAbortSlowAnswers) {
  // The two limits are tested apart: `total` against a server that sends no body for 3 s,
  // `lowSpeed` against one that keeps sending and so would never look idle.
  RequestLimits total = client.limits(RequestKind::Feed);
  total.totalTimeout = 300ms;
  RequestLimits lowSpeed = client.limits(RequestKind::Feed);
  // The trickle brings 8 bytes per 100 ms, about 80 bytes per second, far below 1000. After one
  // second of that the transfer is given up.
  lowSpeed.lowSpeedBytesPerSecond = 1000;
  lowSpeed.lowSpeedTime = 1s;

  const auto t0 = Clock::now();
  WebRequest silent = client.get(server.url("/slow"), total);
  ASSERT_TRUE(pumpUntil(client, [&] { return silent.done(); }));
  const auto silentTook = Clock::now() - t0;
  EXPECT_EQ(silent.error(), "Timeout was reached");
  EXPECT_LT(silentTook, 2s) << "the server answers after 3 s";

  const auto t1 = Clock::now();
  WebRequest trickle = client.get(server.url("/trickle"), lowSpeed);
  ASSERT_TRUE(pumpUntil(client, [&] { return trickle.done(); }));
  const auto trickleTook = Clock::now() - t1;
  EXPECT_EQ(trickle.error(), "Timeout was reached");
  // The lower bound shows that the slow spell was really measured for about its 1 s and the
  // transfer not dropped at the first slow moment; 100 ms are left for timer rounding.
  EXPECT_GE(trickleTook, 900ms);
  EXPECT_LT(trickleTook, 5s) << "the trickle goes on for as long as the client listens";
}

TEST_F(WebClientTest, DroppingTheHandleCancelsTheTransfer) {
  WebRequest r = client.get(server.url("/trickle"));
  // Copies share one request, so the transfer has to go on until the last of them is gone.
  WebRequest copy = r;
  ASSERT_TRUE(pumpUntil(client, [&] { return trickleStarted.load(); }));
  r = WebRequest();
  // Dropping a handle cancels nothing by itself; the client notices in its next poll, so each
  // check of the count needs a poll before it.
  client.poll();
  EXPECT_EQ(client.activeCount(), 1u) << "a copy still wants it";
  copy = WebRequest();
  client.poll();
  EXPECT_EQ(client.activeCount(), 0u);
  // The server learns of the closed connection when a write fails, which may take more than one of
  // its 100 ms rounds, so the test waits for the flag instead of reading it once.
  ASSERT_TRUE(pumpUntil(client, [&] { return trickleAbandoned.load(); })) << "the connection was closed";
}

TEST_F(WebClientTest, ManyConcurrentRequestsAllComplete) {
  std::vector<WebRequest> requests;
  // Each request asks for a different number, so answers that reached the wrong handle would show
  // up in the comparison below.
  for (int i = 0; i < 60; ++i) requests.push_back(client.get(server.url("/echo/" + std::to_string(i))));
  EXPECT_EQ(client.activeCount(), 60u);
  ASSERT_TRUE(pumpUntil(client, [&] {
    for (const auto& r : requests)
      if (!r.done()) return false;
    return true;
  }));
  for (int i = 0; i < 60; ++i) {
    EXPECT_TRUE(requests[i].ok()) << requests[i].error();
    EXPECT_EQ(requests[i].text(), std::to_string(i));
  }
}

TEST_F(WebClientTest, RequestsBeyondTheRunningLimitWaitWithTheirClockStopped) {
  RequestLimits limits = client.limits(RequestKind::Feed);
  // Chosen between the 900 ms that one answer takes and the roughly 1800 ms that two rounds take.
  // A clock started in get() would make the second half fail.
  limits.totalTimeout = 1500ms;
  std::vector<WebRequest> requests;
  for (size_t i = 0; i < 2 * WebClient::kMaxConnections; ++i) requests.push_back(client.get(server.url("/pause/900"), limits));
  // The active count includes requests still waiting for a free connection, not just the running
  // ones.
  EXPECT_EQ(client.activeCount(), requests.size());
  // The second half starts when the first ends, about 900 ms in: past 1500 ms in all, but
  // each one within its own limit.
  ASSERT_TRUE(pumpUntil(client, [&] {
    return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r.done(); });
  }));
  for (const auto& r : requests) EXPECT_EQ(r.text(), "rested") << r.error();
}

TEST_F(WebClientTest, PollNeverWaitsForASlowServer) {
  WebRequest r = client.get(server.url("/slow"));
  Clock::duration worst{};
  const auto end = Clock::now() + 500ms;
  while (Clock::now() < end) {
    const auto t = Clock::now();
    client.poll();
    // The longest single poll is kept, because an average over hundreds of short ones would hide
    // one that blocked.
    worst = std::max(worst, Clock::now() - t);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_FALSE(r.done()) << "the answer is 3 s away";
  // A poll that waited would take seconds; the margin is for a busy machine's scheduling.
  EXPECT_LT(worst, 250ms) << "a poll waited on the socket";
}

TEST_F(WebClientTest, ShuttingTheClientDownFailsWhatIsInFlight) {
  // Declared outside the block so that the handle outlives its client. Without being failed by the
  // client's destructor it would stay unfinished, as nothing is left to poll it.
  WebRequest r;
  {
    WebClient shortLived;
    r = shortLived.get(server.url("/slow"));
    // Nothing moves before a poll, so this one gets the transfer under way; otherwise the test
    // would cover a request that had not started.
    shortLived.poll();
  }
  EXPECT_TRUE(r.done());
  EXPECT_EQ(r.error(), "the web client was shut down");
}

/// A self-signed certificate for 127.0.0.1, made by the openssl command; false without one.
bool makeCertificate(const std::string& cert, const std::string& key) {
  // The address is given as a subjectAltName because that is where TLS clients look for an IP
  // address. -nodes leaves the key unencrypted, so the server can load it without a passphrase,
  // and the quotes keep paths with spaces whole.
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                           "subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert + "' >/dev/null 2>&1";
  // A missing openssl command and a failing one both give a non-zero result, and the callers then
  // skip their test.
  return std::system(make.c_str()) == 0;
}

TEST(WebTls, AnUntrustedCertificateIsRefused) {
  test::TempDir dir;
  const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  if (!makeCertificate(cert, key)) GTEST_SKIP() << "no openssl command to make a certificate with";
  test::TestServer server(cert, key);
  server.http().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  server.start();

  // The server itself is sound: a client that trusts its certificate gets the answer.
  httplib::SSLClient trusting("127.0.0.1", server.port());
  trusting.set_ca_cert_path(cert.c_str());
  auto res = trusting.Get("/text");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "secret");

  // Built with default trust settings, which know nothing of the certificate made a moment ago, so
  // the handshake must fail although the server is working.
  WebClient client;
  WebRequest r = client.get(server.url("/text"));
  ASSERT_TRUE(pumpUntil(client, [&] { return r.done(); }));
  EXPECT_EQ(r.error(), "SSL peer certificate or SSH remote key was not OK");
  EXPECT_EQ(r.text(), "");
}

// The bundle goes away after the first request: only a store kept from the first connection
// can still vouch for the second (the server closes every connection, so each request makes
// a new one).
TEST(WebTls, TheTrustedBundleIsReadOnceAndKeptForLaterConnections) {
  test::TempDir dir;
  const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  if (!makeCertificate(cert, key)) GTEST_SKIP() << "no openssl command to make a certificate with";
  test::TestServer server(cert, key);
  server.http().Get("/text", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Connection", "close");
    res.set_content("secret", "text/plain");
  });
  server.start();

  struct Case {
    std::chrono::seconds lifetime;
    std::string secondError;
  };
  // With the default lifetime the second request succeeds without the file. A lifetime of 0 s
  // keeps no store, so the second connection has to read the removed bundle and fails, which
  // proves that the removal really matters in the first case.
  const Case cases[] = {
      {TrustSettings{}.caStoreLifetime, ""},
      {0s, "Problem with the SSL CA cert (path? access rights?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lifetime.count());
    const std::string bundle = (dir / "bundle.pem").string();
    // The previous round removed the bundle, so it is copied afresh from `cert`, which stays in
    // place for all rounds.
    std::filesystem::copy_file(cert, bundle, std::filesystem::copy_options::overwrite_existing);
    WebClient client(TrustSettings{bundle, c.lifetime});
    WebRequest first = client.get(server.url("/text"));
    ASSERT_TRUE(pumpUntil(client, [&] { return first.done(); }));
    EXPECT_EQ(first.text(), "secret") << first.error();

    std::filesystem::remove(bundle);
    WebRequest second = client.get(server.url("/text"));
    ASSERT_TRUE(pumpUntil(client, [&] { return second.done(); }));
    EXPECT_EQ(second.error(), c.secondError);
    EXPECT_EQ(second.text(), c.secondError.empty() ? "secret" : "");
  }
}

/// Notes the frame in which its update first sees the request done.
class DoneWatcher : public Component {
 public:
  static void reflect() { Registry::get().type<DoneWatcher>("DoneWatcher"); }
  WebRequest request;
  uint64_t seenInFrame = 0;
  void update() override {
    // 0 means "not seen yet", so the first sighting is kept and later updates do not overwrite it.
    if (!seenInFrame && request.done()) seenInFrame = engine().time().frameCount;
  }
};

// The request is taken by value, so the coroutine holds a handle of its own and the transfer is
// not cancelled while it is suspended. `out` and `resumedInFrame` are plain pointers: what they
// point to must outlive the sequence.
Sequence awaitRequest(WebRequest request, WebRequest* out, uint64_t* resumedInFrame) {
  *out = co_await request;
  *resumedInFrame = Engine::current()->time().frameCount;
}

TEST_F(WebClientTest, UpdateAndSequencesSeeTheAnswerInTheFrameThatPolledIt) {
  Engine engine;
  engine.log().echo = false;
  WebClient& installed = installWebClient(engine);
  EXPECT_EQ(&installWebClient(engine), &installed) << "installing twice keeps the first";

  const WebRequest request = webGet(engine, server.url("/text"));
  WebRequest awaited;
  uint64_t resumedInFrame = 0, doneAfterFrame = 0;
  // The sequence and the component watch the same request by two routes, co_await and update(),
  // and each notes its own frame number for the comparison at the end.
  engine.sequences().start(awaitRequest(request, &awaited, &resumedInFrame), {});
  auto* watcher = engine.create("watcher")->add<DoneWatcher>();
  watcher->request = request;

  const auto end = Clock::now() + 10s;
  while (!doneAfterFrame && Clock::now() < end) {
    engine.frame(1.0f / 60.0f);  // only this frame's input poll can complete the request
    // Read right after frame() returns, so this is the number of the frame whose poll completed
    // the request.
    if (request.done()) doneAfterFrame = engine.time().frameCount;
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(awaited.ok()) << awaited.error();
  EXPECT_EQ(awaited.text(), "hello feed");
  // Had the poll run after the updates, an answer arriving in frame 7 would be seen by update() in
  // frame 8, and the numbers would differ. The same goes for the sequence below.
  EXPECT_EQ(watcher->seenInFrame, doneAfterFrame);
  EXPECT_EQ(resumedInFrame, doneAfterFrame);
}

// A missing client is a programming error; where assertions are off, the requests still fail
// at once rather than hang.
TEST(WebWithoutClient, RequestsAreAnErrorAndFailAtOnce) {
  Engine engine;
  engine.log().echo = false;
  // In a debug build the statement runs in a child process that must die with this message. With
  // NDEBUG defined it simply runs in place and no death is expected.
  EXPECT_DEBUG_DEATH(webGet(engine, "http://127.0.0.1:1/games/getjson"), "no web client service is installed");
#ifdef NDEBUG
  // Compiled with NDEBUG only, since the assertion would otherwise end the test process here.
  // Nothing is polled and no frame runs, so both requests must be finished on return.
  WebRequest r = webGet(engine, "http://127.0.0.1:1/games/getjson");
  PictureRequest p = downloadPicture(engine, "http://127.0.0.1:1/pictures/a.png", PictureConversion::AsDecodedLowerLeft);
  // Both request types are checked through their common base, so pages and pictures are held to
  // the same failure behaviour.
  for (const RequestHandle* h : {static_cast<const RequestHandle*>(&r), static_cast<const RequestHandle*>(&p)}) {
    EXPECT_TRUE(h->done());
    EXPECT_FALSE(h->ok());
    EXPECT_EQ(h->error(), "no web client is installed");
  }
  // A failed picture request can still be asked for its picture and gives an empty one with its
  // pivot at zero.
  EXPECT_TRUE(p.picture().empty());
  EXPECT_EQ(p.picture().pivot, Vec2(0, 0));
#endif
}

}  // namespace
}  // namespace bolt::net
