/*
 * Makes small PNG and JPEG files in memory and rewrites the size stated in such files. The
 * encoders fill an SDL surface and pass it to save, which writes it to a buffer and frees it. The
 * size functions work on a copy and touch only header bytes, so the pixel data stays that of the
 * small picture.
 */
#include "tests/net/picture_files.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <stdexcept>

namespace bolt::test {

namespace {

std::vector<uint8_t> save(SDL_Surface* s, bool png) {
  // A memory stream cannot grow, so the buffer is made generous beforehand: a 3 x 2 picture gets
  // 48 + 65536 bytes.
  std::vector<uint8_t> out(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 8 + 65536);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  const int rc = png ? IMG_SavePNG_RW(s, rw, 0) : IMG_SaveJPG_RW(s, rw, 0, 95);
  // The position is the length of the file, and it must be read before the stream is closed.
  const Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (rc != 0 || size <= 0) throw std::runtime_error(std::string("cannot encode a test picture: ") + IMG_GetError());
  out.resize(static_cast<size_t>(size));
  return out;
}

uint32_t crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // The bracket is all ones when the lowest bit is set and zero otherwise, which replaces a
    // branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

void putBigEndian(uint8_t* p, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<uint8_t>(v & 0xFF);
}

}  // namespace

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& pixels, bool alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                  alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
  const int channels = alpha ? 4 : 3;
  // Rows are addressed by pitch, since SDL may pad them.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * channels, &pixels[(y * width + x) * 4],
                  static_cast<size_t>(channels));
  return save(s, true);
}

std::vector<uint8_t> encodeJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 3;
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
  return save(s, false);
}

std::vector<uint8_t> withPngSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
  putBigEndian(&png[16], width, 4);
  putBigEndian(&png[20], height, 4);
  putBigEndian(&png[29], crc32(&png[12], 17), 4);  // over the chunk type and its 13 bytes
  return png;
}

std::vector<uint8_t> withJpegSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height) {
  for (size_t i = 2; i + 9 < jpeg.size();) {
    if (jpeg[i] != 0xFF) throw std::runtime_error("unexpected JPEG layout");
    const uint8_t marker = jpeg[i + 1];
    if (marker >= 0xC0 && marker <= 0xC2) {
      putBigEndian(&jpeg[i + 5], height, 2);
      putBigEndian(&jpeg[i + 7], width, 2);
      return jpeg;
    }
    // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
    i += 2 + ((size_t{jpeg[i + 2]} << 8) | jpeg[i + 3]);
  }
  throw std::runtime_error("no frame header in the test JPEG");
}

}  // namespace bolt::test
