// What the UI draws, read from the null renderer's record: widgets in hierarchy order with
// their styles, immediate-mode labels inside drawGui only, and toasts over everything.
#include <gtest/gtest.h>

#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toasts.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

using Kind = render::DrawCommand::Kind;

/// Draws a prompt label the way a game component's drawGui does.
struct Prompt : Component {
  // Registers the type under the name "Prompt" with no fields, because the test reaches show and
  // style through the C++ pointer.
  static void reflect() { Registry::get().type<Prompt>("Prompt"); }
  bool show = true;
  ui::GuiStyle style;
  void drawGui() override {
    // Leaving early adds no commands for this frame. Since the label is redrawn on each pass, that
    // alone takes it off the screen.
    if (!show) return;
    ui::Gui& gui = ui::gui(engine());
    // The rectangle is in screen pixels, worked out anew on each pass. On a 1920 x 1080 screen it
    // is x = 1920 / 2 - 50 = 910 and y = 1080 - 65 = 1015.
    gui.label({gui.screenWidth() / 2 - 50, gui.screenHeight() - 65, 100, 50}, "[E] Check", style);
  }
};

class DrawTest : public UiFixture {};

// Both screen ratios are 0.5, so the canvas scale is 0.5 whatever the match setting: the bar at
// 100,100 sized 400 x 40 lands at 50,50 sized 200 x 20, and the 30 unit font is drawn at 15.
TEST_F(DrawTest, WidgetsDrawInHierarchyOrderInTheirCanvasUnitsAndStyles) {
  renderer->recorder().setScreenSize({960, 540});  // half the reference: everything at half size
  Object* hud = canvas("Hud");
  Object* bar = box(hud, "Bar", {100, 100}, {400, 40});
  auto* barImage = add<ui::Image>(bar, [](auto& i) {
    i.color = Color(0, 1, 0, 1);
    i.fillMethod = "horizontal";
    i.fillAmount = 0.25f;
  });
  auto* label = add<ui::Text>(box(bar, "Label", {0, 0}, {400, 40}), [](auto& t) {
    t.text = "Health";
    t.fontSize = 30;
    t.alignment = "center";
    t.bold = true;
  });
  Object* hidden = box(hud, "Hidden", {0, 0}, {10, 10});
  add<ui::Image>(hidden);
  // The hidden box has an Image of its own, so the count of two commands below also proves that
  // inactive objects draw nothing.
  hidden->setActive(false);
  frame();

  // An assertion rather than an expectation, since the lines below index the first two commands.
  ASSERT_EQ(drawn().size(), 2u);
  const auto& image = drawn()[0];
  EXPECT_EQ(image.kind, Kind::Image);
  // The rectangle stays the whole bar at a quarter fill. The amount travels beside it in fill, and
  // cutting the picture down is left to the renderer.
  EXPECT_EQ(image.rect, (render::Rect{50, 50, 200, 20}));
  EXPECT_EQ(image.color, Color(0, 1, 0, 1));
  EXPECT_EQ(image.fill.method, render::FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(image.fill.amount, 0.25f);
  const auto& text = drawn()[1];
  EXPECT_EQ(text.kind, Kind::Text);
  EXPECT_EQ(text.text, "Health");
  EXPECT_FLOAT_EQ(text.style.size, 15);
  EXPECT_EQ(text.style.align, render::HAlign::Center);
  // The single name "center" sets both axes, horizontal and vertical.
  EXPECT_EQ(text.style.valign, render::VAlign::Middle);
  EXPECT_TRUE(text.style.bold);

  barImage->fillAmount = 0;  // an empty bar draws nothing at all
  label->alignment = "middle";  // not a name we know: logged once, drawn top left
  // Two frames with the same bad name: a warning repeated on each draw would be counted twice
  // below.
  frame();
  frame();
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_EQ(drawn()[0].style.align, render::HAlign::Left);
  EXPECT_EQ(std::count(engine.log().lines().begin(), engine.log().lines().end(),
                       "ui: /Hud/Bar/Label: unknown text alignment 'middle'"),
            1);
}

TEST_F(DrawTest, APictureIsUploadedOnceAndFreedWithItsImage) {
  Object* hud = canvas("Hud");
  Object* icon = box(hud, "Icon", {0, 0}, {64, 32});
  auto* image = add<ui::Image>(icon, [](auto& i) { i.preserveAspect = true; });
  // 16 x 16 pixels of 4 bytes each, 1024 bytes, exactly what the RGBA8 size given with it calls
  // for.
  const std::vector<uint8_t> pixels(16 * 16 * 4, 200);
  image->setPicture({pixels, 16, 16, render::PixelFormat::RGBA8});
  frame();
  frame();
  EXPECT_EQ(renderer->recorder().liveTextures(), 1u);
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_TRUE(drawn()[0].texture.valid());
  // The box is 64 x 32 and the picture is square, so it is drawn 32 x 32 and centred: x = (64 -
  // 32) / 2 = 16.
  EXPECT_EQ(drawn()[0].rect, (render::Rect{16, 0, 32, 32})) << "a square picture fitted into a wide rectangle";
  // Ten bytes cannot fill 16 x 16 RGBA8. The refused picture also drops the earlier one, and its
  // texture is gone before another frame runs.
  image->setPicture({std::span<const uint8_t>(pixels).first(10), 16, 16, render::PixelFormat::RGBA8});  // too short
  EXPECT_FALSE(image->hasPicture());
  EXPECT_EQ(renderer->recorder().liveTextures(), 0u);
  // Puts a live texture back, so that destroying the icon has something to free.
  image->setPicture({pixels, 16, 16, render::PixelFormat::RGBA8});
  frame();
  icon->destroy();
  frame();
  EXPECT_EQ(renderer->recorder().liveTextures(), 0u);
}

TEST_F(DrawTest, ImmediateLabelsDrawInScreenPixelsAfterTheCanvasesAndOnlyInsideDrawGui) {
  Object* hud = canvas("Hud");
  add<ui::Image>(box(hud, "Backdrop", {0, 0}, {1920, 1080}));
  // The prompt sits on a plain object outside the canvas, as drawGui needs no RectTransform or
  // Canvas above it.
  auto* prompt = add<Prompt>(engine.create("Player"), [](Prompt& p) {
    p.style.fontSize = 20;
    p.style.background = Color(0, 0, 0, 0.5f);
  });
  frame();
  ASSERT_EQ(drawn().size(), 3u);
  EXPECT_EQ(drawn()[0].kind, Kind::Image) << "the canvas first";
  EXPECT_EQ(drawn()[1].kind, Kind::Rect) << "the label's background";
  EXPECT_EQ(drawn()[2].text, "[E] Check");
  EXPECT_EQ(drawn()[2].rect, (render::Rect{910, 1015, 100, 50}));
  EXPECT_FLOAT_EQ(drawn()[2].style.size, 20);
  prompt->show = false;
  frame();
  EXPECT_EQ(drawn().size(), 1u);

  // Called between frames, when no drawGui pass is open: the call is ignored and logged rather
  // than kept for the next frame.
  ui::gui(engine).label({0, 0, 10, 10}, "outside a pass");
  EXPECT_FALSE(ui::gui(engine).drawing());
  EXPECT_EQ(std::count(engine.log().lines().begin(), engine.log().lines().end(),
                       "ui: immediate-mode drawing outside drawGui is ignored"),
            1);
}

TEST_F(DrawTest, AToastDrawsOverEverythingForItsTimeAndFades) {
  ui::Toasts& toasts = ui::installToasts(engine);
  // A sorting order of 1000 puts this canvas above ordinary ones, yet the toast must still come
  // after it in the record.
  Object* top = canvas("Top", 1000);
  add<ui::Image>(box(top, "Cover", {0, 0}, {1920, 1080}));
  toasts.show("Your Coins are Double");
  // Shown while the first is still up, so it has to wait its turn. The flag makes it a long toast.
  toasts.show("Now You Have New Life", true);
  // Looks only at the last command, so a toast drawn beneath the cover would give an empty string
  // and fail. It reads the record afresh on each call.
  auto toastText = [&]() -> std::string {
    const auto& c = drawn();
    return !c.empty() && c.back().kind == Kind::Text ? c.back().text : "";
  };
  frame();
  EXPECT_EQ(toastText(), "Your Coins are Double");
  // Kept as a plain number, because the frames that follow draw the toast again with a different
  // alpha.
  const float early = drawn().back().style.color.w;
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_LT(early, drawn().back().style.color.w) << "fades in";
  EXPECT_FLOAT_EQ(drawn().back().style.color.w, 1);
  for (int i = 0; i < 120; ++i) frame();  // past the short toast's 2 s
  EXPECT_EQ(toastText(), "Now You Have New Life");
  // At 60 frames a second, 1 + 30 + 120 = 151 frames is about 2.5 s, inside the second toast.
  // Another 210 make 361, about 6 s, past the 2 + 3.5 = 5.5 s that both need.
  for (int i = 0; i < 210; ++i) frame();  // and the long one's 3.5 s
  EXPECT_EQ(toastText(), "");
  EXPECT_EQ(drawn().size(), 1u) << "only the cover is left";
}

TEST_F(DrawTest, TextTooBigForItsBoxShrinksOrEndsInAnEllipsisAsItsOverflowSays) {
  const std::string ellipsis = "\u2026";
  struct Case {
    const char* overflow;
    std::string text;
    bool wrap;
    bool cut;      ///< drawn ending in an ellipsis
    bool smaller;  ///< drawn below its font size
  };
  // With "shrink" the size goes down first and the ellipsis is the last resort: the long name on
  // one line ends up both smaller and cut, while the same name wrapped fits by shrinking alone.
  const Case cases[] = {
      {"overflow", "Maximiliana Konstantinopolskaya", false, false, false},  // drawn as it is, past the edge
      {"ellipsis", "Ana", false, false, false},
      {"ellipsis", "Maximiliana Konstantinopolskaya", true, true, false},
      {"shrink", "Ana", true, false, false},
      {"shrink", "Maximiliana", false, false, true},
      {"shrink", "Maximiliana Anastasia Konstanze von Wolfeschlegel", false, true, true},
      {"shrink", "Maximiliana Anastasia Konstanze von Wolfeschlegel", true, false, true},  // wraps onto more lines
  };
  // The screen matches the canvas reference here, so these units are also pixels and can be
  // compared with measured text directly.
  const render::Rect area{100, 100, 240, 120};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.overflow << " '" << c.text << "'" << (c.wrap ? " wrapped" : ""));
    Object* hud = canvas("Hud");
    auto* label = add<ui::Text>(box(hud, "Name", {area.x, area.y}, {area.w, area.h}), [&](ui::Text& t) {
      t.text = c.text;
      t.fontSize = 48;
      t.wrap = c.wrap;
      t.overflow = c.overflow;
    });
    frame();
    ASSERT_EQ(drawn().size(), 1u);
    const render::DrawCommand& shown = drawn()[0];
    EXPECT_EQ(label->text, c.text) << "the label keeps the whole text";
    EXPECT_EQ(shown.text.ends_with(ellipsis), c.cut) << shown.text;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The ellipsis takes several bytes in UTF-8, hence its size() rather than 1.
    if (c.cut) EXPECT_EQ(c.text.rfind(shown.text.substr(0, shown.text.size() - ellipsis.size()), 0), 0u) << "a start of the text";
    else EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.style.size < 48, c.smaller) << shown.style.size;
    EXPECT_GE(shown.style.size, 24) << "half the size at most";
    // The string_view makes this compare characters; two const char pointers would compare
    // addresses. Plain overflow is left out since its text may run past the box.
    if (std::string_view(c.overflow) != "overflow") {
      // Measures what was drawn, at its drawn size and weight, not what the label asked for. The
      // wrap width is 0 when the text was drawn on one line.
      const Vec2 ink = renderer->recorder().measureText(shown.text, shown.style.size, shown.style.wrap ? area.w : 0, shown.style.bold);
      EXPECT_LE(ink.x, area.w);
      EXPECT_LE(ink.y, area.h);
    }
    // Removed at once, so that the next case's frame holds one label and not two.
    engine.destroyNow(hud);
  }
}

}  // namespace
}  // namespace bolt::test
