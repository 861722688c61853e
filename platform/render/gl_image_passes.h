#pragma once
// GlImagePasses: runs a camera's image passes on the part of the frame it has just drawn.
#include <vector>

#include "platform/render/image_pass.h"

namespace bolt {
class Object;
}

namespace bolt::render {

/// The camera's picture is read back, handed through each enabled `ImagePass` on the camera's
/// object in component order, and written back over the camera's rectangle. A pass that answers
/// a picture of another size is skipped (logged once). Costly on a software GL: only cameras
/// that carry a pass pay it.
class GlImagePasses {
 public:
  GlImagePasses();
  ~GlImagePasses();
  GlImagePasses(const GlImagePasses&) = delete;
  GlImagePasses& operator=(const GlImagePasses&) = delete;

  /// The passes on `camera`; empty for nearly every camera.
  static std::vector<ImagePass*> passesOn(const Object& camera);
  /// Runs `passes` over the rectangle (GL window coordinates) of `frameBuffer`.
  void run(const std::vector<ImagePass*>& passes, const Object& camera, unsigned frameBuffer, int x, int y, int w, int h);

 private:
  unsigned texture_ = 0, readBack_ = 0;
  bool warned_ = false;
};

/// Swaps the rows of an RGBA picture (GL reads bottom to top; pictures run top to bottom).
void flipRows(Image& image);

}  // namespace bolt::render
