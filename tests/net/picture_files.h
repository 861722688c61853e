#pragma once
// Picture files for the tests, written by the real encoders (SDL2_image over libpng and libjpeg).
#include <cstdint>
#include <vector>

namespace bolt::test {

/// `pixels` holds RGBA rows from top to bottom; with `alpha` false the file is RGB.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& pixels, bool alpha = true);
/// A JPEG of one colour (quality 95, so the decoded colour stays within a few steps).
std::vector<uint8_t> encodeJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b);
/// The same file claiming another size in its header (for PNG with the chunk's CRC redone,
/// so that the size is the only thing wrong with it).
std::vector<uint8_t> withPngSize(std::vector<uint8_t> png, uint32_t width, uint32_t height);
std::vector<uint8_t> withJpegSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height);

}  // namespace bolt::test
