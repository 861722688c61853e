// Fuzzes picture decoding from downloaded bytes: no input may crash it, and whatever decodes
// must be within the size limit with exactly the pixels its size says.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/net/picture.h"
#include "tests/net/picture_files.h"

namespace {

void check(std::span<const uint8_t> bytes) {
  using bolt::net::PictureConversion;
  for (auto conversion : {PictureConversion::OpaqueCentred, PictureConversion::AsDecodedLowerLeft}) {
    auto p = bolt::net::decodePicture(bytes, conversion);
    if (!p) {
      if (p.error().empty()) std::abort();
      continue;
    }
    const size_t expected = static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * static_cast<size_t>(p->channels());
    if (p->width < 1 || p->height < 1 || p->width > bolt::net::kMaxPictureSide || p->height > bolt::net::kMaxPictureSide ||
        p->pixels.size() != expected)
      std::abort();
  }
}

/// Real files to corrupt: random bytes alone seldom get past a decoder's first checks.
const std::vector<std::vector<uint8_t>>& seeds() {
  static const std::vector<std::vector<uint8_t>> files = [] {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 8 * 8; ++i) pixels.insert(pixels.end(), {uint8_t(i * 4), uint8_t(255 - i), uint8_t(i * 9), uint8_t(i * 3)});
    return std::vector<std::vector<uint8_t>>{bolt::test::encodePng(8, 8, pixels), bolt::test::encodePng(8, 8, pixels, false),
                                             bolt::test::encodeJpeg(16, 16, 200, 80, 20)};
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check({data, size});
  if (size < 2) return 0;
  // The first byte picks a file, the second how much of it to keep; each following triple
  // (offset high, offset low, value) overwrites one byte.
  std::vector<uint8_t> file = seeds()[data[0] % seeds().size()];
  if (data[1] != 0) file.resize(std::max<size_t>(1, file.size() * data[1] / 256));
  for (size_t i = 2; i + 2 < size; i += 3) file[((size_t{data[i]} << 8) | data[i + 1]) % file.size()] = data[i + 2];
  check(file);
  return 0;
}
