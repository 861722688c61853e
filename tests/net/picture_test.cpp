// Picture decoding: the two conversions, broken and oversized files, and downloads end to end.
#include "platform/net/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/web_client.h"
#include "tests/net/picture_files.h"
#include "tests/net/test_server.h"

namespace bolt::net {
namespace {

// 3 x 2, one pixel each of: opaque red, half-transparent green, invisible blue, white, a dark
// grey-blue and a mostly transparent orange. Alpha must not bleed into the colour when dropped.
const std::vector<uint8_t> kPixels = {255, 0,  0,  255, 0,   255, 0,   128, 0,  0,  255, 0,
                                      255, 255, 255, 255, 10, 20, 30, 255, 200, 100, 50, 64};

// Colours are copied as they are, not multiplied by alpha: the invisible blue 0, 0, 255, 0 becomes
// 0, 0, 255.
std::vector<uint8_t> withoutAlpha(const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
  return rgb;
}

// One file goes through both conversions, so each difference between the two results comes from
// the conversion. OpaqueCentred drops alpha, centres the pivot and has no mipmaps; the other keeps
// alpha, puts the pivot at the corner and has them.
TEST(Picture, ConversionsOfAPngWithAlpha) {
  const auto png = test::encodePng(3, 2, kPixels);
  struct Case {
    PictureConversion conversion;
    PixelFormat format;
    std::vector<uint8_t> pixels;
    Vec2 pivot;
    bool mipmaps;
  };
  const Case cases[] = {
      {PictureConversion::OpaqueCentred, PixelFormat::Rgb8, withoutAlpha(kPixels), {0.5f, 0.5f}, false},
      {PictureConversion::AsDecodedLowerLeft, PixelFormat::Rgba8, kPixels, {0.0f, 0.0f}, true},
  };
  for (const Case& c : cases) {
    auto p = decodePicture(png, c.conversion);
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->height, 2);
    EXPECT_EQ(p->format, c.format);
    EXPECT_EQ(p->pixels, c.pixels);
    EXPECT_EQ(p->pivot, c.pivot);
    EXPECT_EQ(p->mipmaps, c.mipmaps);
  }
}

// Asking for the picture as decoded does not add an alpha channel: without one in the file, both
// conversions give three bytes per pixel.
TEST(Picture, FilesWithoutAlphaDecodeToRgbEitherWay) {
  const auto rgbPng = test::encodePng(3, 2, kPixels, false);
  const auto jpeg = test::encodeJpeg(16, 8, 40, 120, 200);
  for (auto conversion : {PictureConversion::OpaqueCentred, PictureConversion::AsDecodedLowerLeft}) {
    auto png = decodePicture(rgbPng, conversion);
    ASSERT_TRUE(png) << png.error();
    EXPECT_EQ(png->format, PixelFormat::Rgb8);
    EXPECT_EQ(png->pixels, withoutAlpha(kPixels));

    auto jpg = decodePicture(jpeg, conversion);
    ASSERT_TRUE(jpg) << jpg.error();
    EXPECT_EQ(jpg->width, 16);
    EXPECT_EQ(jpg->height, 8);
    EXPECT_EQ(jpg->format, PixelFormat::Rgb8);
    ASSERT_EQ(jpg->pixels.size(), 16u * 8u * 3u);
    const uint8_t expected[3] = {40, 120, 200};
    // JPEG is lossy, so each channel may be off by up to 6, whereas the PNG above must match
    // exactly. The remainder by 3 picks red, green or blue.
    for (size_t i = 0; i < jpg->pixels.size(); ++i) EXPECT_NEAR(jpg->pixels[i], expected[i % 3], 6) << "byte " << i;
  }
}

TEST(Picture, BrokenFilesGiveAnError) {
  const auto png = test::encodePng(3, 2, kPixels);
  const auto jpeg = test::encodeJpeg(16, 8, 40, 120, 200);
  // The length must not exceed the size of the file, as the end iterator is not checked.
  auto cut = [](const std::vector<uint8_t>& v, size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + n); };
  const std::string text = "{\"games\": []}";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string error;  // the start of the message
  };
  // The cases stop at different stages. Cutting 20 bytes takes the 12-byte end chunk and 8 bytes
  // before it, so the header still reads well and the decoder has to notice. Byte 30 lies in the
  // header chunk's checksum, at bytes 29 to 32, so the size is intact there and only the checksum
  // is wrong.
  const Case cases[] = {
      {"empty", {}, "not a PNG or JPEG picture"},
      {"text", std::vector<uint8_t>(text.begin(), text.end()), "not a PNG or JPEG picture"},
      {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "not a PNG or JPEG picture"},
      {"PNG signature only", cut(png, 8), "truncated PNG header"},
      {"PNG cut in its pixel data", cut(png, png.size() - 20), "cannot decode the PNG picture"},
      {"JPEG cut in its header", cut(jpeg, 40), "truncated JPEG header"},
      {"PNG with a bad chunk checksum", [&] { auto b = png; b[30] ^= 0xFF; return b; }(),
       "cannot decode the PNG picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto conversion : {PictureConversion::OpaqueCentred, PictureConversion::AsDecodedLowerLeft}) {
      auto p = decodePicture(c.bytes, conversion);
      ASSERT_FALSE(p);
      // Only the start is compared, which leaves room for the decoder's own details after it.
      EXPECT_EQ(p.error().substr(0, c.error.size()), c.error) << p.error();
    }
  }
}

// The files hold a few pixels but claim other sizes, for PNG and JPEG alike, and the message must
// be the same for both formats. This keeps a tiny download from making the program allocate a huge
// picture.
TEST(Picture, SizeIsCheckedFromTheHeaderBeforeAnyDecoding) {
  const auto png = test::encodePng(3, 2, kPixels);
  const auto jpeg = test::encodeJpeg(16, 8, 40, 120, 200);
  struct Case {
    uint32_t width, height;
    std::string error;  // empty: the header passes
  };
  // The limit itself passes and one more on either side fails. 4097 x 1 has few pixels, so it
  // shows that the sides are limited one by one and not by area.
  const Case cases[] = {
      {4096, 4096, ""},
      {4097, 1, "picture too large: 4097 x 1 (the limit is 4096 x 4096)"},
      {1, 4097, "picture too large: 1 x 4097 (the limit is 4096 x 4096)"},
      {30000, 30000, "picture too large: 30000 x 30000 (the limit is 4096 x 4096)"},
      {0, 5, "picture has an empty size (0 x 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // JPEG stores each side in 16 bits; the largest value used, 30000, fits, so the casts lose
    // nothing.
    const auto files = {test::withPngSize(png, c.width, c.height),
                        test::withJpegSize(jpeg, static_cast<uint16_t>(c.width), static_cast<uint16_t>(c.height))};
    for (const auto& file : files) {
      auto header = readPictureHeader(file);
      ASSERT_EQ(header.ok(), c.error.empty());
      if (header) {
        EXPECT_EQ(header->width, static_cast<int>(c.width));
        EXPECT_EQ(header->height, static_cast<int>(c.height));
        // An accepted header is not decoded here, because the pixel data does not fill the 4096 x
        // 4096 it claims.
        continue;
      }
      EXPECT_EQ(header.error(), c.error);
      // The decoder would allocate the claimed size and then fail on the small pixel data with
      // its own message; the header's message means it never ran.
      auto decoded = decodePicture(file, PictureConversion::AsDecodedLowerLeft);
      ASSERT_FALSE(decoded);
      EXPECT_EQ(decoded.error(), c.error);
    }
  }
}

// Complements the header test with a file that really has the largest side, in a single row to
// keep it small.
TEST(Picture, LargestAllowedSideDecodes) {
  std::vector<uint8_t> pixels(4096 * 4, 0);
  // Red counts up along the row and wraps every 256 pixels. Pixel 300 starts at byte 1200 and
  // holds 300 - 256 = 44, so a shifted or shortened row would show.
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = static_cast<uint8_t>(i / 4), pixels[i + 3] = 255;
  auto p = decodePicture(test::encodePng(4096, 1, pixels), PictureConversion::AsDecodedLowerLeft);
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->width, 4096);
  EXPECT_EQ(p->pixels[4 * 300], 300 % 256);
}

// The size has to be found by stepping from segment to segment. A plain search for the bytes FF C0
// would meet the planted frame first and refuse the picture as 30000 x 30000.
TEST(Picture, FrameHeaderInsideAThumbnailSegmentIsNotTheSize) {
  const auto jpeg = test::encodeJpeg(16, 8, 40, 120, 200);
  // An APP1 segment right after the start marker, carrying what looks like a 30000 x 30000 frame.
  const std::vector<uint8_t> fake = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x75, 0x30, 0x75, 0x30, 0x03};
  std::vector<uint8_t> file(jpeg.begin(), jpeg.begin() + 2);
  // The segment length includes its own two bytes, so the 12 planted bytes give 14. With a wrong
  // length the reader would land inside the segment or beyond the next marker.
  file.insert(file.end(), {0xFF, 0xE1, 0x00, static_cast<uint8_t>(fake.size() + 2)});
  file.insert(file.end(), fake.begin(), fake.end());
  file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
  auto p = decodePicture(file, PictureConversion::OpaqueCentred);
  ASSERT_TRUE(p) << p.error();
  EXPECT_EQ(p->width, 16);
  EXPECT_EQ(p->height, 8);
}

TEST(PictureDownload, DecodesOnTheMainLoopOrYieldsAnEmptyPicture) {
  test::TestServer server;
  const auto png = test::encodePng(3, 2, kPixels);
  const auto jpeg = test::encodeJpeg(16, 8, 40, 120, 200);
  auto serve = [&](const char* path, const std::vector<uint8_t>& bytes, const char* type) {
    // The bytes are copied into the handler, which runs later on a request; the vector made for
    // /junk.png is gone by then.
    server.http().Get(path, [bytes, type](const httplib::Request&, httplib::Response& res) {
      res.set_content(reinterpret_cast<const char*>(bytes.data()), bytes.size(), type);
    });
  };
  serve("/icon.png", png, "image/png");
  serve("/banner.jpg", jpeg, "image/jpeg");
  serve("/junk.png", std::vector<uint8_t>{'n', 'o', 'p', 'e'}, "image/png");
  server.start();

  struct Case {
    const char* path;
    PictureConversion conversion;
    int width, height;
    std::string error;
    Vec2 pivot;
  };
  // The last two cases fail at different points, one in decoding and one in the download, as no
  // route exists for /missing.png. Either way the picture is 0 x 0 but still has the pivot of the
  // conversion asked for.
  const Case cases[] = {
      {"/icon.png", PictureConversion::OpaqueCentred, 3, 2, "", {0.5f, 0.5f}},
      {"/icon.png", PictureConversion::AsDecodedLowerLeft, 3, 2, "", {0.0f, 0.0f}},
      {"/banner.jpg", PictureConversion::OpaqueCentred, 16, 8, "", {0.5f, 0.5f}},
      {"/junk.png", PictureConversion::OpaqueCentred, 0, 0, "not a PNG or JPEG picture", {0.5f, 0.5f}},
      {"/missing.png", PictureConversion::AsDecodedLowerLeft, 0, 0, "HTTP 404", {0.0f, 0.0f}},
  };
  WebClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PictureRequest r = client.getPicture(server.url(c.path), c.conversion);
    ASSERT_TRUE(test::pumpUntil(client, [&] { return r.done(); }));
    EXPECT_EQ(r.ok(), c.error.empty());
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(r.picture().width, c.width);
    EXPECT_EQ(r.picture().height, c.height);
    EXPECT_EQ(r.picture().pivot, c.pivot);
  }
}

// Decoding takes time on the thread that polls, so the work of a burst is spread out, one picture
// for each poll.
TEST(PictureDownload, ABurstOfFinishedDownloadsDecodesOnePerPoll) {
  test::TestServer server;
  const auto png = test::encodePng(3, 2, kPixels);
  server.http().Get("/icon.png", [&png](const httplib::Request&, httplib::Response& res) {
    res.set_content(reinterpret_cast<const char*>(png.data()), png.size(), "image/png");
  });
  server.start();
  WebClient client;
  std::vector<PictureRequest> icons;
  for (int i = 0; i < 4; ++i) icons.push_back(client.getPicture(server.url("/icon.png"), PictureConversion::OpaqueCentred));
  size_t done = 0;
  // The cap ends the loop after 400 rounds of 20 ms, about 8 s, if a download does not finish.
  for (int poll = 0; poll < 400 && done < icons.size(); ++poll) {
    // Without the pause the answers might trickle in singly, and the check below would hold even
    // if a poll decoded everything it had.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for every answer to arrive
    client.poll();
    const size_t now = std::count_if(icons.begin(), icons.end(), [](const auto& r) { return r.done(); });
    // The difference is the number of requests that finished during this poll alone. Polls that
    // finish none are fine, for instance while the answers are still on their way.
    EXPECT_LE(now - done, 1u) << "poll " << poll;
    done = now;
  }
  for (const auto& icon : icons) EXPECT_EQ(icon.picture().width, 3) << icon.error();
}

}  // namespace
}  // namespace bolt::net
