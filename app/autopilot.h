#pragma once
// The autopilot of --autoplay: plays the stored level through the UI and the input layer.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/autopilot_hero.h"
#include "platform/core/engine.h"

namespace bolt::app {

struct AutopilotSettings {
  /// Game seconds after which the run ends as failed.
  double gameTimeLimit = 900.0;
  /// Where the one result line goes.
  std::ostream* out = nullptr;
  /// Windowed runs: the window closes this many real seconds after the result screen has
  /// finished revealing itself, so the player sees it whole; negative keeps it open.
  double closeWindowAfter = 4.0;
  /// How sharp the pilot plays, 0 to 1 (`PilotSkill::at`); 1 is a player without hesitation.
  double skill = 0.5;
  /// Seeds the pilot's reaction times and aim errors: the same seed plays the same run.
  uint64_t seed = 1;
};

/// Plays "Main_Scene" as a player would: presses the buttons it would press (skip, continue,
/// watch a video to revive) by their object names through the UI system, and walks and fights
/// with the hero through the virtual axes and Fire1 (`HeroPilot`). The run ends when the
/// level controller shows its completed or failed canvas, or at the game-time limit; then it
/// writes one line (`autoplay: level 2 hero 0 completed kills 5 coins 500 stars 3 time 71.2 s
/// health 80/100 revives 0`).
/// A system, so the same pilot runs in the headless loop and in the real-time window loop.
class Autopilot : public System {
 public:
  /// Makes the pilot the engine's Autopilot service and a frame system. Install after the
  /// input layer and the progress store, before the first scene loads: the coins of the run
  /// are counted from the balance at this moment.
  static Autopilot& install(Engine& engine, AutopilotSettings settings);

  Autopilot(Engine& engine, AutopilotSettings settings);

  enum class Outcome { Playing, Completed, Failed, TimedOut };
  Outcome outcome() const { return outcome_; }
  bool finished() const { return outcome_ != Outcome::Playing; }
  /// 0 for a completed level, 1 otherwise (also while still playing).
  int exitCode() const { return outcome_ == Outcome::Completed ? 0 : 1; }
  const std::string& resultLine() const { return resultLine_; }
  /// The result screen has stood fully revealed for `closeWindowAfter` real seconds: a
  /// windowed run closes its window then.
  bool resultSeen() const { return resultSeen_; }

  /// Ends a run that is still playing as failed (the window was closed before the result).
  void abandon();

  void pollInput(Engine& engine) override;

 private:
  bool pressIfShown(std::string_view buttonName);
  Outcome checkOutcome() const;
  /// The completed screen is up: the line waits until the coins picked just before it have paid.
  void settle(Outcome outcome, const Time& clock);
  void finish(Outcome outcome);
  /// The result screen shows everything it reveals step by step.
  bool resultRevealed() const;
  void watchResult(const Time& clock);
  void readHeroHealth();

  Engine& engine_;
  AutopilotSettings settings_;
  HeroPilot hero_;
  Outcome outcome_ = Outcome::Playing;
  std::string resultLine_;
  int startScore_ = 0;
  double startTime_ = -1, startUnscaled_ = -1;
  double nextPress_ = 0;       // unscaled: buttons are pressed at a human pace
  Outcome settling_ = Outcome::Playing;  // the result seen, its line not yet written
  double settleFrom_ = -1, settleFromUnscaled_ = -1, playedAtResult_ = 0;
  double finishedAt_ = -1;     // unscaled time of the result
  double revealedAt_ = -1;     // unscaled time the result screen was whole
  bool resultSeen_ = false;
  bool closeRequested_ = false;
  // the hero's health as last shown (a fallen or hidden hero keeps the last reading)
  int heroHealth_ = 0, heroMaxHealth_ = 0;
  int revives_ = 0;  // rewarded videos watched to get back up
};

}  // namespace bolt::app
