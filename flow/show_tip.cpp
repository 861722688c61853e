#include "flow/show_tip.h"

#include <array>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_system.h"

namespace bolt::flow {

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

constexpr Rgba kPanel{16, 24, 40, 220};
constexpr Rgba kEdge{255, 192, 48, 255};
constexpr Rgba kKey{220, 226, 238, 255};
constexpr Rgba kInk{16, 24, 40, 255};
constexpr Rgba kLit{255, 192, 48, 255};

/// 5 x 7 glyphs of the letters the card prints, one row per byte, bit 4 leftmost.
constexpr std::array<uint8_t, 7> glyph(char c) {
  switch (c) {
    case 'W': return {0x11, 0x11, 0x11, 0x15, 0x15, 0x1b, 0x11};
    case 'A': return {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11};
    case 'S': return {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e};
    case 'D': return {0x1e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1e};
    case 'H': return {0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11};
    default: return {};
  }
}

class Canvas {
 public:
  Canvas() : pixels_(static_cast<size_t>(kTipWidth) * kTipHeight * 4, 0) {}

  void fill(int x, int y, int w, int h, Rgba c) {
    for (int j = std::max(y, 0); j < std::min(y + h, kTipHeight); ++j)
      for (int i = std::max(x, 0); i < std::min(x + w, kTipWidth); ++i) put(i, j, c);
  }
  /// A rectangle with its corners cut by `r` pixels, so keys read as key caps.
  void rounded(int x, int y, int w, int h, int r, Rgba c) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const int dx = i < r ? r - i : (i >= w - r ? i - (w - r - 1) : 0);
        const int dy = j < r ? r - j : (j >= h - r ? j - (h - r - 1) : 0);
        if (dx * dx + dy * dy <= r * r) put(x + i, y + j, c);
      }
  }
  void letter(char c, int cx, int cy, int scale, Rgba ink) {
    const auto rows = glyph(c);
    const int x0 = cx - 5 * scale / 2, y0 = cy - 7 * scale / 2;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (rows[static_cast<size_t>(row)] & (0x10 >> col)) fill(x0 + col * scale, y0 + row * scale, scale, scale, ink);
  }
  void key(char c, int x, int y, int w, int h, Rgba face = kKey) {
    rounded(x, y, w, h, 6, face);
    letter(c, x + w / 2, y + h / 2, 4, kInk);
  }
  std::vector<uint8_t> take() { return std::move(pixels_); }

 private:
  void put(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= kTipWidth || y >= kTipHeight) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * kTipWidth + static_cast<size_t>(x)) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
  std::vector<uint8_t> pixels_;
};

}  // namespace

std::vector<uint8_t> controlsCard() {
  Canvas card;
  card.rounded(0, 0, kTipWidth, kTipHeight, 18, kEdge);
  card.rounded(4, 4, kTipWidth - 8, kTipHeight - 8, 14, kPanel);
  // Move: W above A S D.
  constexpr int kCap = 56, kGap = 8, kLeft = 24, kTop = 28;
  card.key('W', kLeft + kCap + kGap, kTop, kCap, kCap);
  card.key('A', kLeft, kTop + kCap + kGap, kCap, kCap);
  card.key('S', kLeft + kCap + kGap, kTop + kCap + kGap, kCap, kCap);
  card.key('D', kLeft + 2 * (kCap + kGap), kTop + kCap + kGap, kCap, kCap);
  // Jump: the space bar under them.
  card.rounded(kLeft, kTop + 2 * (kCap + kGap) + 12, 3 * kCap + 2 * kGap, 34, 6, kKey);
  // Attack: a mouse with its left button lit.
  constexpr int kMouseX = 236, kMouseY = 40, kMouseW = 60, kMouseH = 96;
  card.rounded(kMouseX, kMouseY, kMouseW, kMouseH, 24, kKey);
  card.rounded(kMouseX + 4, kMouseY + 4, kMouseW / 2 - 6, 36, 12, kLit);
  card.fill(kMouseX + kMouseW / 2 - 2, kMouseY, 4, 42, kInk);
  // This card: the H key, lit, in the bottom-right corner.
  card.key('H', kTipWidth - kCap - 24, kTipHeight - kCap - 24, kCap, kCap, kLit);
  return card.take();
}

render::Rect tipRect(float screenWidth, float screenHeight) {
  return {screenWidth - 315.0f, screenHeight - 435.0f, static_cast<float>(kTipWidth), static_cast<float>(kTipHeight)};
}

void ShowTip::update() {
  // An H typed into a name is a letter of the name, not a request for the card.
  if (auto* ui = engine().service<ui::UiSystem>(); ui && ui->focusedField()) return;
  if (auto* input = engine().service<input::Input>(); input && input->keyDown("h")) show = !show;
}

void ShowTip::drawGui() {
  if (!show) return;
  ui::Gui& gui = ui::gui(engine());
  render::Draw2D* d = gui.draw2d();
  if (d && (!tip.valid() || uploadedTo_ != d)) {
    destroyed();
    const std::vector<uint8_t> pixels = controlsCard();
    tip = d->uploadTexture({pixels, kTipWidth, kTipHeight, render::PixelFormat::RGBA8});
    uploadedTo_ = d;
  }
  gui.drawTexture(tipRect(gui.screenWidth(), gui.screenHeight()), tip);
}

void ShowTip::destroyed() {
  // Textures belong to the renderer's Draw2D; when the renderer is already gone, so are they.
  auto* renderer = engine().service<render::Renderer>();
  if (tip.valid() && renderer && &renderer->draw2d() == uploadedTo_) uploadedTo_->releaseTexture(tip);
  tip = {};
  uploadedTo_ = nullptr;
}

void ShowTip::reflect() { Registry::get().type<ShowTip>("ShowTip").field("show", &ShowTip::show); }

}  // namespace bolt::flow
