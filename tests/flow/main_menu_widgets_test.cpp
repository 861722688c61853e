// The main menu's small components in small scenes of their own: the image mover, the tip card,
// the cursor lock, the welcome panel, the cross-promotion switch-off, the self-closing panel
// and the staged exit dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "flow/menu_widgets.h"
#include "flow/register_flow.h"
#include "flow/show_tip.h"
#include "platform/input/key_names.h"
#include "platform/ui/input_field.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

class MenuWidgets : public UiFixture {
 protected:
  // The flow types are registered in the constructor, before a test body adds one of them.
  MenuWidgets() { flow::registerFlowTypes(); }

  /// Frames of `kDt` covering `seconds`.
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame. Without it a quotient that comes out as 11.999 would
    // lose a frame; a span of 0 plays none.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) frame();
  }
  // The pointers aim into the list that drawn() gives for the current frame, so the tests call
  // this again after a frame and do not keep an old result.
  std::vector<const render::DrawCommand*> imagesDrawn() {
    std::vector<const render::DrawCommand*> out;
    for (const auto& c : drawn())
      if (c.kind == render::DrawCommand::Kind::Image) out.push_back(&c);
    return out;
  }
};

TEST_F(MenuWidgets, MoveImageGlidesAtItsSpeedsAndLandsExactly) {
  Object* c = canvas();
  Object* o = box(c, "Mover", {0, 0}, {100, 100});
  auto* rt = o->get<ui::RectTransform>();
  auto* mover = add<flow::MoveImage>(o, [](flow::MoveImage& m) {
    m.onMoving = true;
    m.onScaling = true;
    m.destinationPosition = Vec3(300, 400, 7);  // z is not part of a rectangle
    // From 100 by 100 the width has to grow and the height to shrink, so both directions of
    // scaling are covered.
    m.size = Vec2(160, 20);
    m.speed = 60;       // 1 unit a frame at 60 fps
    m.scalingSpeed = 30;
  });
  frame();
  EXPECT_NEAR(rt->anchoredPosition.x, 0.6f, 1e-3);  // along the line to (300, 400): 3/5 of a unit
  EXPECT_NEAR(rt->anchoredPosition.y, 0.8f, 1e-3);
  // 500 units at 60 a second take about 8.3 s. The time left over shows that the image stops on
  // its goal without overshooting or trembling.
  run(10);  // far more than the 500 units of the way need
  EXPECT_EQ(rt->anchoredPosition, Vec2(300, 400));
  EXPECT_EQ(rt->sizeDelta, Vec2(160, 20));

  // Only moving is switched off; onScaling stays on, to show that the two switches work
  // independently.
  mover->onMoving = false;
  mover->destinationPosition = Vec3(0);
  mover->size = Vec2(100, 100);
  frame();
  EXPECT_EQ(rt->anchoredPosition, Vec2(300, 400));  // switched off: stays
  EXPECT_GT(rt->sizeDelta.y, 20.0f);               // still scaling
}

TEST_F(MenuWidgets, TheTipCardIsDrawnBottomRightAndTheHKeyTogglesIt) {
  Object* o = engine.create("Tip");
  auto* tip = add<flow::ShowTip>(o);
  frame();
  auto images = imagesDrawn();
  ASSERT_EQ(images.size(), 1u);
  // The card is placed from the right and bottom edges of the 1920 by 1080 screen: its left edge
  // is at 1605 and its top at 645.
  EXPECT_EQ(images[0]->rect, (render::Rect{1920 - 315, 1080 - 435, 320, 282}));
  EXPECT_TRUE(images[0]->texture.valid());
  EXPECT_EQ(images[0]->texture.width, flow::kTipWidth);
  EXPECT_EQ(images[0]->texture.height, flow::kTipHeight);

  const input::KeyCode h = *input::keyFromName("h");
  in.pressKey(h);
  frame();
  EXPECT_FALSE(tip->show);
  EXPECT_TRUE(imagesDrawn().empty());
  in.releaseKey(h);
  // The key is let go for a frame, so the next press counts as a new one. The card must stay
  // hidden meanwhile, because a release is no toggle.
  frame();
  EXPECT_TRUE(imagesDrawn().empty());  // a held key toggles once
  in.pressKey(h);
  frame();
  EXPECT_TRUE(tip->show);
  EXPECT_EQ(imagesDrawn().size(), 1u);
}

TEST_F(MenuWidgets, AnHTypedIntoAFieldIsALetterOfTheTextNotTheCardsKey) {
  auto* tip = add<flow::ShowTip>(engine.create("Tip"));
  auto* field = add<ui::InputField>(box(canvas(), "Name", {100, 100}, {600, 100}));
  frame();
  ui.focus(*field);
  const input::KeyCode h = *input::keyFromName("h");
  in.pressKey(h);
  // A real keystroke arrives twice, as a key and as text. Both are fed in, so the card has its
  // chance to react wrongly while the field takes the letter.
  in.injectText({input::TextEvent::Kind::Text, "h"});
  frame();
  EXPECT_TRUE(tip->show) << "the card toggled while a name was being typed";
  EXPECT_EQ(field->text, "h");

  ui.endEditing();
  // The key is still down from the typing; it has to go up for a frame before a second press can
  // be noticed.
  in.releaseKey(h);
  frame();
  in.pressKey(h);
  frame();
  EXPECT_FALSE(tip->show) << "with no field being edited, H is the card's key again";
}

TEST_F(MenuWidgets, TheTipCardIsAPictureNotABlank) {
  const std::vector<uint8_t> card = flow::controlsCard();
  ASSERT_EQ(card.size(), static_cast<size_t>(flow::kTipWidth * flow::kTipHeight * 4));
  // Pixels lie row by row with four bytes each, so pixel (x, y) starts at (y * width + x) * 4, and
  // offset 3 is its alpha.
  auto pixel = [&](int x, int y) { return &card[(static_cast<size_t>(y) * flow::kTipWidth + x) * 4]; };
  EXPECT_EQ(pixel(0, 0)[3], 0);                    // rounded corner: see-through
  EXPECT_EQ(pixel(flow::kTipWidth / 2, 1)[0], 255);  // the edge
  // The W key cap is light with dark ink on it; the panel beside it is dark.
  int light = 0, dark = 0;
  // The area is 56 by 56, or 3136 pixels. Over 1500 light ones mean the cap is there, and over 100
  // dark ones mean something is drawn on it.
  for (int y = 28; y < 84; ++y)
    for (int x = 88; x < 144; ++x) (pixel(x, y)[0] > 200 ? light : dark)++;
  EXPECT_GT(light, 1500);
  EXPECT_GT(dark, 100);
  EXPECT_LT(pixel(200, 260)[0], 40);
}

TEST_F(MenuWidgets, CursorLockWelcomePanelCrossPromoAndSelfClosingPanel) {
  Object* lock = engine.create("Lock");
  add<flow::LockMouseC>(lock);

  Object* spawn = engine.create("SpawnButtons");
  Object* missiles = engine.create("MissileButtons");
  Object* panel = engine.create("Panel");
  // Starts hidden, so finding it shown after the frame is the welcome component's doing.
  panel->setActive(false);
  auto* welcome = add<flow::Wellcome>(engine.create("Welcome"), [&](flow::Wellcome& w) {
    w.SpawnButtons = spawn->ref();
    w.MissileButtons = missiles->ref();
    w.panel = panel->ref();
  });
  Object* promo = engine.create("PromoButton");
  add<flow::CPon>(engine.create("CPon"), [&](flow::CPon& c) { c.CPon_ = promo->ref(); });
  Object* closing = engine.create("Closing");
  auto* closer = add<flow::MenuPanel>(closing);
  // One frame starts all the components added above, and the checks below read what each did on
  // starting.
  frame();

  EXPECT_TRUE(in.pointerLocked());
  EXPECT_FALSE(in.pointerVisible());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(spawn->activeSelf());
  EXPECT_FALSE(missiles->activeSelf());
  EXPECT_FALSE(promo->activeSelf());

  welcome->StartButton();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(spawn->activeSelf());
  EXPECT_TRUE(missiles->activeSelf());

  closer->Hide();
  EXPECT_FALSE(closing->activeSelf());
  // Hide switched off the object that carries the component, so Show must work when called on an
  // inactive object.
  closer->Show();
  EXPECT_TRUE(closing->activeSelf());
}

TEST_F(MenuWidgets, StagedExitDialogRevealsItsPartsAtTwoFourAndFiveSeconds) {
  std::vector<Object*> parts;
  // The order matters: the indices below assign the parts by position, and the count relies on
  // them appearing in this order.
  for (const char* name : {"BG", "rate_us", "rate_us_text", "btns"}) {
    parts.push_back(engine.create(name));
    parts.back()->setActive(false);
  }
  add<flow::exit_setting>(engine.create("Dialog"), [&](flow::exit_setting& e) {
    e.BG = parts[0]->ref();
    e.rate_us = parts[1]->ref();
    e.rate_us_text = parts[2]->ref();
    e.btns = parts[3]->ref();
  });
  // Counts the active parts from the front and stops at the first hidden one, so a part that
  // appears too early does not raise the number.
  auto shown = [&] {
    int n = 0;
    while (n < 4 && parts[static_cast<size_t>(n)]->activeSelf()) ++n;
    return n;
  };
  // (seconds since the start, parts shown in order)
  const std::pair<double, int> timeline[] = {{0.0, 1}, {1.9, 1}, {2.1, 2}, {3.9, 2}, {4.1, 3}, {4.9, 3}, {5.1, 4}};
  // The first frame starts the dialog, and the timeline counts from here. Its first entry plays no
  // further frames and expects the background alone.
  frame();
  double at = 0;
  for (auto [when, count] : timeline) {
    // Plays only the span since the previous entry, so the entries have to be in rising order.
    run(when - at);
    at = when;
    EXPECT_EQ(shown(), count) << "at " << when << " s";
  }
}

}  // namespace
}  // namespace bolt::test
