// Requests whose name lookup never answers: whatever abandons them must not hold the frame loop
// until the resolver gives up.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/net/web_client.h"
#include "tests/net/hanging_lookup.h"
#include "tests/net/test_server.h"

namespace bolt::net {
namespace {

using namespace std::chrono_literals;
using test::HangingLookups;
using Clock = std::chrono::steady_clock;

/// Far more than any frame may take, far less than a resolver's seconds.
constexpr auto kNoStall = 50ms;

Clock::duration timed(const std::function<void()>& step) {
  const auto t = Clock::now();
  step();
  return Clock::now() - t;
}

/// Starts a request and polls until its lookup is hanging in curl's resolver thread.
WebRequest hangingRequest(WebClient& client, const std::string& name, const RequestLimits& limits) {
  const int before = HangingLookups::started();
  WebRequest r = client.get(HangingLookups::url(name), limits);
  client.poll();
  EXPECT_TRUE(HangingLookups::waitUntilStarted(before + 1, 2s)) << "the lookup never started";
  return r;
}

Sequence awaitAndKeep(WebRequest request) { co_await request; }

/// Lets the left-behind lookups end and checks that they end cleanly, with names that do
/// answer still resolving.
class StalledLookup : public ::testing::Test {
 protected:
  void TearDown() override {
    HangingLookups::releaseAll();
    const auto end = Clock::now() + 2s;
    while (HangingLookups::hanging() > 0 && Clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(HangingLookups::hanging(), 0);

    test::TestServer server;
    server.http().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server.start();
    WebClient client;
    WebRequest r = client.get("http://localhost:" + std::to_string(server.port()) + "/text");
    ASSERT_TRUE(test::pumpUntil(client, [&] { return r.done(); }));
    EXPECT_EQ(r.text(), "hello") << r.error();
    HangingLookups::hangAgain();
  }
};

TEST_F(StalledLookup, AbandoningTheRequestNeverWaitsForTheResolver) {
  struct Case {
    const char* how;
    /// Abandons `r` and answers how long the frame loop was held.
    std::function<Clock::duration(std::unique_ptr<WebClient>& client, WebRequest& r)> abandon;
  };
  const Case cases[] = {
      {"the last handle is dropped",
       [](auto& client, WebRequest& r) {
         r = WebRequest();
         const auto held = timed([&] { client->poll(); });
         EXPECT_EQ(client->activeCount(), 0u);
         return held;
       }},
      {"the client shuts down",
       [](auto& client, WebRequest& r) {
         const auto held = timed([&] { client.reset(); });
         EXPECT_TRUE(r.done());
         EXPECT_EQ(r.error(), "the web client was shut down");
         return held;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto client = std::make_unique<WebClient>();
    WebRequest r = hangingRequest(*client, "feed", client->limits(RequestKind::Feed));
    EXPECT_LT(c.abandon(client, r), kNoStall);
    EXPECT_GE(HangingLookups::hanging(), 1) << "the lookup was left to hang on its own thread";
  }
}

TEST_F(StalledLookup, ALookupOutlastingTheConnectTimeoutFailsWithoutHoldingAFrame) {
  WebClient client;
  RequestLimits limits = client.limits(RequestKind::Time);
  limits.connectTimeout = 100ms;
  WebRequest r = hangingRequest(client, "time", limits);
  Clock::duration worst{};
  const auto end = Clock::now() + 3s;
  while (!r.done() && Clock::now() < end) {
    worst = std::max(worst, timed([&] { client.poll(); }));
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(r.error(), "Timeout was reached");
  EXPECT_LT(worst, kNoStall);
}

TEST_F(StalledLookup, LeavingTheSceneAndQuittingTheGameNeverWait) {
  auto engine = std::make_unique<Engine>();
  engine->log().echo = false;
  WebClient& client = installWebClient(*engine);
  const int before = HangingLookups::started();
  const SequenceHandle leftWithTheScene = engine->sequences().start(awaitAndKeep(webGet(*engine, HangingLookups::url("scene"))), {});
  engine->sequences().start(awaitAndKeep(webGet(*engine, HangingLookups::url("quit"))), {});
  engine->frame(1.0f / 60.0f);
  ASSERT_TRUE(HangingLookups::waitUntilStarted(before + 2, 2s));

  engine->sequences().stop(leftWithTheScene);
  // The stopped sequence lets go of its handle in one frame, and the client cancels in the next.
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_LT(timed([&] { engine->frame(1.0f / 60.0f); }), kNoStall) << "frame " << frame << " after the scene was left";
  EXPECT_EQ(client.activeCount(), 1u);
  EXPECT_LT(timed([&] { engine.reset(); }), kNoStall) << "quitting";
}

}  // namespace
}  // namespace bolt::net
