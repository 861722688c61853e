// The scripted rewarded-video provider through real frames: when callbacks run, how often,
// and with which result.
#include "platform/ads/scripted_ads.h"

#include <gtest/gtest.h>

#include <vector>

namespace bolt::ads {
namespace {

// Frames are stepped by hand to see when the scripted provider delivers its results. show() queues
// a request, and a following frame runs its callback, which in the fixture appends to results. A
// show that cannot play ends through the same callback, as Failed. initialise() has to come with a
// usable game identifier before anything is ready, and setResult() and setReady() script what
// later shows do.
struct AdsFixture : ::testing::Test {
  AdsFixture() { engine.log().echo = false; }
  void frame() { engine.frame(1.0f / 60); }

  Engine engine;
  // Members are built in declaration order, so this has to stay below engine, into which the
  // provider is installed.
  ScriptedAds& ads = installScriptedAds(engine);
  std::vector<AdResult> results;
  RewardedAds::Callback record = [this](AdResult r) { results.push_back(r); };
};

TEST_F(AdsFixture, EachResultArrivesOnceOnTheNextFrame) {
  ads.initialise("bolt-game", true);
  // One provider serves all three rounds, so results is cleared each time while shows() climbs to
  // 3.
  for (AdResult scripted : {AdResult::Finished, AdResult::Skipped, AdResult::Failed}) {
    SCOPED_TRACE(adResultName(scripted));
    results.clear();
    ads.setResult(scripted);
    ASSERT_TRUE(ads.isReady("rewardedVideo"));
    ads.show("rewardedVideo", record);
    EXPECT_TRUE(results.empty()) << "never inside show";
    EXPECT_EQ(ads.pending(), 1u);
    frame();
    EXPECT_EQ(results, std::vector<AdResult>{scripted});
    // Two further frames would expose a request that stayed queued and was delivered again.
    frame();
    frame();
    EXPECT_EQ(results.size(), 1u) << "exactly once";
    EXPECT_EQ(ads.pending(), 0u);
  }
  EXPECT_EQ(ads.shows(), 3);
  EXPECT_EQ(ads.lastPlacement(), "rewardedVideo");
  EXPECT_EQ(ads.gameId(), "bolt-game");
  EXPECT_TRUE(ads.testMode());
}

TEST_F(AdsFixture, NothingReadyOrNotInitialisedFailsThroughTheCallback) {
  EXPECT_FALSE(ads.isReady("rewardedVideo")) << "nothing is ready before initialise";
  ads.show("rewardedVideo", record);
  frame();
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});

  // The refused call leaves the provider uninitialised but not stuck, since the next one, with an
  // identifier, is accepted.
  ads.initialise("", false);
  EXPECT_FALSE(ads.initialised()) << "an empty game identifier is bad scene data";
  ads.initialise("bolt-game", false);
  ads.setReady(false);
  EXPECT_FALSE(ads.isReady("rewardedVideo"));
  ads.show("shopVideo", record);
  frame();
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
  // Shows that fail are counted and update lastPlacement() too.
  EXPECT_EQ(ads.shows(), 2);
  EXPECT_EQ(ads.lastPlacement(), "shopVideo");
  // One line each for the early show, the refused identifier and the show with nothing ready. The
  // isReady() calls that answered false logged nothing.
  ASSERT_EQ(engine.log().lines().size(), 3u);
  EXPECT_NE(engine.log().lines()[0].find("before initialise"), std::string::npos);
  EXPECT_NE(engine.log().lines()[1].find("needs a game identifier"), std::string::npos);
  EXPECT_NE(engine.log().lines()[2].find("no video ready at 'shopVideo'"), std::string::npos);
}

// Asks for a show from its input poll, which runs before the provider's in the same frame.
struct EarlyAsker : System {
  ScriptedAds* ads = nullptr;
  RewardedAds::Callback done;
  void pollInput(Engine&) override {
    // exchange() clears the pointer before the call, so the poll asks once however many frames
    // run.
    if (ads) std::exchange(ads, nullptr)->show("early", done);
  }
};

TEST_F(AdsFixture, AShowNeverEndsInTheFrameThatAskedForIt) {
  ads.initialise("bolt-game", false);
  // a show asked for by a callback ends a frame later
  ads.show("first", [&](AdResult r) {
    results.push_back(r);
    ads.show("second", record);
  });
  // The callback queues the second show while the first is being delivered. A provider that kept
  // going until its queue was empty would deliver both here, giving 2 results instead of 1.
  frame();
  EXPECT_EQ(results.size(), 1u);
  frame();
  EXPECT_EQ(results.size(), 2u);

  Engine other;
  other.log().echo = false;
  EarlyAsker asker;
  // Added before the provider is installed, so that its poll runs first and the request is already
  // queued when the provider's turn comes in the same frame.
  other.addSystem(&asker);
  ScriptedAds& late = installScriptedAds(other);
  late.initialise("bolt-game", false);
  asker.ads = &late;
  asker.done = record;
  other.frame(1.0f / 60);
  EXPECT_EQ(results.size(), 2u) << "asked for in this frame's input poll";
  other.frame(1.0f / 60);
  EXPECT_EQ(results.size(), 3u);
}

TEST(ScriptedAds, AReplacedProviderLeavesTheFrameAndAMissingOneIsAnError) {
  Engine engine;
  engine.log().echo = false;
  RewardedAds& provider = installScriptedAds(engine);
  provider.initialise("bolt-game", false);
  // a second install replaces the first without leaving it in the frame loop
  ScriptedAds& replaced = installScriptedAds(engine);
  // Just the address of provider is used from here on; later calls go through replaced or
  // rewardedAds().
  EXPECT_NE(static_cast<RewardedAds*>(&replaced), &provider);
  EXPECT_EQ(&rewardedAds(engine), &replaced);
  replaced.initialise("bolt-game", false);
  // Starts as Failed, so Finished below must have come from the callback. No result was scripted,
  // which makes Finished the default.
  AdResult got = AdResult::Failed;
  int calls = 0;
  rewardedAds(engine).show("rewardedVideo", [&](AdResult r) {
    got = r;
    ++calls;
  });
  engine.frame(1.0f / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, AdResult::Finished);
  EXPECT_EQ(parseAdResult("skipped"), AdResult::Skipped);
  EXPECT_FALSE(parseAdResult("done").has_value());

  // Where assertions are off, an engine without a provider answers one with no video, whose
  // shows still end, as failed.
  Engine other;
  other.log().echo = false;
  EXPECT_DEBUG_DEATH(rewardedAds(other), "no rewarded videos service is installed");
#ifdef NDEBUG
  RewardedAds& none = rewardedAds(other);
  none.initialise("bolt-game", false);
  EXPECT_FALSE(none.isReady("rewardedVideo"));
  // Starts as Finished, so Failed below proves that the callback ran.
  AdResult ended = AdResult::Finished;
  none.show("rewardedVideo", [&](AdResult r) { ended = r; });
  other.frame(1.0f / 60);
  EXPECT_EQ(ended, AdResult::Failed);
#endif
}

}  // namespace
}  // namespace bolt::ads
