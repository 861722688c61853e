// The panels: the rotating button, the banner list and its taps, the static-feed button, the
// two panel loaders and the plain link button.
#include "tests/crosspromo/crosspromo_fixture.h"

namespace bolt::crosspromo::test {
namespace {

using PanelsTest = CrossPromoTest;

/// A picture whose width tells which game it is.
net::Picture marked(int width) {
  net::Picture p;
  p.width = width;
  p.height = 4;
  p.format = net::PixelFormat::Rgb8;
  // The buffer matches the header fields: width times 4 rows times 3 bytes per Rgb8 pixel, so a
  // width of 10 gives 120 bytes.
  p.pixels.assign(static_cast<size_t>(width) * 4 * 3, 200);
  return p;
}

/// A catalogue read in an earlier visit: three games, with `links` as their store pages.
void filledCatalogue(const std::vector<std::string>& links) {
  Catalogue& c = CallForData::parseJSON;
  c.made = true;
  // link is replaced while the three lists below are appended to, so those have to be empty on
  // entry; otherwise entry i would no longer pair with link i.
  c.link = links;
  for (size_t i = 0; i < links.size(); ++i) {
    c.icon.push_back("http://127.0.0.1:1/icon" + std::to_string(i));
    // Icons are 10, 20 and 30 wide and back images 100, 101 and 102, so a width alone tells both
    // the game and the list a picture came from.
    c.IconImages.push_back(marked(10 * static_cast<int>(i + 1)));
    c.BackImages.push_back(marked(100 + static_cast<int>(i)));
  }
  CallForData::Fetched = true;
}

const std::vector<std::string> kLinks = {"https://store.example.com/a", "https://store.example.com/b",
                                         "https://store.example.com/c"};

TEST_F(PanelsTest, TheButtonTurnsEveryTwoSecondsAndOpensTheGameOnShow) {
  filledCatalogue(kLinks);
  Menu m = menu();
  auto* image = m.button->get<ui::Image>();
  auto* rotation = add<JsonConvert>(engine.create("CrossPromotion"));
  // Turns seconds into whole frames at 60 per second; the added 0.5 rounds to nearest, so a
  // product just under 114 for 1.9 s still runs 114 frames.
  auto seconds = [&](float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); };

  rotation->CrossPromotionClick();
  EXPECT_TRUE(opened().empty()) << "no game on show yet";
  seconds(1.9f);
  EXPECT_FALSE(image->hasPicture());
  // The first check falls at 1.9 + 0.2 = 2.1 s and the later ones at 4.1, 6.1 and so on, each 0.1
  // s after a turn, clear of rounding at the turn itself. Five turns over three games also show
  // the wrap back to the first.
  const int shownWidth[] = {10, 20, 30, 10, 20};
  for (size_t turn = 0; turn < std::size(shownWidth); ++turn) {
    seconds(turn == 0 ? 0.2f : 2.0f);
    SCOPED_TRACE(turn);
    EXPECT_EQ(image->pictureWidth(), shownWidth[turn]);
    EXPECT_EQ(rotation->CurrenLink, kLinks[turn % 3]);
  }
  rotation->CrossPromotionClick();
  // The fifth turn shows game 4 % 3 = 1. Comparing the whole list also proves that the click
  // before the first turn added nothing.
  EXPECT_EQ(opened(), (std::vector<std::string>{kLinks[1]}));
}

TEST_F(PanelsTest, TheButtonWaitsForIconsThatAreNotInYet) {
  filledCatalogue(kLinks);
  // Three links but one icon: the first turn can show game 0, and the second finds no picture for
  // game 1.
  CallForData::parseJSON.IconImages.resize(1);
  menu();
  auto* rotation = add<JsonConvert>(engine.create("CrossPromotion"));
  frames(125);
  EXPECT_EQ(rotation->count, 1);
  // Four more seconds hold two further turn times, so a count that advanced without its icon would
  // be seen.
  frames(240);
  EXPECT_EQ(rotation->count, 1) << "icon 1 is not downloaded: nothing changes";
  EXPECT_EQ(rotation->CurrenLink, kLinks[0]);
}

TEST_F(PanelsTest, TheListNamesEntriesByIndexAndATapOpensThatGame) {
  Menu m = menu();
  loader(m);
  // The size is tested first so that children()[2] is not indexed before the third entry exists.
  ASSERT_TRUE(until([&] { return m.content->children().size() == 3 && m.content->children()[2]->get<ui::Image>()->hasPicture(); }));
  std::vector<std::string> names;
  for (Object* entry : m.content->children()) names.push_back(entry->name());
  EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(m.content->children()[1]->get<ui::Image>()->pictureWidth(), 320);

  m.content->children()[1]->get<ui::Button>()->click();
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.example.com/apps/com.boltworks.skyhopper"}));
  // The tapped entry must end up selected, because ClickOnScrollView takes the game from the
  // selected object's name.
  EXPECT_EQ(ui::selectedElement(engine).get(), m.content->children()[1]);
}

TEST_F(PanelsTest, ASelectionThatIsNoEntryOpensNothing) {
  filledCatalogue(kLinks);
  Menu m = menu();
  auto& ui = *engine.service<ui::UiSystem>();
  // With three games only 0 to 2 are valid. A lenient parse such as std::stoi would read "1.0", "
  // 1" and "1a" as 1 and open a game; "3" is the first index past the end.
  for (const char* name : {"x", "", "1.0", " 1", "-1", "3", "70000", "1a"}) {
    Object* other = engine.create(name);
    ui.setSelected(other->ref());
    m.list->ClickOnScrollView();
    EXPECT_TRUE(opened().empty()) << '"' << name << '"';
  }
  ui.setSelected({});
  m.list->ClickOnScrollView();
  EXPECT_TRUE(opened().empty());
}

TEST_F(PanelsTest, ScriptLinksAreNeverOpened) {
  filledCatalogue({"javascript:alert(1)", "file:///etc/passwd", "https://store.example.com/c"});
  menu();
  auto* rotation = add<JsonConvert>(engine.create("CrossPromotion"));
  auto* link = add<GotoUrl>(engine.create("Link"));
  // 121 frames is just over two seconds, so each pass brings the next link on show before the
  // click: all three get clicked and one may open.
  for (int turn = 0; turn < 3; ++turn) {
    frames(121);
    rotation->CrossPromotionClick();
  }
  link->GoTuUrl("javascript:alert(2)");
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.example.com/c"}));
  EXPECT_TRUE(logged("refused to open \"javascript:alert(1)\""));
  EXPECT_TRUE(logged("refused to open \"javascript:alert(2)\""));
}

TEST_F(PanelsTest, TheStaticFeedPutsItsFirstGameOnTheButton) {
  serveOffline(R"({"title": "t", "games": [{"icon": "{{base}}/pictures/boltcity_icon.png", "linkofgame": "https://store.example.com/own"},
                                            {"icon": "{{base}}/pictures/racer_icon.png", "linkofgame": "https://store.example.com/racer"}]})");
  Menu m = menu();
  auto* offline = add<JsonOffline>(engine.create("JsonOffline"));
  offline->CrossPromotionClick();
  EXPECT_TRUE(opened().empty());
  ASSERT_TRUE(until([&] { return offline->countlocal == 1; }));
  ASSERT_EQ(offline->parsejson.sprite.size(), 2u);
  EXPECT_EQ(offline->parsejson.sprite[0].pivot, (Vec2{0, 0}));
  EXPECT_EQ(offline->parsejson.sprite[0].format, net::PixelFormat::Rgba8);
  EXPECT_EQ(m.button->get<ui::Image>()->pictureWidth(), offline->parsejson.sprite[0].width);
  offline->CrossPromotionClick();
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.example.com/own"}));
}

TEST_F(PanelsTest, TheStaticFeedShowsNothingWithoutANetwork) {
  net::networkStatus(engine).force(net::Reachability::None);
  serveOffline(R"({"games": [{"icon": "{{base}}/pictures/racer_icon.png", "linkofgame": "https://store.example.com/racer"}]})");
  auto* offline = add<JsonOffline>(engine.create("JsonOffline"));
  frames(60 * 8);
  EXPECT_FALSE(offline->DataLoaded);
  EXPECT_TRUE(offline->parsejson.icon.empty());
}

TEST_F(PanelsTest, ThePanelLoadersFetchOncePerRunIntoTheirOwnCatalogues) {
  Menu m = menu();
  auto* stages = add<CrossPromoDataCall>(engine.create("CrossPromoDataCall"), [&](CrossPromoDataCall& c) {
    c.CPShort = m.button->ref();
    c.CrossPromotionScroller = m.panel->ref();
    c.CurrentAppPackageName = kOwnPackage;
  });
  Object* slider = engine.create("Slider");
  // Hidden at the start, so that its turning active shows the banner loader has finished.
  slider->setActive(false);
  auto* banners = add<CallForSliderImages>(engine.create("CallForSliderImages"), [&](CallForSliderImages& c) {
    c.CrossPromotionSlider = slider->ref();
    c.CurrentAppPackageName = kOwnPackage;
  });
  ASSERT_TRUE(until([&] { return CrossPromoDataCall::InterstitialAdsCP && slider->activeSelf(); }));
  const Catalogue& own = CrossPromoDataCall::catalogue;
  EXPECT_EQ(own.link.size(), 3u);
  EXPECT_EQ(own.GameName[2], "2048");
  EXPECT_EQ(own.IconImages.size(), 3u);
  EXPECT_EQ(own.InterStitialImage.size(), 3u);
  EXPECT_EQ(own.BackImages[0].pivot, (Vec2{0, 0}));
  EXPECT_EQ(CallForSliderImages::catalogue.BackImages.size(), 3u);
  EXPECT_TRUE(banners->DataDone);
  EXPECT_TRUE(m.button->activeSelf());
  EXPECT_TRUE(CallForData::parseJSON.link.empty()) << "the shared catalogue is CallForData's alone";
  EXPECT_EQ(feedRequests, 2);

  // The catalogues are static and outlive the components, so a new loader has to show its slider
  // from the stored data without a third request. The slider is hidden again first, or its old
  // state would pass the check.
  engine.destroy(&stages->object());
  engine.destroy(&banners->object());
  slider->setActive(false);
  add<CallForSliderImages>(engine.create("CallForSliderImages"), [&](CallForSliderImages& c) { c.CrossPromotionSlider = slider->ref(); });
  frames(2);
  EXPECT_TRUE(slider->activeSelf());
  EXPECT_EQ(feedRequests, 2);
}

}  // namespace
}  // namespace bolt::crosspromo::test
