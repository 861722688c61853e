#pragma once
// ImagePass: a step that turns a camera's finished picture into the one shown.
#include <cstdint>
#include <vector>

namespace bolt::render {

/// A picture in RGBA8, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool operator==(const Image&) const = default;
};

/// Implemented by a component on a camera's object; `destination` comes in empty.
class ImagePass {
 public:
  virtual ~ImagePass() = default;
  virtual void renderImage(const Image& source, Image& destination) = 0;
};

}  // namespace bolt::render
