// Each level's light in the real window: a night level and an overcast one look clearly apart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/render/png_file.h"
#include "tests/app/child_process.h"
#include "tests/presentation/level_shot.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;

struct Mean {
  double r = 0, g = 0, b = 0;
  double brightness() const { return (r + g + b) / 3; }
};

/// The mean colour of the rows [top, bottom) across the middle half of the picture.
Mean meanOf(const render::RgbaImage& img, int top, int bottom) {
  Mean m;
  long n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = img.width / 4; x < img.width * 3 / 4; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
      m.r += img.pixels[i];
      m.g += img.pixels[i + 1];
      m.b += img.pixels[i + 2];
      ++n;
    }
  m.r /= static_cast<double>(n);
  m.g /= static_cast<double>(n);
  m.b /= static_cast<double>(n);
  return m;
}

TEST(LightingWindow, NightAndOvercastLevelsDifferInSkyAndStreet) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under Xvfb (scripts/test starts one)";
  TempDir tmp;
  const fs::path night = tmp / "night.png", overcast = tmp / "overcast.png";
  const std::string script = levelShotScript(1, night) + levelShotScript(4, overcast) + R"({"cmd": "quit"})" "\n";
  const RunResult run =
      runBoltcity({"--drive", "--data-dir", (tmp / "d").string()}, script, {"ASAN_OPTIONS=detect_leaks=0"}, std::chrono::seconds(120));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) ASSERT_EQ(nlohmann::json::parse(line)["ok"], true) << line;

  auto a = render::readPng(night);
  auto b = render::readPng(overcast);
  ASSERT_TRUE(a) << a.error();
  ASSERT_TRUE(b) << b.error();
  // The top of the view is sky and the lower half street and buildings.
  const Mean nightSky = meanOf(*a, 0, 120), overcastSky = meanOf(*b, 0, 120);
  const Mean nightStreet = meanOf(*a, 400, 700), overcastStreet = meanOf(*b, 400, 700);
  EXPECT_GT(overcastSky.brightness(), nightSky.brightness() + 40) << "a grey day's sky against a night's";
  EXPECT_GT(overcastSky.b - overcastSky.r, -20) << "overcast is grey, not dusk's orange";
  // The sun is the same; the ambient share of the light is what changes (87 against 63 measured).
  EXPECT_GT(overcastStreet.brightness(), nightStreet.brightness() + 12) << "the ambient light follows the level";
}

}  // namespace
}  // namespace bolt::test
