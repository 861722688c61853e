// The GL renderer in a real window (Xvfb's software GL in CI): what reaches the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/image_pass.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_file.h"
#include "tests/render/window_fixture.h"

namespace bolt::test {
namespace {

using render::Camera;
using render::MeshRenderer;
using render::Rect;

// The screen rectangle a unit box on `o` covers, from its eight projected corners.
Rect projectedBox(const Camera& cam, const Object& o, Vec2 screen) {
  // The bounds start inside out, so the first corner sets all four of them and later corners can
  // only widen them.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of `i` choose the side on x, y and z, so 0 to 7 visits each corner once:
    // i = 5 (binary 101) gives (0.5, -0.5, 0.5).
    const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    const auto s = cam.worldToScreenPoint(o.transformPoint(corner), screen);
    EXPECT_TRUE(s);
    x0 = std::min(x0, s->x), y0 = std::min(y0, s->y), x1 = std::max(x1, s->x), y1 = std::max(y1, s->y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Counts the pixels in `r` that satisfy `pred`. The rectangle is clamped to the image, so one that
// hangs over an edge, or lies wholly outside, never reads past the pixels.
template <class Pred>
int count(const render::RgbaImage& img, Rect r, Pred pred) {
  int n = 0;
  // Edges are cut to whole pixels and the far edge is left out: x = 10.6 with w = 5.2 visits
  // columns 10 to 14. A rectangle of the full image size therefore counts every pixel exactly
  // once.
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(img.height, static_cast<int>(r.y + r.h)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(img.width, static_cast<int>(r.x + r.w)); ++x)
      n += pred(pixelAt(img, x, y));
  return n;
}

// Gives these tests their own suite name. Each test gets a new engine, window and renderer from
// the base class, so scenes and cameras do not carry over.
class GlRender : public WindowFixture {};

// Turns every colour into its opposite, or (`copy`) hands the picture on as it came.
class TestImagePass : public Component, public render::ImagePass {
 public:
  bool copy = false;
  // Counts runs in both modes, since it goes up before the early return for `copy`.
  int calls = 0;
  void renderImage(const render::Image& source, render::Image& destination) override {
    ++calls;
    // Starting from the whole source keeps what the loop below leaves alone, such as alpha.
    destination = source;
    if (copy) return;
    // Steps pixel by pixel and changes the first three bytes only. Pure red (255, 0, 0) becomes
    // (0, 255, 255), which is what the inverting round below expects.
    for (size_t i = 0; i < destination.rgba.size(); i += 4)
      for (size_t k = 0; k < 3; ++k) destination.rgba[i + k] = static_cast<uint8_t>(255 - destination.rgba[i + k]);
  }
  static void reflect() { Registry::get().type<TestImagePass>("TestImagePass"); }
};

// One camera clears the left half of the window to red and carries the pass. A pixel in each half
// then tells whether the pass ran, and whether it touched anything beyond the camera's viewport.
TEST_F(GlRender, ACamerasImagePassesTurnItsOwnPictureOnly) {
  TestImagePass::reflect();
  Object* cam = engine.create("PassCamera");
  auto* camera = cam->add<Camera>();
  camera->clearMode = "color";
  camera->backgroundColor = {1, 0, 0, 1};
  // Viewports are fractions of the window: half of 640 pixels puts the border at column 320.
  camera->viewport = {0, 0, 0.5f, 1};  // the left half
  auto* pass = cam->add<TestImagePass>();
  for (bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "a copying pass" : "an inverting pass");
    pass->copy = copy;
    frames(2);
    const render::RgbaImage img = renderer->readPixels();
    // (160, 200) is the middle of the camera's half, and (480, 200) below is the middle of the
    // other.
    const Pixel inside = pixelAt(img, kWidth / 4, kHeight / 2);
    EXPECT_EQ(inside.r, copy ? 255 : 0);
    EXPECT_EQ(inside.g, copy ? 0 : 255);
    EXPECT_EQ(inside.b, copy ? 0 : 255);
    const Pixel outside = pixelAt(img, 3 * kWidth / 4, kHeight / 2);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0) << "the other half is not the camera's";
  }
  // Two rounds of two frames with the pass enabled give at least four runs.
  EXPECT_GE(pass->calls, 4);
  pass->setEnabled(false);
  const int before = pass->calls;
  frames(1);
  EXPECT_EQ(pass->calls, before) << "a disabled pass is not run";
  // Without the pass the plain red clear colour is back, so the inverted picture does not linger.
  EXPECT_TRUE(pixelAt(renderer->readPixels(), kWidth / 4, kHeight / 2).red());
}

// Compares the picture with the camera's own projection: the box must be red where
// worldToScreenPoint puts it, and next to nowhere else.
TEST_F(GlRender, TheSampleSceneShowsItsRedBoxWhereItProjects) {
  loadGameScene("RenderSample");
  frames(3);
  const render::RgbaImage img = renderer->readPixels();
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);

  std::set<uint32_t> colours;
  // Samples every seventh pixel, four bytes each, and packs red, green and blue into one number
  // without alpha. As 640 is not a multiple of 7, the sampled columns shift from row to row
  // instead of forming stripes.
  for (size_t i = 0; i < img.pixels.size(); i += 4 * 7)
    colours.insert(img.pixels[i] | (img.pixels[i + 1] << 8) | (img.pixels[i + 2] << 16));
  EXPECT_GT(colours.size(), 50u) << "the picture is blank or flat";

  const Vec2 screen(kWidth, kHeight);
  const Camera* cam = Camera::main(engine);
  ASSERT_TRUE(cam);
  const Object& box = *engine.findPath("/RedBox");
  const Rect r = projectedBox(*cam, box, screen);
  const auto centre = cam->worldToScreenPoint(box.position(), screen);
  ASSERT_TRUE(centre);
  EXPECT_TRUE(pixelAt(img, static_cast<int>(centre->x), static_cast<int>(centre->y)).red());
  const int inside = count(img, r, [](Pixel p) { return p.red(); });
  // The rectangle encloses the projected corners, so a box seen at an angle leaves parts of it
  // uncovered. That is why 40 percent is enough.
  EXPECT_GT(inside, static_cast<int>(r.w * r.h * 0.4f)) << "the box covers much of its screen rectangle";
  const int everywhere = count(img, {0, 0, screen.x, screen.y}, [](Pixel p) { return p.red(); });
  // The difference is the red outside the rectangle. With 3000 red pixels inside, fewer than 150
  // may lie outside.
  EXPECT_LT(everywhere - inside, inside / 20) << "red outside where the box projects";

  // Moved out of view, it leaves no red behind.
  engine.findPath("/RedBox")->setPosition({0, 0.5f, -30});
  // readPixels shows what has been drawn, so the move needs a frame before it can be seen.
  frames(1);
  EXPECT_EQ(count(renderer->readPixels(), {0, 0, screen.x, screen.y}, [](Pixel p) { return p.red(); }), 0);
}

// Watches the single pixel at the hero's position while its material changes. That point is
// computed once, so the hero and the camera must stay where they are for the whole test.
TEST_F(GlRender, SwappingTheMaterialIndexRecoloursTheModel) {
  loadGameScene("RenderSample");
  Object& hero = *engine.findPath("/Hero");
  auto* mr = hero.get<MeshRenderer>();
  const auto at = Camera::main(engine)->worldToScreenPoint(hero.position(), {kWidth, kHeight});
  ASSERT_TRUE(at);
  // Draws a frame before reading, so each check sees the change made just before it.
  auto shown = [&] {
    frames(1);
    return pixelAt(renderer->readPixels(), static_cast<int>(at->x), static_cast<int>(at->y));
  };
  EXPECT_TRUE(shown().blue()) << "materialIndex 2 is the blue one";
  mr->SetMaterialIndex(3);
  EXPECT_TRUE(shown().green());
  mr->SetMaterialIndex(0);
  EXPECT_TRUE(shown().red());
  // Material 0 was red a moment ago, so green here means the run-time colour wins over the
  // material's own.
  mr->setColor("_Color", Color(0, 1, 0, 1));
  EXPECT_TRUE(shown().green()) << "a run-time colour shows too";
}

// Adds a second camera in a corner of the window, first with only a background and then with
// objects, to check both its place on top of the scene and the limits of its viewport.
TEST_F(GlRender, CamerasDrawByDepthIntoTheirViewports) {
  loadGameScene("RenderSample");
  Object* top = engine.create("MiniMap");
  top->setPosition({0, 40, 0});
  top->setEulerAngles({90, 0, 0});
  auto* map = top->add<Camera>();
  map->orthographic = true;
  map->orthographicSize = 2;
  map->depth = 5;
  map->clearMode = "color";
  map->backgroundColor = Color(1, 1, 0, 1);
  // Viewport y counts from the bottom while image rows count from the top: this covers columns 480
  // to 639 and rows 0 to 99 of the picture.
  map->viewport = {0.75f, 0.75f, 0.25f, 0.25f};  // top right
  map->cullingMask = 0;                          // sees nothing: only its background shows
  frames(1);
  auto img = renderer->readPixels();
  // Pixel (630, 10) lies inside the corner viewport. Yellow here means this camera's background
  // covers what the scene's camera drew.
  const Pixel corner = pixelAt(img, kWidth - 10, 10);
  EXPECT_GT(corner.r, 240);
  EXPECT_GT(corner.g, 240);
  EXPECT_LT(corner.b, 10);
  // Pixel (630, 110) is ten rows below the viewport's lower edge at row 100.
  const Pixel outside = pixelAt(img, kWidth - 10, kHeight / 4 + 10);
  EXPECT_FALSE(outside.r > 240 && outside.g > 240 && outside.b < 10) << "the viewport leaks";

  // All bits set lets the camera see every layer.
  map->cullingMask = -1;  // looking straight down on the red box from above
  frames(1);
  img = renderer->readPixels();
  // (560, 50) is the middle of the corner viewport, where a camera straight above the box must
  // show it.
  EXPECT_TRUE(pixelAt(img, kWidth - kWidth / 8, kHeight / 8).red());
}

TEST_F(GlRender, ScreenshotsAreThePresentedFrame) {
  // Must come before the first frame, as the refusal depends on nothing having been presented.
  EXPECT_FALSE(renderer->screenshot(content / "early.png")) << "nothing presented yet";
  loadGameScene("RenderSample");
  frames(2);
  ASSERT_TRUE(renderer->screenshot(content / "shot.png"));
  auto png = render::readPng(content / "shot.png");
  ASSERT_TRUE(png) << png.error();
  // No frame runs between the screenshot and this read, so both hold the same picture and can be
  // compared byte for byte.
  const render::RgbaImage img = renderer->readPixels();
  EXPECT_EQ(png->width, img.width);
  EXPECT_EQ(png->height, img.height);
  EXPECT_TRUE(png->pixels == img.pixels);
  // A folder that does not exist must give an error that names the path, not a silent success.
  auto bad = renderer->screenshot(content / "no/such/folder/x.png");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("no/such/folder"), std::string::npos);
}

TEST_F(GlRender, ImageFillsLightPixelsInProportion) {
  // No camera: the frame is black and only the overlay draws.
  const std::vector<uint8_t> white(16 * 16 * 4, 255);
  const render::TextureHandle tex = renderer->draw2d().uploadTexture({white, 16, 16, render::PixelFormat::RGBA8});
  ASSERT_TRUE(tex.valid());
  // The overlay captures `fill` by reference, so assigning to it changes what the next frame
  // draws. It is declared before `sub` and so outlives the subscription that uses it.
  render::ImageFill fill;
  auto sub = renderer->addOverlay(0, [&](render::Draw2D& d) { d.image({100, 100, 200, 200}, tex, Color(1), {0, 0, 1, 1}, fill); });
  auto lit = [&] {
    frames(1);
    return count(renderer->readPixels(), {0, 0, kWidth, kHeight}, [](Pixel p) { return p.r > 128; });
  };
  // The unfilled image is the baseline, about 200 x 200 = 40,000 pixels. The cases below are
  // measured against this count, not the ideal one.
  const int full = lit();
  EXPECT_NEAR(full, 200 * 200, 400);
  struct Case {
    render::FillMethod method;
    float amount;
    int origin;
  };
  for (const Case& c : {Case{render::FillMethod::Horizontal, 0.25f, 0}, Case{render::FillMethod::Horizontal, 0.7f, 1},
                        Case{render::FillMethod::Vertical, 0.5f, 0}, Case{render::FillMethod::Radial360, 0.25f, 0},
                        Case{render::FillMethod::Radial360, 0.6f, 2}, Case{render::FillMethod::Radial360, 0.0f, 0}}) {
    fill = {c.method, c.amount, c.origin, true};
    // Lit area must follow the amount within 2 percent of the full image: 0.25 expects about
    // 10,000 pixels, give or take 800.
    EXPECT_NEAR(lit(), full * c.amount, full * 0.02f) << static_cast<int>(c.method) << " " << c.amount;
  }
  // Horizontal from the left lights the left side.
  fill = {render::FillMethod::Horizontal, 0.5f, 0, true};
  frames(1);
  const auto img = renderer->readPixels();
  // The image spans columns 100 to 299, so a half fill ends at 200: column 110 is lit and 290 is
  // dark.
  EXPECT_GT(pixelAt(img, 110, 200).r, 128);
  EXPECT_LT(pixelAt(img, 290, 200).r, 128);
}

TEST_F(GlRender, TextAndClipsStayInsideTheirRectangles) {
  auto sub = renderer->addOverlay(0, [](render::Draw2D& d) {
    render::TextStyle style;
    style.size = 32;
    style.align = render::HAlign::Center;
    style.valign = render::VAlign::Middle;
    d.text({0, 0, 320, 200}, "Bolt City", style);
    // The green fill below reaches past this clip on all four sides, so what shows has exactly the
    // clip's size.
    d.pushClip({400, 50, 50, 50});
    d.fillRect({350, 0, 200, 200}, Color(0, 1, 0, 1));
    d.popClip();
  });
  frames(1);
  const auto img = renderer->readPixels();
  const int text = count(img, {0, 0, 320, 200}, [](Pixel p) { return p.r > 128 && p.g > 128; });
  EXPECT_GT(text, 300) << "the text drew";
  // A line of size 32 in the middle of 200 rows stays well below row 70, so light up here would
  // mean top alignment.
  EXPECT_EQ(count(img, {0, 0, 320, 70}, [](Pixel p) { return p.r > 128; }), 0) << "text is centred vertically";
  // Low red keeps the white text out of the count. The match is exact, 2500 pixels, so the clip
  // may not be off by a single row or column.
  EXPECT_EQ(count(img, {0, 0, kWidth, kHeight}, [](Pixel p) { return p.g > 128 && p.r < 50; }), 50 * 50);
}

TEST_F(GlRender, DebugLinesShowForOneFrame) {
  loadGameScene("RenderSample");
  const render::LineSegment across[] = {{{-3, 0.01f, 0}, {3, 0.01f, 0}}, {{-3, 0.01f, -2}, {3, 0.01f, -2}}};
  // Strict limits on all three channels keep the scene's own red and blue objects from counting as
  // lines.
  auto magenta = [](Pixel p) { return p.r > 240 && p.b > 240 && p.g < 20; };
  renderer->drawLines(across, Color(1, 0, 1, 1));
  frames(1);
  EXPECT_GT(count(renderer->readPixels(), {0, 0, kWidth, kHeight}, magenta), 100);
  // drawLines is not called again, so lines kept past their frame would show up here.
  frames(1);
  EXPECT_EQ(count(renderer->readPixels(), {0, 0, kWidth, kHeight}, magenta), 0);
}

// Pushes events into SDL's queue and runs frames, which is when the window takes them out and
// passes them on.
TEST_F(GlRender, EventsReachListenersAndFullscreenTogglesSafely) {
  loadGameScene("RenderSample");
  std::vector<Uint32> seen;
  auto sub = window->addEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  SDL_PushEvent(&user);
  frames(1);
  EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32{SDL_USEREVENT}), seen.end());

  // Two presses, so a toggle goes there and back. Only a positive width is checked, since the size
  // in between depends on the display.
  for (int i = 0; i < 2; ++i) {
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    frames(3);
    EXPECT_GT(renderer->readPixels().width, 0);
  }
  window->setFullscreen(true);
  frames(2);
  window->setFullscreen(false);
  frames(2);
  const auto img = renderer->readPixels();
  // Back from fullscreen, the drawn picture must have the window's current size again, not the one
  // it had before.
  EXPECT_EQ(img.width, window->pixelWidth());
  EXPECT_TRUE(std::any_of(img.pixels.begin(), img.pixels.end(), [](uint8_t v) { return v > 0; }));

  sub.reset();
  // Cleared after the subscription is dropped, so any entry from here on would come from a
  // listener that should be gone.
  seen.clear();
  SDL_PushEvent(&user);
  frames(1);
  EXPECT_TRUE(seen.empty()) << "a dropped subscription hears nothing";
  // Checked before the quit event too, so the final check shows that this event made the request.
  EXPECT_FALSE(window->closeRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  frames(1);
  EXPECT_TRUE(window->closeRequested());
}

}  // namespace
}  // namespace bolt::test
