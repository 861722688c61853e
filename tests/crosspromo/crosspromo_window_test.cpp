// The main menu's cross-promotion in a real window (Xvfb), fed by the local server's sample
// feed: once the pictures are in, the banner list shows each sample game's banner in its entry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/net/picture.h"
#include "platform/render/png_file.h"
#include "tests/app/child_process.h"
#include "tools/local_server/local_server.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

fs::path sampleFeed() {
  const char* source = std::getenv("BOLT_SOURCE_DIR");
  return fs::path(source ? source : ".") / "content" / "feed";
}

struct Colour {
  double r = 0, g = 0, b = 0;
  double distance(const Colour& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

/// The mean colour of the middle half of a rectangle of pixels `channels` bytes each, so that
/// edges, a scale transition and rounding of the layout never count.
Colour middleColour(const uint8_t* pixels, int stride, int channels, int left, int top, int width, int height) {
  Colour sum;
  int n = 0;
  for (int y = top + height / 4; y < top + 3 * height / 4; ++y)
    for (int x = left + width / 4; x < left + 3 * width / 4; ++x) {
      const uint8_t* p = pixels + (static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)) * static_cast<size_t>(channels);
      sum.r += p[0], sum.g += p[1], sum.b += p[2];
      ++n;
    }
  return {sum.r / n, sum.g / n, sum.b / n};
}

Colour bannerColour(const std::string& name) {
  std::ifstream in(sampleFeed() / "pictures" / name, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto picture = net::decodePicture(bytes, net::PictureConversion::AsDecodedLowerLeft);
  if (!picture) {
    ADD_FAILURE() << name << ": " << picture.error();
    return {};
  }
  const int channels = picture->format == net::PixelFormat::Rgb8 ? 3 : 4;
  return middleColour(picture->pixels.data(), picture->width, channels, 0, 0, picture->width, picture->height);
}

TEST(CrossPromoWindow, TheMenuListShowsTheSampleGamesBanners) {
  if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under Xvfb (scripts/test starts one)";
  auto server = tools::LocalServer::start({sampleFeed(), 0, "", false});
  ASSERT_TRUE(server) << server.error();

  TempDir tmp;
  const fs::path png = tmp / "menu.png";
  std::string input;
  // Past the loading overlay and the first start's name dialog, then time for the pictures.
  for (const Json& c : {Json{{"cmd", "advance"}, {"seconds", 3.5}},
                        Json{{"cmd", "type"}, {"path", "/Panels/MakeProfile/Box/NameField"}, {"text", "Ana"}},
                        Json{{"cmd", "click"}, {"path", "/Panels/MakeProfile/Box/Submit"}}, Json{{"cmd", "advance"}, {"seconds", 3.0}},
                        Json{{"cmd", "screenshot"}, {"file", png.string()}}, Json{{"cmd", "quit"}}})
    input += c.dump() + "\n";
  const std::string base = (*server)->baseUrl();
  const RunResult r = runBoltcity({"--drive", "--scene", "MainMenu", "--data-dir", (tmp / "data").string(), "--feed-url",
                                   base + "/games/getjson", "--offline-feed-url", base + "/games/offline.json"},
                                  input, {"ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("\"ok\":false"), std::string::npos) << r.out;
  auto img = render::readPng(png);
  ASSERT_TRUE(img) << img.error();

  // The sample feed's games in order; entry "0" is the lowest, each next one 152 units up,
  // 448 x 140 canvas units centred on the 1920 x 1080 canvas.
  const std::array<const char*, 3> kBanners{"racer_banner.jpg", "hopper_banner.jpg", "tanks_banner.jpg"};
  const double unit = img->width / 1920.0;
  for (size_t i = 0; i < kBanners.size(); ++i) {
    SCOPED_TRACE(kBanners[i]);
    const int bottom = 830 - 152 * static_cast<int>(i);
    const Colour shown = middleColour(img->pixels.data(), img->width, 4, static_cast<int>(736 * unit),
                                      static_cast<int>((bottom - 140) * unit), static_cast<int>(448 * unit), static_cast<int>(140 * unit));
    const Colour expected = bannerColour(kBanners[i]);
    EXPECT_LT(shown.distance(expected), 45.0) << "entry " << i << " shows its game's banner (" << shown.r << ", " << shown.g
                                              << ", " << shown.b << ")";
  }
}

}  // namespace
}  // namespace bolt::test
