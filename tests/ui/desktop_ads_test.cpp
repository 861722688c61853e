// The desktop rewarded-video provider: the panel is up over everything for its countdown and
// ends as finished, or as skipped by its close button; the game's UI gets no pointer meanwhile.
#include <gtest/gtest.h>

#include "platform/ads/desktop_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

class DesktopAdsTest : public UiFixture {
 protected:
  ads::DesktopAds& provider = ads::installDesktopAds(engine, 2.0);
  std::vector<ads::AdResult> results;
  ads::RewardedAds::Callback record() {
    return [this](ads::AdResult r) { results.push_back(r); };
  }
  bool panelText(const std::string& text) {
    for (const auto& c : drawn())
      if (c.kind == render::DrawCommand::Kind::Text && c.text == text) return true;
    return false;
  }
};

TEST_F(DesktopAdsTest, ACountdownThatRunsOutFinishesTheShowAndThePanelTakesEveryPointer) {
  Object* hud = canvas("Hud");
  Object* b = box(hud, "DoubleCoins", {0, 0}, {1920, 1080});
  add<ui::Image>(b);
  auto* button = add<ui::Button>(b);
  EXPECT_FALSE(provider.isReady("rewardedVideo")) << "nothing before initialise";
  provider.initialise("1234567", true);
  ASSERT_TRUE(provider.isReady("rewardedVideo"));

  engine.time().timeScale = 0;  // the game pauses for the advert: the countdown is real time
  provider.show("rewardedVideo", record());
  EXPECT_TRUE(results.empty()) << "never inside show";
  EXPECT_FALSE(provider.isReady("rewardedVideo"));
  frame();
  EXPECT_TRUE(panelText("Reward in 2 s"));
  EXPECT_TRUE(drawn().back().text == "\u00D7") << "the close button is drawn last, over everything";
  tap({500, 500});  // on the game's button, under the panel
  EXPECT_EQ(button->clicks, 0);

  for (int i = 0; i < 60; ++i) frame();
  EXPECT_TRUE(panelText("Reward in 1 s"));
  EXPECT_TRUE(results.empty());
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(results, std::vector<ads::AdResult>{ads::AdResult::Finished});
  EXPECT_FALSE(provider.showing());
  EXPECT_FALSE(panelText("Reward in 0 s"));
  tap({500, 500});
  EXPECT_EQ(button->clicks, 1) << "the game's UI is back";
}

TEST_F(DesktopAdsTest, TheCloseButtonOrEscapeSkipsAndAShowThatCannotStartFails) {
  provider.show("rewardedVideo", record());  // not initialised
  EXPECT_TRUE(results.empty());
  frame();
  EXPECT_EQ(results, std::vector<ads::AdResult>{ads::AdResult::Failed});

  provider.initialise("1234567", false);
  provider.show("rewardedVideo", record());
  provider.show("rewardedVideo", record());  // one at a time
  frame();
  EXPECT_EQ(results.size(), 2u);
  EXPECT_EQ(results.back(), ads::AdResult::Failed);
  const render::Rect close = ads::DesktopAds::closeButton({1920, 1080});
  tap({close.x + close.w / 2, close.y + close.h / 2});
  EXPECT_EQ(results.back(), ads::AdResult::Skipped);
  EXPECT_EQ(results.size(), 3u);

  provider.show("rewardedVideo", record());
  frame();
  in.pressKey(*input::keyFromName("escape"));
  frame();
  EXPECT_EQ(results.size(), 4u);
  EXPECT_EQ(results.back(), ads::AdResult::Skipped);
  EXPECT_TRUE(provider.isReady("rewardedVideo"));
}

}  // namespace
}  // namespace bolt::test
