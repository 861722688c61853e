/*
 * Turns PNG or JPEG bytes held in memory into a tightly packed RGB or RGBA image. The type and
 * size are first parsed by hand from the header, so oversized or foreign input is refused before
 * SDL_image sees it. decodePicture then decodes, compares the real size with the header's,
 * converts to one pixel layout and copies the rows out.
 */
#include "platform/net/picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>

namespace bolt::net {

namespace {

// Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more shifted by
// 24 would reach the sign bit.
uint32_t bigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t bigEndian16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

Result<PictureHeader> checkedSize(PictureFileType type, uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return fail(fmt::format("picture has an empty size ({} x {})", width, height));
  // Compared while still unsigned: a PNG can state a width above INT_MAX, which the casts below
  // could turn negative.
  if (width > kMaxPictureSide || height > kMaxPictureSide)
    return fail(fmt::format("picture too large: {} x {} (the limit is {} x {})", width, height, kMaxPictureSide,
                            kMaxPictureSide));
  return PictureHeader{type, static_cast<int>(width), static_cast<int>(height)};
}

// The decoder insists that IHDR is the first chunk, so that is the only place a size can be.
Result<PictureHeader> pngHeader(std::span<const uint8_t> b) {
  // Signature, chunk length, chunk type and 13 data bytes make 29; width and height end at byte
  // 23, and the CRC is not read.
  constexpr size_t kIhdrEnd = 8 + 4 + 4 + 13;
  if (b.size() < kIhdrEnd) return fail("truncated PNG header");
  if (bigEndian32(&b[8]) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
    return fail("PNG does not start with its IHDR chunk");
  return checkedSize(PictureFileType::Png, bigEndian32(&b[16]), bigEndian32(&b[20]));
}

bool isFrameMarker(uint8_t m) {
  // SOF0..SOF15; C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the marker segments the way the decoder does (skipping stray bytes and fill bytes,
// jumping over each segment by its length, so that a thumbnail inside APP1 is never read) up to
// the first frame header.
Result<PictureHeader> jpegHeader(std::span<const uint8_t> b) {
  // Starts past FF D8. For FF D8 FF E0 00 10 the marker is E0, i rests at 4 on the length, and
  // adding 16 resumes the search at 20.
  size_t i = 2;
  while (true) {
    while (i < b.size() && b[i] != 0xFF) ++i;
    while (i < b.size() && b[i] == 0xFF) ++i;
    if (i >= b.size()) return fail("truncated JPEG header");
    const uint8_t marker = b[i++];
    if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return fail("JPEG has no frame header before its image data");
    if (i + 2 > b.size()) return fail("truncated JPEG header");
    const size_t length = bigEndian16(&b[i]);
    if (length < 2) return fail("corrupt JPEG segment length");
    if (isFrameMarker(marker)) {
      // From i come the length (2 bytes), precision (1), height (2) and width (2), so 7 bytes must
      // be present and height precedes width.
      if (length < 8 || i + 7 > b.size()) return fail("truncated JPEG frame header");
      return checkedSize(PictureFileType::Jpeg, bigEndian16(&b[i + 5]), bigEndian16(&b[i + 3]));
    }
    // The length counts its own two bytes, so this lands just after the segment. Adding at least 2
    // each time ensures the walk ends; a jump past the end is reported as truncated on the next
    // turn.
    i += length;
  }
}

void initDecoders() {
  // Only these two: every other format SDL_image knows stays unreachable from downloaded bytes.
  static const int loaded = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  (void)loaded;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Indexed pictures have no alpha channel in their pixel format, so their transparency shows only
// in a colour key or the palette's entries.
bool hasAlpha(const SDL_Surface& s) {
  if (SDL_ISPIXELFORMAT_ALPHA(s.format->format) || SDL_HasColorKey(const_cast<SDL_Surface*>(&s))) return true;
  if (const SDL_Palette* palette = s.format->palette) {
    for (int i = 0; i < palette->ncolors; ++i)
      if (palette->colors[i].a != 255) return true;
  }
  return false;
}

}  // namespace

Result<PictureHeader> readPictureHeader(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
    return pngHeader(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return jpegHeader(bytes);
  return fail("not a PNG or JPEG picture");
}

Picture emptyPicture(PictureConversion conversion) {
  Picture p;
  if (conversion == PictureConversion::OpaqueCentred) {
    p.format = PixelFormat::Rgb8;
    p.pivot = {0.5f, 0.5f};
  } else {
    p.pivot = {0.0f, 0.0f};
    p.mipmaps = true;
  }
  return p;
}

Result<Picture> decodePicture(std::span<const uint8_t> bytes, PictureConversion conversion) {
  auto header = readPictureHeader(bytes);
  if (!header) return fail(header.error());
  // SDL takes the memory size as an int, so a larger span would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("picture file too large");
  initDecoders();

  const bool png = header->type == PictureFileType::Png;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(fmt::format("cannot read the picture: {}", SDL_GetError()));
  SurfacePtr decoded(png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
  // The loaders leave the stream open, so it is closed here whether or not decoding worked; the
  // caller still owns the bytes.
  SDL_RWclose(rw);
  if (!decoded) return fail(fmt::format("cannot decode the {} picture: {}", png ? "PNG" : "JPEG", IMG_GetError()));
  if (decoded->w != header->width || decoded->h != header->height)
    return fail(fmt::format("decoded picture is {} x {}, its header said {} x {}", decoded->w, decoded->h,
                            header->width, header->height));

  Picture picture = emptyPicture(conversion);
  const bool keepAlpha = conversion == PictureConversion::AsDecodedLowerLeft && hasAlpha(*decoded);
  picture.format = keepAlpha ? PixelFormat::Rgba8 : PixelFormat::Rgb8;
  // Whatever the file held (palette, grey, colour key, 16 bits) becomes the one layout wanted;
  // the conversion copies channels without blending, so dropping alpha keeps the colours.
  const uint32_t wanted = keepAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
  // Stays null when no conversion is needed; source borrows from decoded or converted, and both
  // live until the return.
  SurfacePtr converted;
  SDL_Surface* source = decoded.get();
  if (source->format->format != wanted) {
    converted.reset(SDL_ConvertSurfaceFormat(source, wanted, 0));
    if (!converted) return fail(fmt::format("cannot convert the picture: {}", SDL_GetError()));
    source = converted.get();
  }

  picture.width = source->w;
  picture.height = source->h;
  // SDL may pad its rows: 3 RGB pixels take 9 bytes here but can have a pitch of 12 there, hence
  // the copy row by row. Sides of at most 4096 keep the total within 64 MiB.
  const size_t rowBytes = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.channels());
  picture.pixels.resize(rowBytes * static_cast<size_t>(picture.height));
  if (SDL_LockSurface(source) != 0) return fail(fmt::format("cannot read the picture: {}", SDL_GetError()));
  for (int y = 0; y < source->h; ++y)
    std::memcpy(picture.pixels.data() + rowBytes * static_cast<size_t>(y),
                static_cast<const uint8_t*>(source->pixels) + static_cast<ptrdiff_t>(y) * source->pitch, rowBytes);
  SDL_UnlockSurface(source);
  return picture;
}

}  // namespace bolt::net
