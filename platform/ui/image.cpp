/*
 * Draws a picture or a plain colour in a widget's rectangle, optionally filled in part. setPicture
 * only copies the pixels; the upload waits until draw, where a Draw2D is at hand, and is repeated
 * if a different one turns up. The texture handle and uploadedTo_ change together, and replacing,
 * clearing or destroying the image releases them.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace bolt::ui {

void Image::setPicture(const render::PictureView& picture) {
  releaseTexture();
  const size_t bytesPerPixel = picture.format == render::PixelFormat::RGBA8 ? 4 : 3;
  // Sizes are raised to 0 before the cast, since a negative one would wrap to a huge size_t. A 2 x
  // 2 picture with 3 bytes per pixel needs 12; fewer leaves the image without a picture, and extra
  // bytes are dropped.
  const size_t expected = static_cast<size_t>(std::max(picture.width, 0)) * static_cast<size_t>(std::max(picture.height, 0)) * bytesPerPixel;
  if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() < expected) {
    picture_.reset();
    return;
  }
  auto data = std::make_shared<PictureData>();
  data->pixels.assign(picture.pixels.begin(), picture.pixels.begin() + static_cast<std::ptrdiff_t>(expected));
  data->width = picture.width;
  data->height = picture.height;
  data->format = picture.format;
  picture_ = std::move(data);
}

void Image::clearPicture() {
  releaseTexture();
  picture_.reset();
}

void Image::releaseTexture() {
  if (!texture_.valid()) return;
  // Textures belong to the renderer's Draw2D; when the renderer is already gone, so are they.
  auto* renderer = engine().service<render::Renderer>();
  // uploadedTo_ may dangle, so it is compared with the live Draw2D before being used.
  if (renderer && &renderer->draw2d() == uploadedTo_) uploadedTo_->releaseTexture(texture_);
  texture_ = {};
  uploadedTo_ = nullptr;
}

render::ImageFill Image::fill() const {
  render::ImageFill f;
  f.amount = std::clamp(fillAmount, 0.0f, 1.0f);
  f.origin = fillOrigin;
  f.clockwise = fillClockwise;
  if (fillMethod == "horizontal") f.method = render::FillMethod::Horizontal;
  else if (fillMethod == "vertical") f.method = render::FillMethod::Vertical;
  else if (fillMethod == "radial") f.method = render::FillMethod::Radial360;
  else if (fillMethod != "none" && !warned_) {
    warned_ = true;
    engine().log().print("ui: {}: unknown fill method '{}' (none, horizontal, vertical, radial)", object().path(), fillMethod);
  }
  // Without a method, which includes an unknown name, fillAmount is ignored and the whole image
  // shows.
  if (f.method == render::FillMethod::None) f.amount = 1;
  return f;
}

Color Image::shownColor() const {
  const Color base = drawColor();
  if (material.empty()) return base;
  const render::Material& m = render::MaterialLibrary::of(engine()).get(material.path);
  Color c = base * m.color;
  // Emission is added to red, green and blue only, capped at 1: 0.8 plus 0.5 gives 1. Alpha stays
  // as multiplied.
  for (int i = 0; i < 3; ++i) c[i] = std::min(c[i] + m.emission[i], 1.0f);
  return c;
}

void Image::draw(render::Draw2D& d, const WidgetPlace& place) {
  const render::ImageFill f = fill();
  if (f.method != render::FillMethod::None && f.amount <= 0) return;
  if (picture_ && (!texture_.valid() || uploadedTo_ != &d)) {
    releaseTexture();
    texture_ = d.uploadTexture({picture_->pixels, picture_->width, picture_->height, picture_->format});
    uploadedTo_ = &d;
  }
  Rect r = place.rect;
  if (preserveAspect && picture_ && r.w > 0 && r.h > 0) {
    const float aspect = static_cast<float>(picture_->width) / static_cast<float>(picture_->height);
    // The picture is shrunk along one axis and centred. One of 200 x 100 in a 300 x 300 rectangle
    // has aspect 2 against 1, so the height becomes 150 and y moves down by 75.
    if (r.w / r.h > aspect) {
      const float w = r.h * aspect;
      r.x += (r.w - w) * 0.5f;
      r.w = w;
    } else {
      const float h = r.w / aspect;
      r.y += (r.h - h) * 0.5f;
      r.h = h;
    }
  }
  d.image(r, texture_, shownColor(), {0, 0, 1, 1}, f);
}

void Image::destroyed() { releaseTexture(); }

void Image::reflect() {
  Registry::get()
      .type<Image>("Image")
      .base<Graphic>()
      .field("fillAmount", &Image::fillAmount)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect)
      .field("material", &Image::material);
}

}  // namespace bolt::ui
