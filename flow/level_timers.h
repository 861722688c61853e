#pragma once
// Level countdowns: the clock that wins the level and the clock that loses it.
#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::ui {
class Text;
}

namespace bolt::flow {

class GameHandler;

/// "mm:ss" of a countdown: negative times read as 0, whole minutes and seconds rounded down.
std::string countdownText(float seconds);

/// Counts `timevalue` down on scaled time and completes the mission the first time it hits 0.
class Timer : public Component {
 public:
  float timevalue = 90.0f;
  CompRef<ui::Text> timertext;
  CompRef<GameHandler> gamehandler;
  /// Set once mission complete was called, so it is called only once.
  bool check = false;

  void update() override;

  static void reflect();
};

/// Counts `timevalue` down on scaled time; at 0 blows up `Bomb` and, 2 s later, shows the level
/// controller's mission-failed canvas. The bomb defuser stops it through `Time_Check`.
class BonmusLevelTimer : public Component {
 public:
  float timevalue = 133.0f;
  CompRef<ui::Text> timertext;
  CompRef<GameHandler> gamehandler;
  TemplateRef Particel;
  ObjectRef P_Position;
  /// Set once the countdown ran out, so the blast and the failure happen once.
  bool stop_p = false;
  ObjectRef Bomb;

  void start() override;
  void update() override;

  static void reflect();

 private:
  Sequence showFailure();
};

}  // namespace bolt::flow
