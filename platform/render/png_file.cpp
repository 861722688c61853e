/*
 * Carries pictures between tightly packed RGBA bytes and image files by way of temporary SDL
 * surfaces. Both functions free their surfaces on the failure paths too, so the caller's vector is
 * the only pixel storage left after a call.
 */
#include "platform/render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace bolt::render {

Result<void> writePng(const std::filesystem::path& file, const RgbaImage& image) {
  // SDL will read height times pitch bytes straight from the vector, so its size must match
  // exactly: 2 x 3 pixels need 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return fail("no picture to write");
  // SDL only reads the pixels; the cast drops a const it does not need.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return fail(std::string("cannot wrap the picture: ") + SDL_GetError());
  const int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) return fail("cannot write " + file.string() + ": " + IMG_GetError());
  return {};
}

Result<RgbaImage> readPng(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return fail("cannot read " + file.string() + ": " + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return fail("cannot convert " + file.string() + ": " + SDL_GetError());
  RgbaImage img;
  img.width = rgba->w;
  img.height = rgba->h;
  img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
  SDL_LockSurface(rgba);
  // Rows are copied singly because SDL may pad them: at width 3 the image takes 12 bytes per row,
  // while the surface advances by its pitch.
  for (int y = 0; y < img.height; ++y)
    std::memcpy(img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(img.width) * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                static_cast<size_t>(img.width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

}  // namespace bolt::render
