// Screenshots through the real executable: --screenshot, and the driver's screenshot command.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/data/value_json.h"
#include "platform/render/png_file.h"
#include "tests/app/child_process.h"
#include "tests/render/window_fixture.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;
using data::Json;

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// A windowed child unloads Mesa before its leak check runs, so what Mesa keeps for the life of
// the process cannot be told from a real leak there; the in-process window tests check leaks
// with Mesa kept loaded (see window_fixture.h). No effect on builds without sanitizers.
const std::vector<std::string> kWindowedChildEnv = {"ASAN_OPTIONS=detect_leaks=0"};

int redPixels(const render::RgbaImage& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) n += pixelAt(img, x, y).red();
  return n;
}

TEST(ScreenshotCli, WritesWhatTheWindowShowsAfterTheGivenTime) {
  if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under Xvfb (scripts/test starts one)";
  TempDir tmp;
  const fs::path png = tmp / "sample.png";
  const RunResult r = runBoltcity(
      {"--scene", "RenderSample", "--screenshot", png.string(), "--after", "0.5", "--data-dir", (tmp / "d").string()}, "",
      kWindowedChildEnv);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("ms a frame"), std::string::npos) << r.err;
  auto img = render::readPng(png);
  ASSERT_TRUE(img) << img.error();
  EXPECT_EQ(img->width, 1280);
  EXPECT_EQ(img->height, 720);
  EXPECT_GT(redPixels(*img), 2000) << "the red box is in the picture";
}

TEST(ScreenshotCli, RefusesWithoutAWindow) {
  TempDir tmp;
  const std::string data = (tmp / "d").string(), png = (tmp / "x.png").string();
  const RunResult headless = runBoltcity({"--headless", "--screenshot", png, "--data-dir", data});
  EXPECT_EQ(headless.exitCode, 2);
  EXPECT_NE(headless.err.find("--screenshot needs the window"), std::string::npos) << headless.err;
  const RunResult noDisplay =
      runBoltcity({"--screenshot", png, "--data-dir", data}, "", {"DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(noDisplay.exitCode, 2);
  EXPECT_NE(noDisplay.err.find("--screenshot needs a window"), std::string::npos) << noDisplay.err;
  EXPECT_FALSE(fs::exists(png));
}

// The driver's command answers a clear failure headless and writes the PNG with a window.
TEST(ScreenshotCli, TheDriverCommand) {
  TempDir tmp;
  const fs::path png = tmp / "driven.png";
  const std::string input = Json{{"cmd", "screenshot"}, {"file", png.string()}}.dump() + "\n" +
                            R"({"cmd": "screenshot"})" "\n" R"({"cmd": "quit"})" "\n";
  auto answers = [](const RunResult& r) {
    std::vector<Json> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) out.push_back(Json::parse(line));
    return out;
  };

  const RunResult headless = runBoltcity({"--headless", "--drive", "--data-dir", (tmp / "d").string()}, input);
  auto a = answers(headless);
  ASSERT_EQ(a.size(), 3u) << headless.out;
  EXPECT_EQ(a[0]["ok"], false);
  EXPECT_NE(a[0]["error"].get<std::string>().find("screenshot: no picture: the game runs headless"), std::string::npos)
      << a[0];
  EXPECT_EQ(a[1]["ok"], false) << "the file is required";
  EXPECT_FALSE(fs::exists(png));

  if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY for the windowed half: run under Xvfb";
  const RunResult windowed =
      runBoltcity({"--drive", "--scene", "RenderSample", "--data-dir", (tmp / "d").string()}, input, kWindowedChildEnv);
  a = answers(windowed);
  ASSERT_EQ(a.size(), 3u) << windowed.out << windowed.err;
  EXPECT_EQ(a[0], (Json{{"ok", true}, {"value", png.string()}}));
  auto img = render::readPng(png);
  ASSERT_TRUE(img) << img.error();
  EXPECT_GT(redPixels(*img), 2000);
}

}  // namespace
}  // namespace bolt::test
