/*
 * Reads a camera's rectangle of the frame into memory, lets each image pass turn one picture into
 * the next, and copies the result back over the same rectangle. The pixels are flipped after
 * reading and again before writing, so passes see the top row first while GL gets its bottom row
 * first. The texture and the read framebuffer live as long as the object and are reused by each
 * run.
 */
#include "platform/render/gl_image_passes.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bolt::render {

GlImagePasses::GlImagePasses() {
  glGenTextures(1, &texture_);
  glGenFramebuffers(1, &readBack_);
}

GlImagePasses::~GlImagePasses() {
  glDeleteFramebuffers(1, &readBack_);
  glDeleteTextures(1, &texture_);
}

std::vector<ImagePass*> GlImagePasses::passesOn(const Object& camera) {
  std::vector<ImagePass*> passes;
  for (const auto& c : camera.components())
    if (c->enabled())
      if (auto* pass = dynamic_cast<ImagePass*>(c.get())) passes.push_back(pass);
  return passes;
}

void flipRows(Image& image) {
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> tmp(row);
  // With an odd height the middle row stays put: for 5 rows, 0 swaps with 4 and 1 with 3.
  for (int y = 0; y < image.height / 2; ++y) {
    uint8_t* a = image.rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

void GlImagePasses::run(const std::vector<ImagePass*>& passes, const Object& camera, unsigned frameBuffer, int x,
                        int y, int w, int h) {
  Image picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
  flipRows(picture);
  for (ImagePass* pass : passes) {
    Image out;
    pass->renderImage(picture, out);
    // A rejected answer leaves picture as it was, so the next pass gets the last accepted one. The
    // byte count must match too, because the upload below reads w * h * 4 bytes.
    if (out.width == w && out.height == h && out.rgba.size() == picture.rgba.size()) {
      picture = std::move(out);
    } else if (!warned_) {
      warned_ = true;
      camera.engine().log().print("{}: an image pass answered a {}x{} picture for a {}x{} camera; skipped",
                                  camera.path(), out.width, out.height, w, h);
    }
  }
  flipRows(picture);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readBack_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer);
  glBlitFramebuffer(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // The renderer goes on drawing into the bound framebuffer, so both the read and draw bindings
  // are put back.
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace bolt::render
