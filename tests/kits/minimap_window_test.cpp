// The finding aids in the real window: level 1 in play, its HUD in a 1280 x 720 screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <sstream>

#include "platform/data/value_json.h"
#include "platform/kits/minimap/map_geometry.h"
#include "platform/render/png_file.h"
#include "tests/app/child_process.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;
using data::Json;
using kits::minimap::MapFrame;

struct Rgb {
  int r, g, b;
  int brightness() const { return (r + g + b) / 3; }
};

Rgb pixelAt(const render::RgbaImage& img, Vec2 p) {
  const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(img.width) + static_cast<size_t>(p.x)) * 4;
  return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

Vec3 vec3(const Json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

std::vector<Json> answersOf(const std::string& out) {
  std::vector<Json> answers;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
  return answers;
}

// The game's canvases fit 1920 x 1080 into the window: 1280 x 720 scales canvas units by 2/3.
constexpr float kCanvasScale = 720.0f / 1080.0f;

TEST(MiniMapWindow, LevelOneShowsStreetsHeadingArrowObjectiveAndTheObjectiveMarker) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under Xvfb (scripts/test starts one)";
  TempDir tmp;
  const fs::path withPointer = tmp / "hud.png", withoutPointer = tmp / "bare.png";
  const std::string pointer = R"("path": "/Main_Canves/MinMap/ObjectiveHud", "component": "ObjectivePointer")";
  const std::string script =
      R"({"cmd": "prefs.set", "key": "CurrentLevel", "int": 1})" "\n"
      R"({"cmd": "prefs.set", "key": "CurrentItemInPlay", "int": 0})" "\n"
      R"({"cmd": "load", "scene": "Main_Scene"})" "\n"
      R"({"cmd": "advance", "seconds": 1})" "\n"
      R"({"cmd": "get", "path": "/Main_Canves/MinMap", "component": "Object", "field": "activeSelf"})" "\n"
      R"({"cmd": "advance", "seconds": 3.5})" "\n"
      R"({"cmd": "click", "path": "/CutSceneUI/SkipCut"})" "\n"
      R"({"cmd": "click", "path": "/InstructionPanel/Box/Continue"})" "\n"
      R"({"cmd": "advance", "frames": 20})" "\n"
      R"({"cmd": "get", "path": "/Main_Canves/MinMap", "component": "Object", "field": "activeSelf"})" "\n"
      R"({"cmd": "get", "path": "/Main_Canves/MinMap/ObjectiveHud/ObjectiveLine/Label", "component": "Text", "field": "text"})" "\n"
      R"({"cmd": "get", "path": "tag:Player", "component": "Object", "field": "position"})" "\n"
      R"({"cmd": "get", "path": "tag:Player", "component": "Object", "field": "rotation"})" "\n"
      R"({"cmd": "get", "path": "/RPG_camera", "component": "Object", "field": "rotation"})" "\n"
      R"({"cmd": "get", "path": "/Levels/Level1/Bomb", "component": "Object", "field": "position"})" "\n"
      R"({"cmd": "get", "path": "/Main_Canves/MinMap", "component": "RectTransform", "field": "anchoredPosition"})" "\n"
      R"({"cmd": "get", "path": "/Main_Canves/MinMap", "component": "RectTransform", "field": "sizeDelta"})" "\n"
      R"({"cmd": "get", "path": "/Main_Canves/MinMap", "component": "MiniMap", "field": "range"})" "\n"
      R"({"cmd": "screenshot", "file": ")" + withPointer.string() + R"("})" "\n"
      R"({"cmd": "set", )" + pointer + R"(, "field": "enabled", "value": false})" "\n"
      R"({"cmd": "advance", "frames": 1})" "\n"
      R"({"cmd": "screenshot", "file": ")" + withoutPointer.string() + R"("})" "\n"
      R"({"cmd": "quit"})" "\n";
  const RunResult run =
      runBoltcity({"--drive", "--data-dir", (tmp / "d").string()}, script, {"ASAN_OPTIONS=detect_leaks=0"}, std::chrono::seconds(120));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Json> a = answersOf(run.out);
  ASSERT_EQ(a.size(), 23u) << run.out;
  for (const Json& answer : a) ASSERT_EQ(answer["ok"], true) << answer;

  EXPECT_EQ(a[4]["value"], false) << "the map is hidden while the statement types";
  EXPECT_EQ(a[9]["value"], true) << "and back once the briefing is closed";
  EXPECT_EQ(a[10]["value"].get<std::string>().rfind("A bomb is ticking", 0), 0u) << "the objective line: " << a[10];

  const Vec3 hero = vec3(a[11]["value"]), heroEuler = vec3(a[12]["value"]), cameraEuler = vec3(a[13]["value"]);
  const Vec3 bomb = vec3(a[14]["value"]);
  const Vec3 anchored = Vec3(a[15]["value"][0].get<float>(), a[15]["value"][1].get<float>(), 0);
  const float side = a[16]["value"][0].get<float>() * kCanvasScale;
  // The map hangs from the screen's top-right corner by its own top-right corner.
  const render::Rect rect{1280 + anchored.x * kCanvasScale - side, anchored.y * kCanvasScale, side, side};
  const MapFrame frame{rect, hero, a[17]["value"].get<float>(), glm::radians(cameraEuler.y)};

  auto shot = render::readPng(withPointer);
  ASSERT_TRUE(shot) << shot.error();
  ASSERT_EQ(shot->width, 1280);
  ASSERT_EQ(shot->height, 720);

  // The objective: the bomb's marker in its own red (drawn over its blinking halo).
  const Rgb marker = pixelAt(*shot, frame.toScreen(bomb));
  EXPECT_GT(marker.r, 200) << "bomb marker at " << frame.toScreen(bomb).x << "," << frame.toScreen(bomb).y;
  EXPECT_LT(marker.g, 90);

  // The heading arrow: a white shape that narrows steadily from its base to its tip, the tip
  // where the hero faces (a dot with a nose would keep one width, then another).
  const Vec2 mid = frame.middle();
  const Vec2 facing = frame.screenDirection(glm::radians(heroEuler.y));
  const Vec2 across{-facing.y, facing.x};
  const auto whiteAcross = [&](float along) {
    int n = 0;
    for (int i = -15; i <= 15; ++i) n += pixelAt(*shot, mid + facing * along + across * static_cast<float>(i)).brightness() > 230;
    return n;
  };
  const std::vector<int> widths{whiteAcross(-5), whiteAcross(-1), whiteAcross(3), whiteAcross(7)};
  EXPECT_GE(widths[0], 12) << "the arrow's base";
  for (size_t i = 1; i < widths.size(); ++i) EXPECT_LT(widths[i], widths[i - 1]) << "narrowing towards the tip, at " << i;
  EXPECT_LT(whiteAcross(-9), 3) << "nothing behind the base";

  // Streets: the hero stands where two streets meet; the yard north-east of them is no street.
  const Rgb street = pixelAt(*shot, frame.toScreen(hero + Vec3(0, 0, 16)));
  const Rgb block = pixelAt(*shot, frame.toScreen(hero + Vec3(16, 0, 16)));
  EXPECT_GT(street.brightness(), block.brightness() + 60)
      << "street " << street.brightness() << " against block " << block.brightness();

  // The objective marker: the camera starts looking down the street to the bomb, so the pointer
  // stands over it in the middle of the view; it is what changes when the pointer is switched off.
  auto bare = render::readPng(withoutPointer);
  ASSERT_TRUE(bare) << bare.error();
  int changed = 0;
  double sumX = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const Rgb p = pixelAt(*shot, Vec2(x, y)), q = pixelAt(*bare, Vec2(x, y));
      const bool cyan = p.b > 200 && p.g > 180 && p.r < 140;
      if (!cyan || (q.r == p.r && q.g == p.g && q.b == p.b)) continue;
      ++changed;
      sumX += x;
    }
  EXPECT_GT(changed, 100) << "the pointer over the bomb";
  EXPECT_NEAR(changed > 0 ? sumX / changed : 0, 640, 160) << "ahead, in the middle of the view";
}

}  // namespace
}  // namespace bolt::test
