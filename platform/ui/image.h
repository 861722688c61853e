#pragma once
// Image: a coloured rectangle or a picture, optionally filled only in part.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/ui/graphic.h"

namespace bolt::ui {

/// Pixels kept on the CPU for an Image, uploaded by whichever renderer draws it.
struct PictureData {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  render::PixelFormat format = render::PixelFormat::RGBA8;
};

/// Draws its colour, or its picture tinted by its colour. `fillMethod` "horizontal",
/// "vertical" or "radial" shows only `fillAmount` (0 .. 1) of it, cut from `fillOrigin`
/// (horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top,
/// 3 left) — health bars, cooldown dials, loading bars; "none" shows it whole.
/// `preserveAspect` fits a picture inside the rectangle without stretching it. A `material`
/// tints it further: its colour multiplies, its emission adds (a highlighted level icon).
class Image : public Graphic {
 public:
  float fillAmount = 1;
  std::string fillMethod = "none";
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  MaterialRef material;

  /// Shows a copy of `picture` (an empty one clears it). The texture is made when the image
  /// is next drawn, so this works headless and before any window exists.
  void setPicture(const render::PictureView& picture);
  void clearPicture();
  bool hasPicture() const { return picture_ != nullptr; }
  int pictureWidth() const { return picture_ ? picture_->width : 0; }
  int pictureHeight() const { return picture_ ? picture_->height : 0; }

  /// The fill as drawn; an unknown method is logged once and draws the image whole.
  render::ImageFill fill() const;
  /// The colour drawn: the graphic's colour and tint, then the material's colour and emission.
  Color shownColor() const;
  void draw(render::Draw2D& d, const WidgetPlace& place) override;
  void destroyed() override;

  static void reflect();

 private:
  void releaseTexture();

  std::shared_ptr<const PictureData> picture_;
  render::TextureHandle texture_;
  render::Draw2D* uploadedTo_ = nullptr;
  mutable bool warned_ = false;
};

}  // namespace bolt::ui
