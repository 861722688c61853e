#pragma once
// BossHealthBar: the HUD bar with the boss's name and health while a boss fights.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::ui {
class Image;
class Text;
}  // namespace bolt::ui

namespace bolt::world {

class BossAttacks;

/// Shows `bar` while an active "Enemy" with `BossAttacks` is alive in the scene, with `fill`
/// at its share of health and `label` showing its `bossName`; hides it otherwise. It looks for
/// a boss every `lookInterval` seconds while it has none, so levels without one pay almost
/// nothing.
class BossHealthBar : public Component {
 public:
  ObjectRef bar;
  CompRef<ui::Image> fill;
  CompRef<ui::Text> label;
  float lookInterval = 0.5f;

  void start() override;
  void update() override;

  static void reflect();

 private:
  BossAttacks* boss();

  ObjectRef boss_;
  double nextLook_ = 0;
  bool shown_ = true;
};

}  // namespace bolt::world
