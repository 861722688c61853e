// The feed loader against a test server: the catalogue it fills, once per run, and what a
// failed or malformed feed leaves behind.
#include "tests/crosspromo/crosspromo_fixture.h"

namespace bolt::crosspromo::test {
namespace {

using FeedTest = CrossPromoTest;

// A picture that fails still takes an empty place in its list, so equal sizes mean that each one
// has been settled, not that each one loaded. With an empty catalogue the sizes agree at 0, which
// is why callers also wait for Fetched.
bool allPicturesIn() {
  const Catalogue& c = CallForData::parseJSON;
  return c.BackImages.size() == c.BackImageLink.size() && c.IconImages.size() == c.link.size() &&
         c.InterStitialImage.size() == c.InterStitialLink.size() && CallForData::InterstitialAdsCP;
}

// The own entry stands second in the feed but leaves no gap: index 1 of the catalogue is Sky
// Hopper, the feed's third entry.
TEST_F(FeedTest, TheOwnEntryGivesTheSwitchesAndTheOthersTheCatalogueInOrder) {
  Menu m = menu();
  loader(m);
  ASSERT_TRUE(until([] { return CallForData::Fetched && allPicturesIn(); }));
  const Catalogue& c = CallForData::parseJSON;
  EXPECT_EQ(c.title, "More games");
  EXPECT_EQ(c.link, (std::vector<std::string>{"https://store.example.com/apps/com.boltworks.racer",
                                              "https://store.example.com/apps/com.boltworks.skyhopper",
                                              "https://store.example.com/apps/com.boltworks.tinytanks"}));
  EXPECT_EQ(c.GameName, (std::vector<std::string>{"Bolt Racer", "Sky Hopper", "2048"}));  // a number reads as its text
  ASSERT_EQ(c.icon.size(), 3u);
  EXPECT_NE(c.icon[1].find("hopper_icon.png"), std::string::npos);
  EXPECT_NE(c.BackImageLink[2].find("tanks_banner.jpg"), std::string::npos);
  EXPECT_NE(c.InterStitialLink[0].find("racer_full.jpg"), std::string::npos);
  EXPECT_EQ(CallForData::Banner, 0);
  EXPECT_EQ(CallForData::interstitial, 1);  // given as the text "1"
  EXPECT_EQ(CallForData::slider, 0);

  // The catalogue's pictures: opaque, centred, their own size.
  ASSERT_EQ(c.IconImages.size(), 3u);
  EXPECT_EQ(c.IconImages[0].width, 96);
  EXPECT_EQ(c.IconImages[0].format, net::PixelFormat::Rgb8);
  EXPECT_EQ(c.BackImages[1].width, 320);
  EXPECT_EQ(c.BackImages[1].pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(c.InterStitialImage[2].height, 400);
  // No frame runs between the wait and these checks, so the panels must be on by the time the last
  // picture is in.
  EXPECT_TRUE(m.button->activeSelf());
  EXPECT_TRUE(m.panel->activeSelf());
  EXPECT_TRUE(m.list->enabled());
}

TEST_F(FeedTest, ASecondVisitShowsThePanelsAtOnceWithoutANewRequest) {
  Menu first = menu();
  CallForData* visit = loader(first);
  ASSERT_TRUE(until([] { return CallForData::Fetched && allPicturesIn(); }));
  engine.destroy(&visit->object());
  frames(1);
  ASSERT_EQ(feedRequests, 1);

  Menu second = menu();
  loader(second);
  // One frame has to be enough here: the catalogue and its pictures are static and survived the
  // first loader.
  frames(1);
  EXPECT_TRUE(second.button->activeSelf());
  EXPECT_TRUE(second.panel->activeSelf());
  EXPECT_TRUE(second.list->enabled());
  // Further frames give a late request the chance to show up in the count.
  frames(30);
  EXPECT_EQ(feedRequests, 1);
}

TEST_F(FeedTest, AFailedFetchHidesThePanelsAndTheNextVisitAsksAgain) {
  serveFeed("", 503);
  Menu m = menu();
  // Switched on explicitly so that finding it off later proves the loader hid it. The panel starts
  // off, so its check shows only that it stayed that way.
  m.button->setActive(true);
  CallForData* visit = loader(m);
  // Fetched stays false on failure, so the log line is the signal to wait for.
  ASSERT_TRUE(until([&] { return logged("ERROR: HTTP 503"); }));
  EXPECT_FALSE(CallForData::Fetched);
  EXPECT_FALSE(m.button->activeSelf());
  EXPECT_FALSE(m.panel->activeSelf());
  engine.destroy(&visit->object());

  serveFeed(threeGames());
  loader(menu());
  ASSERT_TRUE(until([] { return CallForData::Fetched; }));
  // The 503 answer and the good one make two.
  EXPECT_EQ(feedRequests, 2);
}

TEST_F(FeedTest, AMalformedFeedIsNotFetchedAndStartsNoPictures) {
  // A valid game placed ahead of the bad switch shows that one bad value rejects the whole feed,
  // not just its own entry.
  const std::string racer = game("com.boltworks.racer", "racer", R"("Bolt Racer")");
  const struct {
    const char* what;
    std::string feed;
  } cases[] = {
      {"not JSON", R"({"title": "x", "games": [)"},
      {"no games", R"({"title": "x"})"},
      {"games not a list", R"({"games": {"a": 1}})"},
      {"a switch that is not a number", R"({"games": [)" + racer + "," + ownEntry(R"("on")", "1", "1") + "]}"},
      {"a switch with a fraction", R"({"games": [)" + racer + "," + ownEntry("1.5", "1", "1") + "]}"},
      {"a game without its link", R"({"games": [{"packagename": "a", "icon": "http://x/i.png"}]})"},
      {"nested past the reader's depth", R"({"games": )" + std::string(200, '[') + std::string(200, ']') + "}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetCatalogues();
    serveFeed(c.feed);
    // The engine and its log are shared by the cases. Searching from this count on keeps a case
    // from passing on the message left by the one before.
    const size_t lines = engine.log().lines().size();
    CallForData* visit = loader(menu());
    ASSERT_TRUE(until([&] {
      for (size_t i = lines; i < engine.log().lines().size(); ++i)
        if (engine.log().lines()[i].find("the feed is malformed") != std::string::npos) return true;
      return false;
    }));
    // Extra frames leave time for a picture load to reveal itself before the lists are checked for
    // being empty.
    frames(5);
    EXPECT_FALSE(CallForData::Fetched);
    EXPECT_TRUE(CallForData::parseJSON.BackImages.empty());
    EXPECT_TRUE(CallForData::parseJSON.IconImages.empty());
    EXPECT_FALSE(visit->BackImagesDone);
    engine.destroy(&visit->object());
    frames(1);
  }
}

TEST_F(FeedTest, FailedAndRefusedPicturesKeepTheListsAligned) {
  std::string missing = game("com.boltworks.ghost", "ghost", R"("Ghost")");  // no such pictures on the server
  std::string foreign = game("com.boltworks.file", "racer", R"("File")");
  for (size_t at; (at = foreign.find("{{base}}")) != std::string::npos;) foreign.replace(at, 8, "file:///etc");
  serveFeed(R"({"games": [)" + missing + "," + foreign + "," + game("com.boltworks.racer", "racer", R"("Bolt Racer")") + "]}");
  loader(menu());
  ASSERT_TRUE(until([] { return CallForData::Fetched && allPicturesIn(); }));
  const Catalogue& c = CallForData::parseJSON;
  // Game 0 has no files on the server and game 1 is refused, yet both keep their places, so the
  // racer's pictures are still found at index 2, matching its link.
  ASSERT_EQ(c.IconImages.size(), 3u);
  EXPECT_TRUE(c.IconImages[0].empty());
  EXPECT_TRUE(c.IconImages[1].empty());
  EXPECT_EQ(c.IconImages[2].width, 96);
  EXPECT_TRUE(c.BackImages[0].empty());
  EXPECT_EQ(c.BackImages[2].width, 320);
  EXPECT_TRUE(logged("refused picture \"file:///etc/pictures/racer_icon.png\""));
}

TEST_F(FeedTest, AnOversizedListOfGamesIsCutAtTheCap) {
  std::string games;
  // Goes 20 past the cap: with a cap of 50 the feed lists 70 games, p0 to p69. The ftp addresses
  // keep the sample pictures out of it, and the lists must still fill up to the cap.
  for (size_t i = 0; i < kMaxFeedGames + 20; ++i)
    games += (i ? "," : "") + std::string(R"({"packagename": "p)") + std::to_string(i) +
             R"(", "GameName": "g", "icon": "ftp://x/i.png", "image": "ftp://x/b.jpg", "fullimage": "ftp://x/f.jpg", "linkofgame": "https://store.example.com/x"})";
  serveFeed(R"({"games": [)" + games + "]}");
  loader(menu());
  ASSERT_TRUE(until([] { return CallForData::Fetched && allPicturesIn(); }));
  EXPECT_EQ(CallForData::parseJSON.link.size(), kMaxFeedGames);
  EXPECT_TRUE(logged("only the first 50 are read"));
}

TEST_F(FeedTest, AnEmptyFeedShowsTheEmptyPanels) {
  serveFeed(R"({"title": 7, "games": [)" + ownEntry("1", "1", "1") + "]}");
  Menu m = menu();
  loader(m);
  // The picture lists have nothing to wait for here, so the wait is on the interstitial flag and
  // on both objects being shown.
  ASSERT_TRUE(until([&] { return CallForData::InterstitialAdsCP && m.panel->activeSelf() && m.button->activeSelf(); }));
  EXPECT_EQ(CallForData::parseJSON.title, "7");
  EXPECT_TRUE(CallForData::parseJSON.link.empty());
  // The own entry is the only one in the feed and is not a game to promote, so the list builds no
  // entries.
  EXPECT_EQ(m.content->children().size(), 0u);
}

}  // namespace
}  // namespace bolt::crosspromo::test
