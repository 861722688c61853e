/*
 * Draws a frame by clearing an off-screen target, letting each camera render its own rectangle of
 * it, adding the 2D overlays on top and copying the result to the window. Cameras run one after
 * another in sorted order, so a later one can build on the colour and depth an earlier one left.
 * The scene pass, the 2D layer and the image passes all work on the same framebuffer and depend on
 * it staying bound between steps. presented_ records whether the target holds a finished frame
 * that can be read back.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_draw2d.h"
#include "platform/render/gl_scene_pass.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_world.h"

namespace bolt::render {

GlRenderer::GlRenderer(std::shared_ptr<Window> window) : window_(std::move(window)) {}

Result<std::shared_ptr<GlRenderer>> GlRenderer::create(std::shared_ptr<Window> window) {
  std::shared_ptr<GlRenderer> r(new GlRenderer(std::move(window)));
  auto d = GlDraw2D::create();
  // An early return destroys r; its GL names are still 0 then, which the glDelete calls ignore.
  if (!d) return Error{d.error()};
  r->draw2d_ = std::move(*d);
  auto s = GlScenePass::create();
  if (!s) return Error{s.error()};
  r->scene_ = std::move(*s);
  r->imagePasses_ = std::make_unique<GlImagePasses>();
  glGenFramebuffers(1, &r->fbo_);
  glGenRenderbuffers(1, &r->colour_);
  glGenRenderbuffers(1, &r->depth_);
  // The first resize allocates the storage and leaves fbo_ bound, which the completeness check
  // below depends on.
  r->resizeTarget(r->window_->pixelWidth(), r->window_->pixelHeight());
  // Layout code may ask for the screen size before the first frame is drawn.
  r->draw2d_->begin({static_cast<float>(r->width_), static_cast<float>(r->height_)}, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return fail("the off-screen frame target is incomplete");
  return r;
}

GlRenderer::~GlRenderer() {
  // The GL objects go while the window (and so the context) is still there.
  scene_.reset();
  draw2d_.reset();
  imagePasses_.reset();
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteFramebuffers(1, &fbo_);
}

Draw2D& GlRenderer::draw2d() { return *draw2d_; }

void GlRenderer::resizeTarget(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // New storage has undefined contents, so readPixels and screenshot refuse until draw has filled
  // it.
  presented_ = false;
}

void GlRenderer::drawCamera(Engine& engine, const Camera& camera, const SceneLighting& lighting) {
  const Rect r = camera.pixelRect({static_cast<float>(width_), static_cast<float>(height_)});
  const GLint x = static_cast<GLint>(r.x), w = static_cast<GLint>(r.w), h = static_cast<GLint>(r.h);
  // The camera's rectangle counts y from the top, GL from the bottom: in a 600 pixel high target,
  // a rectangle at y 0 with height 150 starts at GL row 450.
  const GLint y = static_cast<GLint>(static_cast<float>(height_) - (r.y + r.h));
  // An empty rectangle has nothing to draw, and a zero height would break the aspect ratio
  // division below.
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, so without it one camera's clear would
  // wipe the rectangles of the others.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);

  ViewSetup v;
  v.view = camera.viewMatrix();
  v.projection = camera.projectionMatrix(static_cast<float>(w) / static_cast<float>(h));
  v.viewProjection = v.projection * v.view;
  const Object& o = camera.object();
  v.eye = o.position();
  v.right = o.right();
  v.up = o.up();

  // "depth" keeps the colours already in the rectangle but lets this camera draw over them; "none"
  // keeps the depth as well, so earlier geometry can still hide new geometry.
  const std::string& mode = camera.clearMode;
  if (mode == "color") {
    const Color c = camera.backgroundColor;
    glClearColor(c.x, c.y, c.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (mode == "depth") {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else if (mode != "none") {  // "sky", and anything unknown shows the sky rather than garbage
    glClear(GL_DEPTH_BUFFER_BIT);
    stats_.drawCalls += scene_->sky(v, lighting);
  }
  // Left on, the scissor would also cut later blits down to this camera's rectangle.
  glDisable(GL_SCISSOR_TEST);

  RenderWorld& world = RenderWorld::of(engine);
  frame_.buildCamera(camera, v.viewProjection, v.eye);
  stats_.meshObjects += static_cast<int>(frame_.instances().size());
  stats_.culledObjects += frame_.culled();
  // Opaque meshes go first because their depth hides what lies behind them. Particles and texts
  // test against that depth without writing any, so a line drawn last can cover a particle that is
  // nearer.
  stats_.drawCalls += scene_->meshes(frame_, v, lighting);
  int particles = 0;
  stats_.drawCalls += scene_->particles(world, camera, v, particles);
  stats_.particles += particles;
  stats_.drawCalls += scene_->texts(world, camera, v, *draw2d_);
  stats_.drawCalls += scene_->lines(pendingLines(), v);
  if (const auto passes = GlImagePasses::passesOn(o); !passes.empty()) imagePasses_->run(passes, o, fbo_, x, y, w, h);
}

void GlRenderer::draw(Engine& engine) {
  ++frames_;
  stats_ = {};
  resizeTarget(window_->pixelWidth(), window_->pixelHeight());
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  // Areas that no camera covers stay black instead of showing the previous frame.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  RenderWorld& world = RenderWorld::of(engine);
  std::vector<const Camera*> cameras(world.cameras.items().begin(), world.cameras.items().end());
  std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return Camera::drawsBefore(*a, *b); });
  if (!cameras.empty()) {
    const SceneLighting lighting = sceneLighting(engine);
    // Gathering happens once per frame; drawCamera then builds each camera's own instances and
    // batches from it.
    frame_.gather(world);
    for (const Camera* c : cameras) drawCamera(engine, *c, lighting);
  }
  stats_.cameras = static_cast<int>(cameras.size());
  // Each camera draws the same pending lines, so they are dropped after the loop and not inside
  // drawCamera.
  clearLines();

  draw2d_->begin({static_cast<float>(width_), static_cast<float>(height_)}, frames_);
  runOverlays(*draw2d_);
  draw2d_->flush();
  stats_.drawCalls += draw2d_->drawCalls();

  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  window_->swap();
  presented_ = true;
}

RgbaImage GlRenderer::readPixels() const {
  RgbaImage img;
  // Covers both the time before the first frame and the time between a resize and the next
  // finished frame.
  if (!presented_) return img;
  img.width = width_;
  img.height = height_;
  img.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows run bottom to top; a picture's top to bottom. The window shows no alpha.
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = img.pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = img.pixels.data() + static_cast<size_t>(height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

Result<void> GlRenderer::screenshot(const std::filesystem::path& pngFile) {
  if (!presented_) return fail("no frame has been drawn yet");
  return writePng(pngFile, readPixels());
}

}  // namespace bolt::render
