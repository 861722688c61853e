#pragma once
// HealthBarC: the hero's status panel (health, mana and experience bars, level, numbers).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/types.h"
#include "platform/ui/gui.h"

namespace bolt::combat {

class StatusC;

/// Draws the panel over the screen every interface pass from the hero's status sheet, in
/// screen pixels: background, health, mana and experience bars, the level, then the health
/// and mana numbers. A bar is `barMultiply` pixels per percent of its full value.
class HealthBarC : public Component {
 public:
  ui::GuiTexture maxHpBar, hpBar, mpBar, expBar;
  Vec2 maxHpBarPosition{20, 20};
  Vec2 hpBarPosition{152, 48};
  Vec2 mpBarPosition{152, 71};
  Vec2 expBarPosition{152, 94};
  Vec2 levelPosition{24, 86};
  int maxHpBarWidth = 310;
  int maxHpBarHeigh = 115;
  int barHeight = 19;
  int expBarHeight = 8;
  ui::GuiStyle textStyle, hpTextStyle;
  float barMultiply = 1.6f;
  ObjectRef player;
  float hptext = 100;

  void start() override;
  void drawGui() override;

  /// The pixel width of a bar showing `value` of `maximum`: the percentage's product in whole
  /// numbers, its division in floating point. An empty maximum is an empty bar.
  float barWidth(int value, int maximum) const;

  static void reflect();

 private:
  StatusC* status();
};

}  // namespace bolt::combat
