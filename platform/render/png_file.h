#pragma once
// PNG files of RGBA pixels, written and read through SDL2_image.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/result.h"

namespace bolt::render {

/// RGBA8 pixels, rows top to bottom.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

/// Writes the image as a PNG; fails with the reason (no folder, no permission, empty image).
Result<void> writePng(const std::filesystem::path& file, const RgbaImage& image);
/// Reads a PNG (or any picture SDL2_image decodes) as RGBA8.
Result<RgbaImage> readPng(const std::filesystem::path& file);

}  // namespace bolt::render
