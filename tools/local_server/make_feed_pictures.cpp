// make_feed_pictures DIR: paints the sample feed's pictures (icons as PNG with alpha, banners and
// full-screen pictures as JPEG) from simple colour shapes.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba mix(Rgba x, Rgba y, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

/// One promoted game's look: a base colour, an accent and a motif drawn over the background.
struct Theme {
  const char* name;
  Rgba base, accent;
  int motif;  // 0 a lightning stripe, 1 rising circles, 2 a grid of blocks
};

float motifCoverage(int motif, float u, float v) {
  switch (motif) {
    case 0: {  // a zig-zag stripe across the picture
      const float centre = 0.5f + 0.25f * std::sin(u * 9.0f);
      return std::abs(v - centre) < 0.08f ? 1.0f : 0.0f;
    }
    case 1: {  // circles along the diagonal
      for (int i = 0; i < 4; ++i) {
        const float cx = 0.2f + 0.2f * static_cast<float>(i), cy = 0.75f - 0.15f * static_cast<float>(i);
        if (std::hypot(u - cx, v - cy) < 0.09f) return 1.0f;
      }
      return 0.0f;
    }
    default:  // a checker of blocks in the lower half
      return v > 0.55f && (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 0 ? 1.0f : 0.0f;
  }
}

bool save(const std::string& path, int w, int h, bool png, const std::function<Rgba(float, float)>& shade) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < w; ++x) {
      const Rgba c = shade((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                           (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
      const float channels[4] = {c.r, c.g, c.b, c.a};
      for (int k = 0; k < 4; ++k) row[4 * x + k] = static_cast<uint8_t>(std::lround(std::clamp(channels[k], 0.0f, 1.0f) * 255));
    }
  }
  const int rc = png ? IMG_SavePNG(s, path.c_str()) : IMG_SaveJPG(s, path.c_str(), 85);
  SDL_FreeSurface(s);
  if (rc != 0) std::fprintf(stderr, "make_feed_pictures: %s: %s\n", path.c_str(), IMG_GetError());
  return rc == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_feed_pictures DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const Theme themes[] = {
      {"racer", {0.85f, 0.15f, 0.1f, 1}, {1.0f, 0.85f, 0.1f, 1}, 0},
      {"hopper", {0.25f, 0.55f, 0.95f, 1}, {1.0f, 1.0f, 1.0f, 1}, 1},
      {"tanks", {0.4f, 0.45f, 0.2f, 1}, {0.9f, 0.8f, 0.55f, 1}, 2},
      {"boltcity", {0.1f, 0.1f, 0.2f, 1}, {0.3f, 0.9f, 1.0f, 1}, 0},
  };
  bool ok = true;
  for (const Theme& t : themes) {
    const Rgba dark = mix(t.base, {0, 0, 0, 1}, 0.6f);
    // Icon: a disc with soft edges on a transparent square, the motif inside.
    ok &= save(dir + "/" + t.name + "_icon.png", 96, 96, true, [&](float u, float v) {
      const float d = std::hypot(u - 0.5f, v - 0.5f);
      Rgba c = mix(t.base, t.accent, motifCoverage(t.motif, u, v));
      c.a = std::clamp((0.46f - d) * 40.0f, 0.0f, 1.0f);
      return c;
    });
    if (std::string(t.name) == "boltcity") continue;  // the game's own entry has only an icon
    ok &= save(dir + "/" + t.name + "_banner.jpg", 320, 100, false, [&](float u, float v) {
      return mix(mix(t.base, dark, u), t.accent, motifCoverage(t.motif, u, v));
    });
    ok &= save(dir + "/" + t.name + "_full.jpg", 240, 400, false, [&](float u, float v) {
      return mix(mix(dark, t.base, v), t.accent, motifCoverage(t.motif, u, v));
    });
  }
  return ok ? 0 : 1;
}
