// The level select ("LevelManager") through the real executable: the highlighted next level,
// locks, stars, pages, reset and the icons, each read back from the progress store and the
// scene; and the highlight material as the UI draws it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/ui/image.h"
#include "tests/flow/scene_flow_session.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

using Json = nlohmann::json;

// Bounds the loops that clear the stored marks and scan the icons, and is the total the scene
// itself must report.
constexpr int kLevels = 40;
const char* const kBlink = "material:level_blink";

// Level 20 is the last on the first page, so 20 gives "/Canvas/Levels20/Level20" and 21 gives
// "/Canvas/Levels40/Level21".
std::string icon(int level) {
  return std::string(level <= 20 ? "/Canvas/Levels20/Level" : "/Canvas/Levels40/Level") + std::to_string(level);
}

/// The levels whose icon blinks (animator on) or wears the highlight material; the two must agree.
std::vector<int> highlighted(FlowSession& s) {
  std::vector<int> found;
  for (int level = 1; level <= kLevels; ++level) {
    const bool animated = s.get(icon(level), "Animator", "enabled") == true;
    const bool blinking = s.get(icon(level), "Image", "material") == kBlink;
    // A mismatch is reported with its level but does not end the scan. The level still enters the
    // list when just one of the two signs is on, so the caller's comparison sees it as well.
    EXPECT_EQ(animated, blinking) << "level " << level;
    if (animated || blinking) found.push_back(level);
  }
  return found;
}

TEST(LevelSelect, HighlightsTheLevelAfterTheHighestMarkedOneWithEveryIconOpen) {
  struct Case {
    std::vector<int> marked;
    std::vector<int> highlight;
    int nextLevel;
  };
  const Case cases[] = {
      {{}, {1}, 1},             // fresh install
      {{1, 2}, {3}, 3},         // two levels passed
      {{5}, {6}, 6},            // only level 5 marked: the gap before it does not matter
      {{3, 20}, {21}, 21},      // the highlight crosses to the second page
      {{40}, {}, 40},           // the last level marked: nothing left to highlight
  };
  FlowSession s;
  for (const Case& c : cases) {
    // One session serves the whole table, so the 40 marks are cleared before a row sets its own.
    // Otherwise a row with a lower top mark placed after {40} would still see level 40 as passed.
    for (int level = 1; level <= kLevels; ++level) s.store("Level" + std::to_string(level), 0);
    for (int level : c.marked) s.store("Level" + std::to_string(level), 1);
    // Loaded after the marks are stored, so the scene starts with this row's progress.
    s.load("LevelManager");
    SCOPED_TRACE(::testing::Message() << "marked " << ::testing::PrintToString(c.marked));
    EXPECT_EQ(highlighted(s), c.highlight);
    // In the last row NextLevel stays at 40 and does not run on to 41, although no icon is
    // highlighted.
    EXPECT_EQ(s.get("/LevelManager", "LevelManager", "NextLevel"), c.nextLevel);
    EXPECT_EQ(s.get("/LevelManager", "LevelManager", "TotalNumberOfLevels"), kLevels);
    // A sample from both pages with the levels on either side of the page break. activeSelf reads
    // an object's own switch, so locks on a hidden page can be checked too.
    for (int level : {1, 2, 7, 20, 21, 40}) EXPECT_FALSE(s.activeSelf(icon(level) + "/Lock")) << "level " << level;
  }
}

TEST(LevelSelect, ShowsExactlyTheStoredNumberOfStars) {
  FlowSession s;
  // 7 and -1 lie outside the 0 to 3 stars an icon can show, and level 1 is left without an entry.
  const std::pair<int, int> stored[] = {{2, 2}, {3, 3}, {4, 1}, {5, 7}, {6, -1}, {25, 2}};
  for (auto [level, stars] : stored) s.store("Stars" + std::to_string(level), stars);
  s.load("LevelManager");
  // A count out of range shows no stars at all: the stored 7 becomes 0 and is not cut down to 3.
  const std::pair<int, int> expected[] = {{1, 0}, {2, 2}, {3, 3}, {4, 1}, {5, 0}, {6, 0}, {25, 2}};
  for (auto [level, shown] : expected) {
    // Stars fill from the first: with 2 shown, stars 1 and 2 must be on and star 3 off. Checking
    // all three also catches a surplus star.
    for (int star = 1; star <= 3; ++star)
      EXPECT_EQ(s.activeSelf(icon(level) + "/Stars/Star" + std::to_string(star)), star <= shown)
          << "level " << level << " star " << star;
  }
}

TEST(LevelSelect, ResetUnmarksEveryLevelAndKeepsCoinsAndStars) {
  FlowSession s;
  s.store("Score", 700);
  // Marking level 40 leaves nothing highlighted, so the highlight on level 1 at the end can only
  // come from the reset.
  for (int level : {1, 2, 3, 40}) s.store("Level" + std::to_string(level), 1);
  s.store("Stars2", 3);
  s.load("LevelManager");
  ASSERT_EQ(highlighted(s), std::vector<int>{});

  s.click("/Canvas/Reset");
  s.click("/ResetConfirm/Box/Yes");
  s.frames(2);  // the level select loads at the end of one frame and starts in the next
  EXPECT_EQ(s.scene(), "LevelManager");
  // The marks are read back from the store, which shows the wipe was saved and is not just a
  // change in the icons.
  for (int level : {1, 2, 3, 40}) EXPECT_EQ(s.storedInt("Level" + std::to_string(level)), 0) << level;
  EXPECT_EQ(s.storedInt("Score"), 700);
  EXPECT_EQ(s.storedInt("Stars2"), 3);
  EXPECT_EQ(highlighted(s), std::vector<int>{1});
  EXPECT_TRUE(s.activeSelf(icon(2) + "/Stars/Star2"));
}

TEST(LevelSelect, ResetAsksFirstAndOnlyYesWipes) {
  struct Case {
    const char* name;
    Json answer;  ///< how the player answers the question
    bool wipes;
  };
  // Three refusals, by button, by key and by pad, and one consent. The refusals must leave the
  // same state behind, so they share their checks.
  const Case cases[] = {
      {"no", {{"cmd", "click"}, {"path", "/ResetConfirm/Box/No"}}, false},
      {"escape", {{"cmd", "key"}, {"key", "escape"}, {"action", "tap"}}, false},
      {"the pad's b", {{"cmd", "gamepad"}, {"button", "b"}, {"action", "tap"}}, false},
      {"yes", {{"cmd", "click"}, {"path", "/ResetConfirm/Box/Yes"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A session for each row: the "yes" row wipes the store, and a question left open must not
    // reach the next row.
    FlowSession s;
    for (int level : {1, 2}) s.store("Level" + std::to_string(level), 1);
    s.load("LevelManager");
    s.click("/Canvas/Reset");
    // Two frames are what the reload after a confirmed reset takes, so a Reset that acted without
    // asking would be caught by the checks that follow.
    s.frames(2);
    EXPECT_TRUE(s.active("/ResetConfirm")) << "no question";
    EXPECT_EQ(s.text("/ResetConfirm/Box/Title"), "RESET ALL PROGRESS?");
    EXPECT_EQ(s.storedInt("Level1"), 1) << "one tap wiped the progress";
    EXPECT_EQ(s.scene(), "LevelManager");

    // The row's answer is a complete driver command, which lets clicks, keys and pad buttons go
    // through the same call.
    s.ask(c.answer);
    s.frames(3);
    EXPECT_EQ(s.storedInt("Level1"), c.wipes ? 0 : 1);
    EXPECT_EQ(s.storedInt("Level2"), c.wipes ? 0 : 1);
    EXPECT_FALSE(s.active("/ResetConfirm"));
    EXPECT_EQ(s.scene(), "LevelManager") << "the answer left the level select (escape is BACK's key too)";
    // With levels 1 and 2 still marked the highlight stays on 3; after the wipe it falls back to
    // 1.
    EXPECT_EQ(highlighted(s), std::vector<int>{c.wipes ? 1 : 3});
  }
}

TEST(LevelSelect, AnIconStoresItsLevelAndGoesToThePreGameplayLoading) {
  FlowSession s;
  // A known value to start from: if the locked icon or one of the bad numbers stored a level, the
  // 3 would be gone.
  s.store("CurrentLevel", 3);
  s.load("LevelManager");
  // A lock overlay that is shown keeps its level closed.
  s.setActive(icon(8) + "/Lock", true);
  s.click("name:Level8");
  // 0 and 41 are the numbers just outside 1 to 40. They are passed to the method directly, because
  // no icon stands for them.
  s.call("/LevelManager", "LevelManager", "MadClick", {0});
  s.call("/LevelManager", "LevelManager", "MadClick", {41});
  // The frame gives a wrongly requested scene change the time to happen before the scene is
  // checked.
  s.frames(1);
  EXPECT_EQ(s.scene(), "LevelManager");
  EXPECT_EQ(s.storedInt("CurrentLevel"), 3);

  s.click("name:Level7");
  // The level is stored by the click itself; the scene changes only with the next frame.
  EXPECT_EQ(s.storedInt("CurrentLevel"), 7);
  s.frames(1);
  EXPECT_EQ(s.scene(), "GameLoading");
}

TEST(LevelSelect, PagesSwapWithTheirArrowsAndTheStoryPicksTheFirstOne) {
  FlowSession s;
  s.load("LevelManager");
  struct Shown {
    bool first, second, prev, next;
  };
  auto shown = [&] {
    return Shown{s.activeSelf("/Canvas/Levels20"), s.activeSelf("/Canvas/Levels40"), s.activeSelf("/Canvas/prevbtn"),
                 s.activeSelf("/Canvas/nextbtn")};
  };
  // The helper runs at several points of the test, so `when` tells which of them failed.
  auto expectShown = [&](Shown want, const char* when) {
    const Shown got = shown();
    EXPECT_EQ(got.first, want.first) << when;
    EXPECT_EQ(got.second, want.second) << when;
    EXPECT_EQ(got.prev, want.prev) << when;
    EXPECT_EQ(got.next, want.next) << when;
  };
  expectShown({true, false, false, true}, "at start");
  // active also counts the parents, so icon 21 is off here because its page is hidden; after the
  // next arrow it must be on.
  EXPECT_FALSE(s.active(icon(21)));
  s.click("/Canvas/nextbtn");
  expectShown({false, true, true, false}, "after next");
  EXPECT_TRUE(s.active(icon(21)));
  s.click("/Canvas/prevbtn");
  expectShown({true, false, false, true}, "after previous");

  // A story chapter opens its own section.
  s.store("story", 2);
  s.load("LevelManager");
  EXPECT_TRUE(s.activeSelf("/Canvas/Levels40"));
  EXPECT_FALSE(s.activeSelf("/Canvas/Levels20"));

  EXPECT_FALSE(s.activeSelf("/Canvas/Levels20/Level6Frame"));
  s.call("/LevelManager", "LevelManager", "Level6Ini");
  EXPECT_TRUE(s.activeSelf("/Canvas/Levels20/Level6Frame"));
}

TEST(LevelSelect, BackShopAndContinueLeaveForTheirScenes) {
  const std::pair<const char*, const char*> buttons[] = {
      {"/Canvas/Back", "InappLoading"}, {"/Canvas/Shop", "InappScene"}, {"/Canvas/Skip", "GameLoading"}};
  FlowSession s;
  for (auto [button, scene] : buttons) {
    // The click leaves the level select, so the scene is loaded again for each button.
    s.load("LevelManager");
    s.click(button);
    s.frames(1);
    EXPECT_EQ(s.scene(), scene) << button;
  }
}

// An empty subclass is enough: TEST_F uses the name both as the fixture and as the suite.
class HighlightMaterial : public UiFixture {};

TEST_F(HighlightMaterial, MultipliesTheImageColourAndAddsItsEmission) {
  TempDir content;
  std::filesystem::create_directories(content.path() / "materials");
  // As fractions the colour is 128/255, about 0.502, in each channel and the emission is 0.8, 0.2
  // and 0. The three channels so cover saturation, a plain sum and zero.
  std::ofstream(content.path() / "materials" / "glow.json") << R"({"color": "#808080", "emission": "#cc3300"})";
  render::MaterialLibrary::install(engine, content.path());
  Object* icon = box(canvas(), "Icon", {0, 0}, {100, 100});
  auto* image = add<ui::Image>(icon, [](ui::Image& i) { i.color = Color(1, 0.5f, 0, 1); });
  frame();
  // Must hold before drawn()[0] is read. This first frame has no material and shows the image's
  // own colour unchanged.
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_EQ(drawn()[0].color, Color(1, 0.5f, 0, 1));

  image->material.path = "material:glow";
  frame();
  const Color c = drawn().back().color;
  const float grey = 128.0f / 255.0f;
  EXPECT_FLOAT_EQ(c.x, 1.0f);  // 0.5 + 0.8: the emission saturates at full
  // 0.5 * 0.502 + 0.2 gives about 0.451: the product comes first and the emission is added to it
  // unscaled.
  EXPECT_NEAR(c.y, 0.5f * grey + 0.2f, 1e-5);
  EXPECT_NEAR(c.z, 0.0f, 1e-5);
  EXPECT_FLOAT_EQ(c.w, 1.0f);
}

}  // namespace
}  // namespace bolt::test
