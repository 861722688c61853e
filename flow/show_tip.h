#pragma once
// ShowTip: the controls card in the bottom-right corner, toggled with H.
#include "platform/core/component.h"
#include "platform/render/draw2d.h"

namespace bolt::flow {

/// Draws `tip`, a 320 x 282 picture of the keyboard controls, at (screen width - 315, screen
/// height - 435) while `show` is set; H toggles `show`, except while a text field is being
/// typed into. The picture is painted once (see `controlsCard`) and uploaded on the first draw.
class ShowTip : public Component {
 public:
  render::TextureHandle tip;
  bool show = true;

  void update() override;
  void drawGui() override;
  void destroyed() override;

  static void reflect();

 private:
  render::Draw2D* uploadedTo_ = nullptr;
};

inline constexpr int kTipWidth = 320;
inline constexpr int kTipHeight = 282;

/// The controls card as RGBA8 pixels, rows top to bottom: the WASD cluster (move), the space
/// bar (jump), the mouse with its left button lit (attack) and the H key (this card).
std::vector<uint8_t> controlsCard();

/// Where the card goes on a screen of that size.
render::Rect tipRect(float screenWidth, float screenHeight);

}  // namespace bolt::flow
