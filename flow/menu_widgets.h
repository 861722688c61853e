#pragma once
// The main menu's small interface components: the staged exit dialog, an image mover, the
// cursor lock, the welcome panel, the cross-promotion switch-off and the loading bar's fill.
#include "platform/core/component.h"
#include "platform/core/types.h"

namespace bolt::ui {
class Image;
}

namespace bolt::flow {

/// Reveals the rate-before-exit dialog in stages when its object starts: `BG` at once,
/// `rate_us` 2 s later, `rate_us_text` 2 s after that and `btns` 1 s after that.
class exit_setting : public Component {
 public:
  ObjectRef BG;
  ObjectRef rate_us;
  ObjectRef rate_us_text;
  ObjectRef btns;

  void start() override;

  static void reflect();

 private:
  Sequence reveal();
};

/// Glides its RectTransform's anchored position towards `destinationPosition` (x, y) and its
/// size towards `size`, each by at most its speed x the frame time, while switched on.
class MoveImage : public Component {
 public:
  bool onMoving = false;
  bool onScaling = false;
  Vec3 destinationPosition{0};
  Vec2 size{100, 100};
  float speed = 5;
  float scalingSpeed = 5;

  void update() override;

  static void reflect();
};

/// Locks the pointer in the window and hides it when it starts.
class LockMouseC : public Component {
 public:
  void start() override;

  static void reflect();
};

/// A welcome panel over the play buttons: `panel` shows and the two button groups hide at
/// start, `StartButton` does the reverse.
class Wellcome : public Component {
 public:
  ObjectRef SpawnButtons;
  ObjectRef MissileButtons;
  ObjectRef panel;

  void start() override;
  void StartButton();

  static void reflect();
};

/// Hides `CPon_` when it starts.
class CPon : public Component {
 public:
  ObjectRef CPon_;

  void start() override;

  static void reflect();
};

/// A menu panel that closes itself: its close button calls `Hide` (panels whose controller
/// has no closing operation of its own).
class MenuPanel : public Component {
 public:
  void Show();
  void Hide();

  static void reflect();
};

/// The menu's loading bar: fills its Image from 0 to exactly 1 over `seconds` of scaled time
/// from its start, which is when the menu's loading overlay lets go.
class MenuLoadingBar : public Component {
 public:
  float seconds = 3;

  void start() override;
  void update() override;

  static void reflect();

 private:
  double startedAt_ = 0;
};

}  // namespace bolt::flow
