#pragma once
// Pictures from the network: PNG and JPEG bytes decoded into plain CPU images.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/types.h"

namespace bolt::net {

/// Downloaded pictures larger than this on either side are refused before any pixel is decoded.
inline constexpr int kMaxPictureSide = 4096;

enum class PixelFormat { Rgb8, Rgba8 };

/// How a decoded picture becomes a texture image: the cross-promotion catalogue stores opaque
/// pictures centred on their pivot, the cross-promotion button shows them as they come.
enum class PictureConversion {
  OpaqueCentred,      ///< RGB without alpha, no mip maps, pivot at the centre
  AsDecodedLowerLeft  ///< the decoder's channels (alpha kept when the file has it), pivot at the lower-left corner
};

/// A decoded picture: tightly packed rows from top to bottom, ready for a texture upload.
/// An empty picture (0 x 0) stands for a failed download or decode.
struct Picture {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Rgba8;
  std::vector<uint8_t> pixels;
  /// Normalised within the picture, (0, 0) the lower-left corner and (1, 1) the upper-right.
  Vec2 pivot{0.5f, 0.5f};
  /// Whether the renderer may build mip maps for it.
  bool mipmaps = false;

  bool empty() const { return width == 0 || height == 0; }
  int channels() const { return format == PixelFormat::Rgba8 ? 4 : 3; }
};

enum class PictureFileType { Png, Jpeg };

/// What a picture file's header says, read without decoding anything.
struct PictureHeader {
  PictureFileType type = PictureFileType::Png;
  int width = 0;
  int height = 0;
};

/// Reads the type and size from the PNG IHDR chunk or the first JPEG frame header, and refuses
/// other formats, empty sizes and sizes over kMaxPictureSide.
Result<PictureHeader> readPictureHeader(std::span<const uint8_t> bytes);

/// Decodes a PNG or JPEG file held in memory. The header is checked first, so a file that
/// claims a huge size costs nothing; only the PNG and JPEG decoders are ever used. Main loop only
/// (the decoders report errors through process-wide state).
Result<Picture> decodePicture(std::span<const uint8_t> bytes, PictureConversion conversion);

/// The empty picture of a failed download, with the conversion's pivot.
Picture emptyPicture(PictureConversion conversion);

}  // namespace bolt::net
