// The settings panel in a real window (Xvfb): the window opens at the size the settings file
// asks for, and the panel is drawn whole inside it, title above its bottom buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/render/png_file.h"
#include "tests/app/child_process.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

/// The pixels of one colour of the panel, and the rectangle they cover.
struct Spot {
  int count = 0;
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  void add(int x, int y) {
    ++count;
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  }
};

/// Near one of the panel's own colours; the scene under the backdrop is too dim to match.
bool near(const uint8_t* p, int r, int g, int b) { return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24; }

TEST(SettingsWindow, ThePanelIsShownWholeInsideTheWindowAtEachSize) {
  if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under Xvfb (scripts/test starts one)";
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{960, 600}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    TempDir tmp;
    fs::create_directories(tmp / "cfg");
    std::ofstream(tmp / "cfg" / "settings.json") << Json{{"resolution", std::to_string(width) + "x" + std::to_string(height)}}.dump();
    const fs::path png = tmp / "settings.png";
    std::string input;
    for (const Json& c : {Json{{"cmd", "advance"}, {"seconds", 3.5}},  // the first visit's loading overlay
                          Json{{"cmd", "click"}, {"path", "/Canvas/Settings"}}, Json{{"cmd", "advance"}, {"frames", 3}},
                          Json{{"cmd", "screenshot"}, {"file", png.string()}}, Json{{"cmd", "quit"}}})
      input += c.dump() + "\n";
    const RunResult r = runBoltcity({"--drive", "--scene", "MainMenu", "--data-dir", (tmp / "data").string(), "--config-dir",
                                     (tmp / "cfg").string()},
                                    input, {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("\"ok\":false"), std::string::npos) << r.out;
    auto img = render::readPng(png);
    ASSERT_TRUE(img) << img.error();
    EXPECT_EQ(img->width, width) << "the window opened at the chosen size";
    EXPECT_EQ(img->height, height);

    Spot title, close, defaults;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x) {
        const uint8_t* p = &img->pixels[(static_cast<size_t>(y) * static_cast<size_t>(img->width) + static_cast<size_t>(x)) * 4];
        if (near(p, 0xff, 0xd0, 0x40)) title.add(x, y);
        if (near(p, 0x30, 0xa0, 0x50)) close.add(x, y);
        if (near(p, 0xc0, 0x40, 0x40)) defaults.add(x, y);
      }
    ASSERT_GT(title.count, 200) << "the yellow headings are drawn";
    ASSERT_GT(close.count, 2000) << "CLOSE is drawn";
    ASSERT_GT(defaults.count, 2000) << "DEFAULTS is drawn";
    EXPECT_GT(defaults.left, 0);
    EXPECT_GT(title.top, 0);
    EXPECT_LT(close.right, width - 1);
    EXPECT_LT(std::max(close.bottom, defaults.bottom), height - 1);
    EXPECT_LT(title.bottom, close.top) << "the headings sit above the bottom buttons";
    EXPECT_LT(defaults.right, close.left) << "DEFAULTS left of CLOSE, apart";
    EXPECT_GT(close.right - defaults.left, width / 2) << "the panel spans most of the window";
  }
}

}  // namespace
}  // namespace bolt::test
