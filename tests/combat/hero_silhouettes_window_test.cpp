// The three heroes in a real window: level 2 with each hero in play, screenshot with and without
// the hero; the pixels that change are the hero's silhouette, and no two heroes share one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/png_file.h"
#include "tests/app/child_process.h"
#include "tests/support/temp_dir.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Writes one driver script for the three heroes, runs the game once on it and compares the PNG
// files it saves. For each hero, difference turns the frames with and without the hero into a
// Mask, and overlap then scores two masks by the pixels they share. Masks are compared index by
// index, so the frames behind them must have the same size. on holds one flag per pixel, and count
// is the number of flags set.
struct Mask {
  std::vector<bool> on;
  int count = 0;
};

// Pixels that differ by more than a little between the two frames.
Mask difference(const render::RgbaImage& with, const render::RgbaImage& without) {
  Mask m;
  // The pixel count is taken from the first image and the same index is used in both, so the two
  // must have equal dimensions.
  m.on.resize(static_cast<size_t>(with.width) * static_cast<size_t>(with.height));
  for (size_t i = 0; i < m.on.size(); ++i) {
    int d = 0;
    // Pixels take four bytes and the fourth is left out of the sum. Changes of 10, 20 and 15 add
    // up to 45 and mark the pixel; a sum of exactly 40 does not.
    for (size_t c = 0; c < 3; ++c) d += std::abs(int(with.pixels[i * 4 + c]) - int(without.pixels[i * 4 + c]));
    m.on[i] = d > 40;
    m.count += m.on[i];
  }
  return m;
}

// Divides the pixels set in both masks by those set in either: 3000 shared out of 5000 covered
// gives 0.6. Two empty masks score 1.0, which avoids a division by zero and counts them as alike.
double overlap(const Mask& a, const Mask& b) {
  int both = 0, either = 0;
  for (size_t i = 0; i < a.on.size(); ++i) {
    both += a.on[i] && b.on[i];
    either += a.on[i] || b.on[i];
  }
  return either ? double(both) / either : 1.0;
}

// Gives one JSON command per line, each ended by its own newline. Level and hero are stored before
// the scene loads. The time scale drops to 0 before the first screenshot, so that the scene does
// not move on between the two and the hidden hero accounts for the difference.
std::string shotsOf(int hero, const fs::path& with, const fs::path& without) {
  const std::string h = std::to_string(hero);
  return R"({"cmd": "prefs.set", "key": "CurrentLevel", "int": 2})" "\n"
         R"({"cmd": "prefs.set", "key": "CurrentItemInPlay", "int": )" + h + "}\n"
         R"({"cmd": "load", "scene": "Main_Scene"})" "\n"
         R"({"cmd": "advance", "seconds": 3.5})" "\n"
         R"({"cmd": "click", "path": "/CutSceneUI/SkipCut"})" "\n"
         R"({"cmd": "click", "path": "/InstructionPanel/Box/Continue"})" "\n"
         R"({"cmd": "advance", "frames": 20})" "\n"
         R"({"cmd": "time", "timeScale": 0})" "\n"
         R"({"cmd": "advance", "frames": 2})" "\n"
         R"({"cmd": "screenshot", "file": ")" + with.string() + R"("})" "\n"
         R"({"cmd": "set", "path": "tag:Player", "component": "Object", "field": "activeSelf", "value": false})" "\n"
         R"({"cmd": "advance", "frames": 2})" "\n"
         R"({"cmd": "screenshot", "file": ")" + without.string() + R"("})" "\n";
}

TEST(HeroSilhouettes, EachHeroInLevelTwoHasAShapeOfItsOwn) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under Xvfb (scripts/test starts one)";
  TempDir tmp;
  std::string script;
  for (int hero = 0; hero < 3; ++hero)
    script += shotsOf(hero, tmp / ("hero" + std::to_string(hero) + ".png"), tmp / ("bare" + std::to_string(hero) + ".png"));
  script += R"({"cmd": "quit"})" "\n";
  const RunResult run =
      runBoltcity({"--drive", "--data-dir", (tmp / "d").string()}, script, {"ASAN_OPTIONS=detect_leaks=0"}, std::chrono::seconds(120));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  // One refused command, such as a click on a missing button, would make the later screenshots
  // meaningless, so each reply has to report ok.
  for (std::string line; std::getline(lines, line);) ASSERT_EQ(Json::parse(line)["ok"], true) << line;

  std::vector<Mask> masks;
  for (int hero = 0; hero < 3; ++hero) {
    auto with = render::readPng(tmp / ("hero" + std::to_string(hero) + ".png"));
    auto without = render::readPng(tmp / ("bare" + std::to_string(hero) + ".png"));
    ASSERT_TRUE(with && without);
    masks.push_back(difference(*with, *without));
    // The minimum matters for the overlap check: a hero out of view would have an almost empty
    // mask, share next to nothing with the others and pass as distinct.
    EXPECT_GT(masks.back().count, 2000) << "hero " << hero << " is in view";
  }
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      const double shared = overlap(masks[size_t(a)], masks[size_t(b)]);
      std::cout << "heroes " << a << " and " << b << ": " << masks[size_t(a)].count << " / " << masks[size_t(b)].count
                << " pixels, overlap " << shared << "\n";
      EXPECT_LT(shared, 0.8) << "heroes " << a << " and " << b << " look alike";
    }
}

}  // namespace
}  // namespace bolt::test
