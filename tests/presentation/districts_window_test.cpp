// Five levels from five districts of the city, in the real window: each view must look clearly
// unlike every other, or the districts are the same street in other words.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/png_file.h"
#include "tests/app/child_process.h"
#include "tests/presentation/level_shot.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;

// The picture cut into a coarse grid of mean colours: layout and palette, not pixel noise.
constexpr int kColumns = 16, kRows = 9;
using Thumb = std::vector<std::array<double, 3>>;

Thumb thumbOf(const render::RgbaImage& img) {
  Thumb t(kColumns * kRows, {0, 0, 0});
  std::vector<long> n(t.size(), 0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const size_t cell = static_cast<size_t>(y * kRows / img.height * kColumns + x * kColumns / img.width);
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
      for (int c = 0; c < 3; ++c) t[cell][static_cast<size_t>(c)] += img.pixels[i + static_cast<size_t>(c)];
      ++n[cell];
    }
  for (size_t k = 0; k < t.size(); ++k)
    for (double& v : t[k]) v /= static_cast<double>(std::max(1L, n[k]));
  return t;
}

/// Mean over the grid of the largest channel difference of a cell, 0-255.
double differenceOf(const Thumb& a, const Thumb& b) {
  double sum = 0;
  for (size_t k = 0; k < a.size(); ++k) {
    double cell = 0;
    for (size_t c = 0; c < 3; ++c) cell = std::max(cell, std::abs(a[k][c] - b[k][c]));
    sum += cell;
  }
  return sum / static_cast<double>(a.size());
}

TEST(DistrictsWindow, FiveDistrictsLookClearlyApart) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under Xvfb (scripts/test starts one)";
  struct Shot {
    int level;
    const char* district;
  };
  const std::array<Shot, 5> shots{{{2, "downtown"}, {11, "harbour"}, {24, "industrial yard"}, {25, "stadium"}, {19, "rooftops"}}};
  TempDir tmp;
  std::string script;
  for (const Shot& s : shots) script += levelShotScript(s.level, tmp / (std::to_string(s.level) + ".png"));
  script += R"({"cmd": "quit"})" "\n";
  const RunResult run =
      runBoltcity({"--drive", "--data-dir", (tmp / "d").string()}, script, {"ASAN_OPTIONS=detect_leaks=0"}, std::chrono::seconds(180));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) ASSERT_EQ(nlohmann::json::parse(line)["ok"], true) << line;

  std::vector<Thumb> thumbs;
  for (const Shot& s : shots) {
    auto img = render::readPng(tmp / (std::to_string(s.level) + ".png"));
    ASSERT_TRUE(img) << img.error();
    thumbs.push_back(thumbOf(*img));
  }
  // One street seen with two heroes differs by about 10 on this measure, two districts by 35 to
  // 58 (measured when the districts were built); the same HUD on every picture keeps even unlike
  // places far from 255.
  for (size_t i = 0; i < shots.size(); ++i)
    for (size_t j = i + 1; j < shots.size(); ++j)
      EXPECT_GT(differenceOf(thumbs[i], thumbs[j]), 25.0) << shots[i].district << " (level " << shots[i].level << ") against "
                                                         << shots[j].district << " (level " << shots[j].level << ")";
}

}  // namespace
}  // namespace bolt::test
