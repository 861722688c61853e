// The hero shop "InappScene" through the real executable: opening, stepping through the heroes,
// buying heroes and colours, choosing a colour, the not-enough-coins pop-up with its video,
// and leaving to play or to the menu.
#include <gtest/gtest.h>

#include "tests/shop/shop_session.h"

namespace bolt::test {
namespace {

// Start of the path to a colour button. A hero's name and colour follow, as in "t1/Green", which
// chooses the colour; "/Lock" after that presses the overlay, which buys it.
const std::string kColours = "ColourColumn/Colors_";

// Checks what opening sets up on an empty store: hero 0 is owned and shown, its colour prices are
// up, and only the right arrow is there because nothing lies to its left.
TEST(InappScene, AFreshInstallOpensOnHeroZeroWithItsPrices) {
  ShopSession s;
  EXPECT_EQ(s.storedInt("itemt1"), 1);
  EXPECT_EQ(s.shop("currentItem"), 0);
  EXPECT_EQ(s.shop("price"), "0");
  EXPECT_EQ(s.shop("C_Price"), "500");
  EXPECT_TRUE(s.shopShows("items", 0));
  EXPECT_FALSE(s.shopShows("items", 1));
  EXPECT_FALSE(s.shopShows("items", 2));
  EXPECT_TRUE(s.shopShows("Color_Panel_List", 0));
  EXPECT_FALSE(s.shopShows("Color_Panel_List", 1));
  EXPECT_FALSE(s.locked("ColorList", 0)) << "red is free";
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(s.locked("ColorList", k)) << "colour " << k << " is not bought yet";
  EXPECT_FALSE(s.shopShows("Buy_canvas"));
  EXPECT_FALSE(s.shopShows("left_B"));
  EXPECT_TRUE(s.shopShows("right_B"));

  // Written straight to the store, past the shop; one frame later the coin label has followed it.
  s.store("Score", 1234);
  s.frames(1);
  EXPECT_EQ(s.shop("TotalCoins"), "1234");
}

// Walks to the last hero and back, checking after each step that the new hero and its colour panel
// are on and the previous ones off.
TEST(InappScene, StepsRightAndLeftShowTheirOwnLabelsAndStopAtTheEnds) {
  ShopSession s;
  struct Step {
    bool right;
    int hero;
    const char *price, *colourPrice;
    bool leftArrow, rightArrow;
  };
  // Every hero is owned: right says both are equipped, left keeps the colour price up.
  const Step steps[] = {{true, 1, "EQUIPPED", "EQUIPPED", true, true},
                        {true, 2, "EQUIPPED", "EQUIPPED", true, false},
                        {false, 1, "EQUIPPED", "800", true, true},
                        {false, 0, "EQUIPPED", "500", false, true}};
  // The hero shown before the step, whose model and panel must be gone after it.
  int from = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << (step.right ? "right" : "left") << " to hero " << step.hero);
    step.right ? s.right() : s.left();
    EXPECT_EQ(s.shop("currentItem"), step.hero);
    EXPECT_EQ(s.shop("price"), step.price);
    EXPECT_EQ(s.shop("C_Price"), step.colourPrice);
    EXPECT_TRUE(s.shopShows("items", step.hero));
    EXPECT_FALSE(s.shopShows("items", from));
    EXPECT_TRUE(s.shopShows("Color_Panel_List", step.hero));
    EXPECT_FALSE(s.shopShows("Color_Panel_List", from));
    EXPECT_TRUE(s.shopShows("PlayButton"));
    EXPECT_FALSE(s.shopShows("BuyButton"));
    EXPECT_EQ(s.shopShows("left_B"), step.leftArrow);
    EXPECT_EQ(s.shopShows("right_B"), step.rightArrow);
    from = step.hero;
  }
  // A press beyond either end is ignored, whoever calls it.
  s.ask({{"cmd", "call"}, {"path", "/Shop"}, {"component", "inapppurchase"}, {"op", "PreviousItem"}});
  EXPECT_EQ(s.shop("currentItem"), 0);
  // From hero 0 two steps reach the last hero, where the right arrow is hidden. NextItem is
  // therefore called directly, and clicking the arrow must be refused.
  s.right(), s.right();
  s.ask({{"cmd", "call"}, {"path", "/Shop"}, {"component", "inapppurchase"}, {"op", "NextItem"}});
  EXPECT_EQ(s.shop("currentItem"), 2);
  EXPECT_TRUE(s.shopShows("items", 2));
  EXPECT_NE(s.refused({{"cmd", "click"}, {"path", "/ShopCanvas/Right"}}).find("inactive"), std::string::npos);
}

// A balance of exactly 2000 meets the price of 2000 and leaves 0, so the comparison must let equal
// amounts through.
TEST(InappScene, AHeroNotOwnedShowsItsPricesAndABalanceEqualToThePriceBuysIt) {
  ShopSession s;
  // Heroes count as owned on a fresh install, so the key has to be cleared before stepping to the
  // hero, when its labels and buttons are chosen.
  s.store("itemt2", 0);
  s.store("Score", 2000);
  s.right();
  EXPECT_EQ(s.shop("price"), "2000");
  EXPECT_EQ(s.shop("C_Price"), "800");
  EXPECT_TRUE(s.shopShows("BuyButton"));
  EXPECT_FALSE(s.shopShows("PlayButton"));

  s.press("HeroPanel/Buy");
  EXPECT_EQ(s.storedInt("Score"), 0);
  EXPECT_EQ(s.storedInt("itemt2"), 1);
  EXPECT_EQ(s.shop("price"), "EQUIPPED");
  // BuyItem holds the index of the hero of the last purchase, and "itemt2" is hero 1, since the
  // names count from t1.
  EXPECT_EQ(s.shop("BuyItem"), 1);
  EXPECT_FALSE(s.shopShows("BuyButton"));
  EXPECT_TRUE(s.shopShows("PlayButton"));
  EXPECT_FALSE(s.shopShows("Buy_canvas"));
}

// Tries a hero and then a colour with 999 coins. A refusal must leave the score, the keys, the
// overlay and BuyItem as they were.
TEST(InappScene, TooFewCoinsShowThePopUpAndStoreNothing) {
  ShopSession s;
  s.store("itemt3", 0);
  s.store("Score", 999);
  s.right(), s.right();
  s.press("HeroPanel/Buy");
  EXPECT_TRUE(s.shopShows("Buy_canvas"));
  EXPECT_EQ(s.storedInt("itemt3"), 0);
  EXPECT_EQ(s.storedInt("Score"), 999);
  s.pressPopup("Close");
  EXPECT_FALSE(s.shopShows("Buy_canvas"));

  // Hero 2's colours cost 1000: one coin short is short.
  s.press(kColours + "t3/Yellow/Lock");
  EXPECT_TRUE(s.shopShows("Buy_canvas"));
  // The six colour keys of heroes 1 and 2 run on from 4: hero 1 has 4 to 6 and hero 2 has 7 to 9,
  // so hero 2's yellow is color7.
  EXPECT_FALSE(s.stored("color7"));
  EXPECT_EQ(s.storedInt("Score"), 999);
  EXPECT_TRUE(s.locked("ColorList2", 1));
  EXPECT_EQ(s.shop("BuyItem"), 0);
}

// Buys hero 1's blue for 800 of 1000 coins, which leaves 200. Its key is color5, and its overlay
// is entry 2 of the list because entry 0 is red.
TEST(InappScene, ABoughtColourUnlocksAndStaysUnlockedOnTheNextVisit) {
  ShopSession s;
  s.store("Score", 1000);
  s.right();
  s.press(kColours + "t2/Blue/Lock");
  EXPECT_EQ(s.storedInt("color5"), 1);
  EXPECT_EQ(s.storedInt("Score"), 200);
  EXPECT_FALSE(s.locked("ColorList1", 2));
  EXPECT_TRUE(s.locked("ColorList1", 1));
  EXPECT_EQ(s.shop("price"), "EQUIPPED") << "a colour purchase leaves the labels";
  EXPECT_EQ(s.shop("BuyItem"), 1);
  EXPECT_EQ(s.storedInt("Material"), 0) << "buying does not choose";

  // Opening again sets the overlays from the stored keys, so this shows that the purchase was
  // saved and not just hidden on screen.
  s.open();
  EXPECT_FALSE(s.locked("ColorList1", 2));
  EXPECT_TRUE(s.locked("ColorList1", 1));
  EXPECT_TRUE(s.locked("ColorList1", 3));
  EXPECT_EQ(s.shop("currentItem"), 0) << "every visit starts on hero 0";
}

// Hero 0's keys are built from the colour's number and the hero's name: green is colour 3, which
// gives "color3t1". Heroes 1 and 2 use a running number without a name.
TEST(InappScene, HeroZerosColourKeysCarryTheShownHerosName) {
  ShopSession s;
  s.store("Score", 500);
  s.press(kColours + "t1/Green/Lock");
  EXPECT_EQ(s.storedInt("color3t1"), 1);
  EXPECT_EQ(s.storedInt("Score"), 0);
  EXPECT_FALSE(s.locked("ColorList", 3));
  s.open();
  EXPECT_FALSE(s.locked("ColorList", 3));
  EXPECT_TRUE(s.locked("ColorList", 2));
}

// There is one stored colour for all heroes, as its index: green is 3, yellow 1. Choosing dresses
// the shown model at once; another model takes the stored colour when it is stepped to.
TEST(InappScene, ChoosingAColourStoresItAndDressesTheShownModel) {
  ShopSession s;
  const std::string torso1 = "/Showcase/t1/Model/Body/Torso", torso2 = "/Showcase/t2/Model/Body/Torso";
  s.press(kColours + "t1/Green");
  EXPECT_EQ(s.storedInt("Material"), 3);
  EXPECT_EQ(s.material(torso1), "material:hero_green");
  EXPECT_EQ(s.material("/Showcase/t1/Model/LegL/Boot"), "material:hero_green");
  EXPECT_EQ(s.material("/Showcase/t1/Model/LegL/Mesh"), "material:metal") << "only the colour parts change";

  s.right();
  EXPECT_EQ(s.material(torso2), "material:hero_green") << "a hidden model is dressed when it comes on";
  s.press(kColours + "t2/Yellow");
  EXPECT_EQ(s.storedInt("Material"), 1);
  EXPECT_EQ(s.material(torso2), "material:hero_yellow");
  EXPECT_EQ(s.material("/Showcase/t2/FourLegged/Torso"), "material:hero_yellow") << "both bodies of the beast";
  EXPECT_EQ(s.material(torso1), "material:hero_green") << "only the shown hero changes";
}

// The colour is chosen on hero 0 and must be worn by whichever hero is played, since it is not
// kept per hero.
TEST(InappScene, TheChosenColourIsWornByTheHeroOfTheNextGameplayScene) {
  ShopSession s;
  s.press(kColours + "t1/Green");
  for (int hero : {0, 1, 2}) {
    SCOPED_TRACE(hero);
    // Stored before the load, because the gameplay scene picks its hero when it starts.
    s.ask({{"cmd", "prefs.set"}, {"key", "CurrentItemInPlay"}, {"int", hero}});
    s.load("Main_Scene");
    const std::string model = "/Players/Hero" + std::to_string(hero) + "/Model/Body/";
    EXPECT_EQ(s.material(model + "Torso"), "material:hero_green");
    EXPECT_EQ(s.material(model + "Head/Mesh"), "material:hero_green");
  }
}

// With 100 coins against a price of 2000, pressing Buy is the way to the pop-up. A finished video
// pays 500, which makes 600; without a video the score stays and a notice says so.
TEST(InappScene, TheWatchVideoButtonPaysTheFreeCoinsAndNoVideoSaysSo) {
  ShopSession s;
  s.store("itemt2", 0);
  s.store("Score", 100);
  s.right();
  s.ads(true, "finished");
  s.press("HeroPanel/Buy");
  ASSERT_TRUE(s.shopShows("Buy_canvas"));
  s.pressPopup("WatchVideo");
  EXPECT_FALSE(s.shopShows("Buy_canvas"));
  s.frames(2);  // the video ends between frames
  EXPECT_EQ(s.storedInt("Score"), 600);
  EXPECT_EQ(s.storedInt("itemt2"), 0) << "the video pays coins, it buys nothing";

  // The 600 coins are still short of 2000, so the same press brings the pop-up up again.
  s.ads(false);
  s.press("HeroPanel/Buy");
  s.pressPopup("WatchVideo");
  s.frames(2);
  EXPECT_EQ(s.storedInt("Score"), 600);
  const auto toasts = s.toasts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().value("text", ""), "No Video is Availble");
}

TEST(InappScene, PlayStoresTheShownHeroOrTheLastPurchaseAndLeavesForTheLevelSelect) {
  {
    // Each block has a session of its own, so purchases and stored heroes of one case don't reach
    // the other.
    ShopSession s;
    s.right(), s.right();
    s.press("HeroPanel/Play");
    EXPECT_EQ(s.storedInt("CurrentItemInPlay"), 2);
    s.frames(1);
    EXPECT_EQ(s.scene(), "LevelManagerLoading");
  }
  {
    // A hero that is not owned cannot be taken: the last purchase's hero goes instead.
    ShopSession s;
    s.store("itemt3", 0);
    // Exactly the price of one of hero 1's colours. Buying it makes hero 1 the last purchase,
    // which is what Play falls back on.
    s.store("Score", 800);
    s.right();
    s.press(kColours + "t2/Yellow/Lock");
    s.right();
    // The Play button is hidden for a hero that is not owned, so the operation is called directly.
    s.ask({{"cmd", "call"}, {"path", "/Shop"}, {"component", "inapppurchase"}, {"op", "Play"}});
    EXPECT_EQ(s.storedInt("CurrentItemInPlay"), 1);
  }
}

// Leaving the shop has to end the menu music, which would otherwise live on into the next scene.
TEST(InappScene, BackLeavesForTheMenuAndTakesTheMenuMusicAlong) {
  ShopSession s;
  // The menu is loaded first because it brings the music; the shop is then opened on top of that
  // state.
  s.load("MainMenu");
  s.open();
  ASSERT_TRUE(s.exists("tag:BGSound")) << "the menu music lives across scenes";
  s.press("Back");
  s.frames(1);
  EXPECT_EQ(s.scene(), "MainMenuLoading");
  EXPECT_FALSE(s.exists("tag:BGSound"));

  // Without the music the scene change still happens.
  s.open();
  // The first Back removed the music and the shop was opened without passing the menu, so this
  // press finds none to remove.
  s.press("Back");
  s.frames(1);
  EXPECT_EQ(s.scene(), "MainMenuLoading");
}

// Follows the effects on the clock after a step: the voice plays by 0.2 s, the sparkle is there at
// 2.2 s and gone at 3.7 s.
TEST(InappScene, AHeroChangeBringsTheSparkleAndTheVoice) {
  ShopSession s;
  // Opening the shop sparkles too, so that one must be over before the step, or it would be taken
  // for the new one.
  s.advance(4);  // the opening burst has come and gone
  ASSERT_FALSE(s.exists("name:ShopSparkle"));
  s.right();
  s.advance(0.2);
  const auto voice = s.ask({{"cmd", "get"}, {"path", "/ShowcaseFX"}, {"component", "DeerVoiceInaap"}, {"field", "Voice"}});
  EXPECT_TRUE(voice.value("playing", false));
  EXPECT_FALSE(s.exists("name:ShopSparkle"));
  s.advance(2);
  EXPECT_TRUE(s.exists("name:ShopSparkle"));
  s.advance(1.5);
  EXPECT_FALSE(s.exists("name:ShopSparkle"));
}

}  // namespace
}  // namespace bolt::test
