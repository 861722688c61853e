// The menu, level select and result screens as laid out on a real screen size: what shows
// must not cover what the player has to read or press. The result screen runs in a window
// (skipped without a display); the other checks read the headless layout, which measures text
// with the same font.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_services.h"
#include "app/register_types.h"
#include "base/level_counters.h"
#include "base/progress_keys.h"
#include "combat/status.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toasts.h"
#include "tests/support/test_window.h"

namespace bolt::test {
namespace {

using render::Rect;

bool overlaps(Rect a, Rect b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }
bool inside(Rect inner, Rect outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}
std::string show(Rect r) { return testing::PrintToString(std::vector<float>{r.x, r.y, r.w, r.h}); }

/// The laid-out buttons at or under `root`.
std::vector<Object*> buttonsUnder(Object* root) {
  std::vector<Object*> found;
  if (!root) return found;
  auto* rt = root->get<ui::RectTransform>();
  if (root->get<ui::Button>() && rt && rt->screenRect().w > 0) found.push_back(root);
  for (Object* child : root->children())
    for (Object* b : buttonsUnder(child)) found.push_back(b);
  return found;
}

/// The game's engine with every service, on a window of `size` or headless at that size.
class Screen {
 public:
  Screen(Vec2 size, bool windowed) {
    app::registerAllTypes();
    engine.log().echo = false;
    app::ServiceChoices choices;
    choices.network = net::Reachability::None;
    choices.contentDir = BOLT_CONTENT_DIR;
    if (windowed) {
      auto w = openTestWindow(static_cast<int>(size.x), static_cast<int>(size.y));
      if (!w) {
        skipped = w.error();
        return;
      }
      auto r = render::GlRenderer::create(*w);
      if (!r) {
        skipped = r.error();
        return;
      }
      choices.window = *w;
      choices.renderer = *r;
    }
    ok = static_cast<bool>(app::installGameServices(engine, std::move(choices)));
    if (auto* null = dynamic_cast<render::NullRenderer*>(engine.service<render::Renderer>())) null->recorder().setScreenSize(size);
  }

  bool load(const std::string& scene) {
    if (!ok || !engine.scenes().loadNow(scene)) return false;
    frames(1);
    return true;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60);
  }
  /// Game time in frames of 1/20 s: the software renderer draws every frame, and the timed
  /// reveals only need the time to pass.
  void play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i) engine.frame(1.0f / 20);
  }

  Object* at(const std::string& path) {
    Object* o = engine.findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  Rect rect(const std::string& path) {
    Object* o = at(path);
    auto* rt = o ? o->get<ui::RectTransform>() : nullptr;
    return rt ? rt->screenRect() : Rect{};
  }
  render::Draw2D& draw2d() {
    auto* renderer = engine.service<render::Renderer>();
    if (!renderer) throw std::logic_error("the game services installed no renderer");
    return renderer->draw2d();
  }
  /// The pixels per canvas unit of the canvas above `o`.
  float scale(Object* o) {
    for (Object* up = o; up; up = up->parent())
      if (auto* c = up->get<ui::Canvas>()) return c->scaleFactor(draw2d().screenSize());
    return 1;
  }
  /// What a label shows in its own rectangle.
  ui::FittedText fitted(const std::string& path) {
    Object* o = at(path);
    auto* t = o ? o->get<ui::Text>() : nullptr;
    if (!t) return {};
    return t->fit(draw2d(), rect(path), scale(o));
  }
  Vec2 measure(const ui::FittedText& f) { return draw2d().measureText(f.text, f.style.size, 0, f.style.bold); }

  Engine engine;
  bool ok = false;
  std::string skipped;
};

/// Everything under `path` switched on, so that hidden panels are laid out too.
void revealAll(Object* root) {
  if (!root) return;
  root->setActive(true);
  for (Object* child : root->children()) revealAll(child);
}

/// Where a label's text lands in its rectangle when it is centred (the labels checked here are).
Rect centredText(Rect box, Vec2 size) { return {box.x + (box.w - size.x) / 2, box.y + (box.h - size.y) / 2, size.x, size.y}; }

const Vec2 kScreens[] = {{1280, 720}, {960, 600}};

TEST(ScreenLayout, TheResultPanelShowsClearOfTheToastTheCaptionAndWithEqualStars) {
  Screen s({1280, 720}, true);
  if (!s.skipped.empty()) GTEST_SKIP() << s.skipped;
  ASSERT_TRUE(s.ok);
  base::keys::CurrentLevel.set(2);
  base::keys::CurrentItemInPlay.set(0);
  ASSERT_TRUE(s.load("Main_Scene"));
  Object* hero = s.engine.findWithTag("Player");
  ASSERT_NE(hero, nullptr);
  hero->get<combat::StatusC>()->immortal = true;
  base::LevelCounters::NOK = 5;
  s.play(10);  // the victory, then the panel's caption, stars and buttons one by one
  ASSERT_TRUE(s.at("/MC_Canvas")->activeInHierarchy());
  ASSERT_TRUE(s.at("/MC_Canvas/Box/Home")->activeInHierarchy());
  s.at("/MC_Canvas/Box/DoubleCoin_Btn")->get<ui::Button>()->click();
  s.frames(3);  // the video ends between frames, its notice comes up
  const ui::Toast* toast = ui::toasts(s.engine).onScreen();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->text, "Your Coins are Double");

  const Vec2 screen = s.draw2d().screenSize();
  const ui::ToastLook look = ui::toastLook(screen);
  const Rect toastBox = ui::toastBox(screen, s.draw2d().measureText(toast->text, look.fontSize, look.maxTextWidth));
  const Rect box = s.rect("/MC_Canvas/Box");
  for (const char* button : {"Home", "Next", "Restart", "DoubleCoin_Btn"}) {
    const Rect r = s.rect(std::string("/MC_Canvas/Box/") + button);
    EXPECT_TRUE(inside(r, box)) << button << " " << show(r);
    EXPECT_FALSE(overlaps(r, toastBox)) << "the notice covers " << button << ": " << show(toastBox) << " over " << show(r);
  }
  EXPECT_FALSE(overlaps(box, toastBox)) << show(toastBox) << " over the panel " << show(box);

  // The caption the victory showed stays up under the panel: the panel's box hides all of it.
  ASSERT_TRUE(s.at("/MCText")->activeInHierarchy());
  EXPECT_LT(s.at("/MCText")->get<ui::Canvas>()->sortingOrder, s.at("/MC_Canvas")->get<ui::Canvas>()->sortingOrder);
  const ui::FittedText caption = s.fitted("/MCText/Caption");
  const Rect captionInk = centredText(s.rect("/MCText/Caption"), s.measure(caption));
  EXPECT_TRUE(inside(captionInk, box)) << "the caption " << show(captionInk) << " sticks out of " << show(box);
  EXPECT_EQ(s.at("/MC_Canvas/Box")->get<ui::Image>()->color.w, 1.0f) << "the caption shows through the box";

  const ui::FittedText star1 = s.fitted("/MC_Canvas/Box/star1"), star2 = s.fitted("/MC_Canvas/Box/star2");
  ASSERT_TRUE(s.at("/MC_Canvas/Box/star2")->activeInHierarchy()) << "the second star is up";
  EXPECT_EQ(star1.style.size, star2.style.size);
  EXPECT_EQ(s.rect("/MC_Canvas/Box/star1").w, s.rect("/MC_Canvas/Box/star2").w);
}

TEST(ScreenLayout, ButtonLabelsKeepRoomOnBothSides) {
  struct Case {
    const char* scene;
    std::vector<const char*> reveal;  ///< what a player reaches by pressing through the screen
  };
  const Case cases[] = {
      {"MainMenu", {"/Canvas", "/Panels"}},
      {"LevelManager", {"/Canvas/Levels20", "/Canvas/Reset", "/Canvas/Back", "/Canvas/Shop", "/Canvas/Skip", "/ResetConfirm"}},
      {"Main_Scene", {"/MC_Canvas", "/MF_Canvas", "/Pause_panel"}},
  };
  constexpr float kLeastSide = 0.1f;  // of the button's width, each side
  for (Vec2 size : kScreens)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.scene << " at " << size.x << " x " << size.y);
      Screen s(size, false);
      ASSERT_TRUE(s.load(c.scene));
      for (const char* path : c.reveal) revealAll(s.at(path));
      s.frames(1);
      int checked = 0;
      for (const char* path : c.reveal)
        for (Object* button : buttonsUnder(s.at(path))) {
          const Rect b = button->get<ui::RectTransform>()->screenRect();
          for (Object* label : button->children()) {
            auto* text = label->get<ui::Text>();
            if (!text || text->text.empty() || !label->get<ui::RectTransform>()) continue;
            const ui::FittedText shown = s.fitted(label->path());
            const Vec2 ink = s.measure(shown);
            EXPECT_EQ(shown.text, text->text) << label->path() << " is cut";
            EXPECT_LE(ink.x, b.w * (1 - 2 * kLeastSide)) << label->path() << " fills its button: " << ink.x << " of " << b.w;
            EXPECT_LE(ink.y, b.h) << label->path();
            ++checked;
          }
        }
      EXPECT_GT(checked, 0);
    }
}

TEST(ScreenLayout, TheMenuTitleKeepsClearOfTheCardsAndALongNameStaysOnItsLine) {
  const std::string name(60, 'W');  // the widest letter, the longest line
  for (Vec2 size : kScreens) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    Screen s(size, false);
    base::keys::Name.set(1);
    base::keys::Textname.set(name);
    ASSERT_TRUE(s.load("MainMenu"));
    s.frames(1);
    const Rect title = centredText(s.rect("/Canvas/Title"), s.measure(s.fitted("/Canvas/Title")));
    for (const char* beside : {"/Canvas/ProfileCard", "/Canvas/Coins", "/Canvas/DailyReward"})
      EXPECT_FALSE(overlaps(title, s.rect(beside))) << "the title " << show(title) << " runs into " << beside << " " << show(s.rect(beside));

    EXPECT_EQ(s.at("/Canvas/ProfileCard/Name")->get<ui::Text>()->text, name) << "the label holds the whole name";
    const ui::FittedText shown = s.fitted("/Canvas/ProfileCard/Name");
    const Rect label = s.rect("/Canvas/ProfileCard/Name");
    EXPECT_TRUE(shown.text.ends_with("\u2026")) << shown.text;
    EXPECT_FALSE(shown.style.wrap);
    const Vec2 ink = s.measure(shown);
    EXPECT_LE(ink.x, label.w);
    EXPECT_LE(ink.y, label.h);
    EXPECT_FALSE(overlaps(label, s.rect("/Canvas/ProfileCard/Edit")));
    EXPECT_TRUE(inside(label, s.rect("/Canvas/ProfileCard")));
  }
}

TEST(ScreenLayout, LevelStarsSitInsideTheirTiles) {
  for (Vec2 size : kScreens) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    Screen s(size, false);
    for (int level : {1, 20}) base::keys::Stars(level).set(3);
    ASSERT_TRUE(s.load("LevelManager"));
    s.frames(1);
    for (const char* icon : {"/Canvas/Levels20/Level1", "/Canvas/Levels20/Level20"}) {
      const Rect tile = s.rect(icon);
      const Rect number = centredText(s.rect(std::string(icon) + "/Number"), s.measure(s.fitted(std::string(icon) + "/Number")));
      for (int star = 1; star <= 3; ++star) {
        const std::string path = std::string(icon) + "/Stars/Star" + std::to_string(star);
        ASSERT_TRUE(s.at(path)->activeInHierarchy()) << path;
        EXPECT_TRUE(inside(s.rect(path), tile)) << path << " " << show(s.rect(path)) << " out of " << show(tile);
        EXPECT_FALSE(overlaps(s.rect(path), number)) << path << " covers the number";
      }
    }
  }
}

}  // namespace
}  // namespace bolt::test
