// The real "MainMenu" through the executable's driver: the one-time loading overlay, the music
// switch on the kept-alive music, free coins, the hero showcase's timeline, the staged exit
// dialogs and the panels and store pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/flow/scene_flow_session.h"

namespace bolt::test {
namespace {

using Json = nlohmann::json;

// Adds the menu's recurring questions to the driver session. Several helpers also check that
// related objects agree, so a call to them can fail the test as well as answer it.
class MenuSession : public FlowSession {
 public:
  Json staticField(const std::string& name) { return ask({{"cmd", "get"}, {"static", name}}); }
  // The overlay consists of three objects that must show and hide together; the background's state
  // is returned for all of them.
  bool overlayUp() {
    const bool background = active("/LoadingCanvas/Background");
    EXPECT_EQ(active("/LoadingCanvas/Fill"), background);
    EXPECT_EQ(active("/LoadingCanvas/BarFrame"), background);
    return background;
  }
  // Only a plain true counts as playing; any other reply reads as false.
  bool musicPlaying() { return call("tag:BGSound", "AudioSource", "IsPlaying") == Json(true); }
  // Returns true while the On face shows, and fails the test if both faces or neither are on.
  bool musicFace() {
    const bool on = activeSelf("/Canvas/Music/On");
    EXPECT_NE(on, activeSelf("/Canvas/Music/Off")) << "exactly one face of the music switch shows";
    return on;
  }
  /// Advances to `seconds` after `from` (a `time()` reading).
  void advanceTo(double from, double seconds) {
    // Measuring from a fixed reading keeps small overshoots from adding up over many steps. A
    // moment that has already passed advances nothing.
    const double gap = from + seconds - time();
    if (gap > 0) advance(gap);
  }
};

TEST(MainMenu, TheLoadingOverlayShowsUntilTheBarIsFullOnceARun) {
  MenuSession s;
  s.load("MainMenu");
  // Read after the load, so the times below count from the menu's start. The bar takes 3 s: 1.5 s
  // gives 50 and 2.98 s just over 99.
  const double t0 = s.time();
  EXPECT_TRUE(s.overlayUp());
  EXPECT_EQ(s.text("/LoadingCanvas/BarFrame/Percent"), "0");
  s.advanceTo(t0, 1.5);
  EXPECT_EQ(s.text("/LoadingCanvas/BarFrame/Percent"), "50");
  s.advanceTo(t0, 2.98);  // 99 %: not full yet
  EXPECT_TRUE(s.overlayUp());
  EXPECT_EQ(s.staticField("Handling.NeedBar"), true);
  s.advanceTo(t0, 3.05);
  EXPECT_FALSE(s.overlayUp());
  EXPECT_EQ(s.staticField("Handling.NeedBar"), false);

  // Back from the shop in the same run: hidden in the menu's first frame, before any drawing.
  s.load("InappScene");
  // The static NeedBar is still false from the first visit, which is what keeps the overlay away
  // in the same run.
  s.load("MainMenu");
  EXPECT_FALSE(s.overlayUp());
}

TEST(MainMenu, TheMusicSwitchStopsAndRestartsTheKeptMusicAndRemembersTheChoice) {
  MenuSession s;
  s.load("MainMenu");
  // The stored values seen in this test are 0 for no choice yet, 1 for off and 2 for on. Music
  // plays for both 0 and 2, so only 1 silences it.
  EXPECT_EQ(s.storedInt("SoundVal"), 0);  // absent
  EXPECT_TRUE(s.musicFace());
  EXPECT_EQ(s.staticField("Handling.vloume"), true);
  EXPECT_TRUE(s.musicPlaying());

  // Pressing the face that shows flips the switch: a click on On turns the music off.
  s.click("/Canvas/Music/On");
  EXPECT_EQ(s.storedInt("SoundVal"), 1);
  EXPECT_FALSE(s.musicPlaying());
  EXPECT_EQ(s.get("tag:BGSound", "AudioSource", "enabled"), false);
  // The store and the sound change with the click, but the face is checked only after a frame.
  s.frames(1);
  EXPECT_FALSE(s.musicFace());
  EXPECT_FALSE(s.musicPlaying());

  // The next visit brings its own music object, which gives way to the kept one; the switch
  // reads its face from the store and acts on the music that stays.
  s.load("MainMenuLoading");
  s.load("MainMenu");
  // Two music objects would play over each other, and the tag lookups in this test would no longer
  // name a single one.
  EXPECT_EQ(s.countTagged("BGSound"), 1);
  EXPECT_FALSE(s.musicFace());
  EXPECT_EQ(s.staticField("Handling.vloume"), false);
  s.click("/Canvas/Music/Off");
  EXPECT_EQ(s.storedInt("SoundVal"), 2);
  EXPECT_TRUE(s.musicPlaying());
  // A second later the music must still play, so nothing in the menu's later frames may undo the
  // click.
  s.advance(1);
  EXPECT_TRUE(s.musicPlaying());
  EXPECT_TRUE(s.musicFace());
}

TEST(MainMenu, ARunThatStartsWithTheMusicSwitchedOffStaysSilent) {
  MenuSession s;
  // Stored before the first load, so the menu meets the choice at its very start.
  s.ask({{"cmd", "prefs.set"}, {"key", "SoundVal"}, {"int", 1}});  // switched off in an earlier run
  s.load("MainMenu");
  EXPECT_FALSE(s.musicFace());
  EXPECT_FALSE(s.musicPlaying());
  s.advance(1);
  EXPECT_FALSE(s.musicPlaying());
  s.click("/Canvas/Music/Off");
  EXPECT_TRUE(s.musicPlaying());
}

TEST(MainMenu, FreeCoinsPanelPaysFiveHundredPerPressAndPerVideo) {
  MenuSession s;
  s.load("MainMenu");
  EXPECT_FALSE(s.activeSelf("/Panels/Reward"));
  s.click("/Canvas/FreeCoins");
  EXPECT_TRUE(s.activeSelf("/Panels/Reward"));
  s.click("/Panels/Reward/Box/GetCoins");
  // Read without a frame in between: the press pays at once, and the coin text is checked only
  // after the next frame.
  EXPECT_EQ(s.storedInt("Score"), 500);
  s.click("/Panels/Reward/Box/GetCoins");
  EXPECT_EQ(s.storedInt("Score"), 1000);
  s.frames(1);
  EXPECT_EQ(s.text("/Canvas/Coins/Score"), "1000");

  // Sets up the video to be ready and watched to its end before the button is pressed; the half
  // second below lets it finish and pay.
  s.ask({{"cmd", "ads"}, {"ready", true}, {"result", "finished"}});
  s.click("/Panels/Reward/Box/WatchVideo");
  s.advance(0.5);
  EXPECT_EQ(s.storedInt("Score"), 1500);
  s.click("/Panels/Reward/Box/Close");
  EXPECT_FALSE(s.activeSelf("/Panels/Reward"));
}

TEST(MainMenu, TheShowcaseStepsThroughEighteenModelsAndShowsAllHeroesAtSeventyNineSeconds) {
  MenuSession s;
  s.load("MainMenu");
  const double t0 = s.time();
  // Six models to a group: model 13 is in 13 / 6 = 2, so its path is "/Showcase/Robots2/Robot13".
  auto model = [](int i) { return "/Showcase/Robots" + std::to_string(i / 6) + "/Robot" + std::to_string(i); };
  auto allShown = [&] {
    int n = 0;
    for (int g = 0; g < 3; ++g) n += s.active("/Showcase/All/Hero" + std::to_string(g));
    return n;
  };
  EXPECT_TRUE(s.active(model(0)));
  EXPECT_TRUE(s.activeSelf("/Showcase/Robots0"));
  EXPECT_FALSE(s.activeSelf("/Showcase/Robots1"));

  // waits[k - 1] is the time model k stays up. Step 1 comes at 5 s, step 2 at 5 + 5 = 10 and step
  // 3 at 10 + 4 = 14; the final 3 leads from model 17 to the view of all heroes.
  const double waits[] = {5, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 4, 4, 3, 3, 3};
  double stepAt = 5;
  for (int k = 1; k <= 17; ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    // Each change is checked 0.1 s before and after its time, which leaves room for frame steps
    // but not for a wrong wait.
    s.advanceTo(t0, stepAt - 0.1);
    EXPECT_TRUE(s.active(model(k - 1)));
    EXPECT_FALSE(s.activeSelf(model(k)));
    s.advanceTo(t0, stepAt + 0.1);
    EXPECT_FALSE(s.activeSelf(model(k - 1)));
    EXPECT_TRUE(s.active(model(k)));  // its group is up too
    // Models 6 and 12 are the first of a new group, so group k / 6 - 1, that is 0 or 1, must have
    // been switched off.
    if (k == 6 || k == 12) {
      EXPECT_FALSE(s.activeSelf("/Showcase/Robots" + std::to_string(k / 6 - 1)));
    }
    stepAt += waits[k - 1];
  }
  // Checks the table itself: the first 5 s and the waits' 74 s have to add up to the moment of the
  // final view.
  EXPECT_DOUBLE_EQ(stepAt, 79);
  s.advanceTo(t0, 78.9);
  EXPECT_EQ(allShown(), 0);
  EXPECT_TRUE(s.active(model(17)));
  s.advanceTo(t0, 79.1);
  EXPECT_EQ(allShown(), 3);
  EXPECT_FALSE(s.activeSelf(model(17)));
  EXPECT_FALSE(s.activeSelf("/Showcase/Robots2"));
  s.advance(30);  // once per visit: it stays on the final view
  EXPECT_EQ(allShown(), 3);
}

TEST(MainMenu, ExitGoesThroughTheStagedRateDialogToTheExitConfirmation) {
  MenuSession s;
  s.load("MainMenu");
  s.click("/Canvas/Exit");
  // The dialog gets its first frame before the clock is read, so the stages at 2, 4 and 5 s are
  // counted from its start.
  s.frames(1);
  const double t0 = s.time();
  const std::string box = "/Panels/RateExit/BG/Box/";
  EXPECT_TRUE(s.active("/Panels/RateExit/BG"));
  EXPECT_FALSE(s.activeSelf(box + "Title"));
  s.advanceTo(t0, 2.1);
  EXPECT_TRUE(s.activeSelf(box + "Title"));
  EXPECT_FALSE(s.activeSelf(box + "Message"));
  s.advanceTo(t0, 4.1);
  EXPECT_TRUE(s.activeSelf(box + "Message"));
  EXPECT_FALSE(s.activeSelf(box + "Buttons"));
  s.advanceTo(t0, 5.1);
  EXPECT_TRUE(s.active(box + "Buttons/NoExit"));

  s.click(box + "Buttons/NoExit");
  EXPECT_FALSE(s.activeSelf("/Panels/RateExit"));
  EXPECT_TRUE(s.activeSelf("/Panels/Exit"));
  s.click("/Panels/Exit/Box/No");
  EXPECT_FALSE(s.activeSelf("/Panels/Exit"));

  s.click("/Canvas/Exit");
  s.click(box + "Buttons/NoExit");
  s.click("/Panels/Exit/Box/Yes");
  // A headless run stays open after Yes, so the log line is the evidence that quitting was
  // requested, and requested once.
  const Json quit = s.ask({{"cmd", "logs"}, {"contains", "the player quit from the main menu"}});
  EXPECT_EQ(quit.size(), 1u);
  EXPECT_EQ(s.scene(), "MainMenu");  // headless: the driver decides when the run ends
}

TEST(MainMenu, PanelsOpenAndCloseAndStoreLinksOpenTwoDifferentPages) {
  MenuSession s;
  s.load("MainMenu");
  struct Case {
    const char* open;
    const char* panel;
    const char* close;
  };
  // Language is listed twice because its panel has two ways to close. A null `open` marks a panel
  // with no button in this table, which the test switches on itself.
  const Case cases[] = {
      {"/Canvas/Rate", "/Panels/RateUs", "/Panels/RateUs/Box/No"},
      {"/Canvas/Language", "/Panels/Language", "/Panels/Language/Box/Close"},
      {"/Canvas/Language", "/Panels/Language", "/Panels/Language/Box/English"},
      {"/Canvas/FreeCoins", "/Panels/Reward", "/Panels/Reward/Box/Close"},
      {nullptr, "/Panels/CPPanel", "/Panels/CPPanel/Box/Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    EXPECT_FALSE(s.activeSelf(c.panel));
    if (c.open) s.click(c.open);
    else s.setActive(c.panel, true);  // the cross-promotion panel is opened by its feed
    EXPECT_TRUE(s.activeSelf(c.panel));
    s.click(c.close);
    EXPECT_FALSE(s.activeSelf(c.panel));
  }
  EXPECT_FALSE(s.activeSelf("/Canvas/CPButton"));  // no feed yet, no promotion button

  s.click("/Canvas/Rate");
  s.click("/Panels/RateUs/Box/Yes");
  s.click("/Canvas/MoreGames");
  const Json urls = s.ask({{"cmd", "urls"}});
  // Both entries must exist before they are indexed. They follow the order of the clicks: the
  // rating page first, then the developer's.
  ASSERT_EQ(urls.size(), 2u);
  const std::string game = urls[0], developer = urls[1];
  EXPECT_NE(game, developer);
  EXPECT_EQ(game, s.get("/Menu", "Handling", "GamePageAddress"));
  EXPECT_EQ(developer, s.get("/Menu", "Handling", "DeveloperPageAddress"));
  // rfind with start 0 can match only at the beginning, so this asks whether the address starts
  // with https.
  for (const std::string& u : {game, developer}) EXPECT_EQ(u.rfind("https://", 0), 0u) << u;
}

}  // namespace
}  // namespace bolt::test
