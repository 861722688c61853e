#include "app/autopilot.h"

#include "app/autopilot_heal.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <vector>

#include "base/entries.h"
#include "base/level_counters.h"
#include "base/progress_keys.h"
#include "flow/game_handler.h"
#include "flow/mission_comp.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "world/coins.h"

namespace bolt::app {

namespace {

// A player needs a moment to see a button before pressing it; this is that moment (real time).
constexpr double kPressEvery = 0.3;
// A run whose game clock stands still (a revive offer nobody answers) still ends: real time
// may pass the game-time limit by this much.
constexpr double kFrozenClockGrace = 120.0;
// A result screen that never finishes its reveal (held by a pause) still counts as seen.
constexpr double kLongestReveal = 15.0;

const char* outcomeWord(Autopilot::Outcome o) {
  switch (o) {
    case Autopilot::Outcome::Completed: return "completed";
    case Autopilot::Outcome::Failed: return "failed";
    case Autopilot::Outcome::TimedOut: return "timeout";
    case Autopilot::Outcome::Playing: break;
  }
  return "playing";
}

flow::GameHandler* levelController(Engine& engine) {
  Object* o = engine.find("GameHandler");
  return o ? o->get<flow::GameHandler>() : nullptr;
}

bool shown(const Object* o) { return o && o->activeInHierarchy(); }

}  // namespace

Autopilot& Autopilot::install(Engine& engine, AutopilotSettings settings) {
  auto pilot = std::make_shared<Autopilot>(engine, settings);
  Autopilot& ref = engine.setService<Autopilot>(pilot);
  engine.addSystem(&ref);
  return ref;
}

Autopilot::Autopilot(Engine& engine, AutopilotSettings settings) : engine_(engine), settings_(settings), hero_(engine, PilotHand(PilotSkill::at(settings.skill), settings.seed)) {
  if (!settings_.out) settings_.out = &std::cout;
  startScore_ = base::keys::Score.get();
}

bool Autopilot::pressIfShown(std::string_view buttonName) {
  // The first shown one: a hidden panel may hold a button of the same name.
  std::vector<Object*> named;
  engine_.activeScene().findAllByName(buttonName, named);
  engine_.persistentScene().findAllByName(buttonName, named);
  auto* ui = engine_.service<ui::UiSystem>();
  for (Object* o : named) {
    auto* button = shown(o) ? o->get<ui::Button>() : nullptr;
    if (!button || !button->interactable || !ui) continue;
    if (auto r = ui->click(*button); !r) {
      engine_.log().print("autoplay: {} could not be pressed: {}", buttonName, r.error());
      return false;
    }
    engine_.log().info("autoplay: pressed {}", buttonName);
    return true;
  }
  return false;
}

Autopilot::Outcome Autopilot::checkOutcome() const {
  const Object* completed = nullptr;
  const Object* failed = nullptr;
  if (flow::GameHandler* gh = levelController(engine_)) {
    completed = gh->MC_Canvas.get();
    failed = gh->MF_Canvas.get();
  }
  if (!completed) completed = engine_.find("MC_Canvas");
  if (!failed) failed = engine_.find("MF_Canvas");
  if (shown(completed)) return Outcome::Completed;
  if (shown(failed)) return Outcome::Failed;
  return Outcome::Playing;
}

void Autopilot::settle(Outcome outcome, const Time& clock) {
  if (settling_ == Outcome::Playing) {
    settling_ = outcome;
    settleFrom_ = clock.time;
    settleFromUnscaled_ = clock.unscaledTime;
    playedAtResult_ = clock.time - startTime_;
    hero_.release();
  }
  // A picked coin pays once its picture has been shown; on a frozen clock it never pays, so
  // real time ends the wait as well.
  const double paid = world::kCoinShownFor + 0.1;
  if (clock.time - settleFrom_ >= paid || clock.unscaledTime - settleFromUnscaled_ >= paid + 1) finish(outcome);
}

void Autopilot::finish(Outcome outcome) {
  outcome_ = outcome;
  hero_.release();
  const int level = base::storedLevel();
  const double played = settling_ != Outcome::Playing ? playedAtResult_ : engine_.time().time - startTime_;
  resultLine_ = fmt::format("autoplay: level {} hero {} {} kills {} coins {} stars {} time {:.1f} s health {}/{} revives {}", level,
                            base::storedHero(), outcomeWord(outcome), base::LevelCounters::NOK,
                            base::keys::Score.get() - startScore_, base::keys::Stars(level).get(), played,
                            std::max(heroHealth_, 0), heroMaxHealth_, revives_);
  *settings_.out << resultLine_ << std::endl;
  finishedAt_ = engine_.time().unscaledTime;
}

bool Autopilot::resultRevealed() const {
  if (outcome_ != Outcome::Completed) return true;
  flow::GameHandler* gh = levelController(engine_);
  const Object* canvas = gh ? gh->MC_Canvas.get() : nullptr;
  const auto* reveal = canvas ? canvas->get<flow::missionComp>() : nullptr;
  // The coin read-out is the reveal's last step.
  return !reveal || shown(reveal->coin.get());
}

void Autopilot::watchResult(const Time& clock) {
  if (revealedAt_ < 0 && (resultRevealed() || clock.unscaledTime - finishedAt_ >= kLongestReveal)) revealedAt_ = clock.unscaledTime;
  resultSeen_ = revealedAt_ >= 0 && settings_.closeWindowAfter >= 0 && clock.unscaledTime - revealedAt_ >= settings_.closeWindowAfter;
}

void Autopilot::readHeroHealth() {
  Object* hero = engine_.findWithTag("Player");
  if (!hero) return;
  if (const HealthReading h = heroHealth(*hero); h.maximum > 0) {
    heroHealth_ = h.health;
    heroMaxHealth_ = h.maximum;
  }
}

void Autopilot::abandon() {
  if (finished()) return;
  engine_.log().print("autoplay: the run was ended before the level's result");
  finish(Outcome::Failed);
}

void Autopilot::pollInput(Engine& engine) {
  const Time& clock = engine.time();
  if (startTime_ < 0) {
    startTime_ = clock.time;
    startUnscaled_ = clock.unscaledTime;
  }
  if (finished()) {
    // The window stays a moment on the whole result, then closes as the player would close it.
    watchResult(clock);
    if (!closeRequested_ && resultSeen_)
      if (auto* window = engine.service<render::Window>()) {
        window->requestClose();
        closeRequested_ = true;
      }
    return;
  }
  if (settling_ != Outcome::Playing) return settle(settling_, clock);
  readHeroHealth();
  if (Outcome o = checkOutcome(); o == Outcome::Completed) return settle(o, clock);
  else if (o != Outcome::Playing) return finish(o);
  if (clock.time - startTime_ >= settings_.gameTimeLimit ||
      clock.unscaledTime - startUnscaled_ >= settings_.gameTimeLimit + kFrozenClockGrace) {
    engine.log().print("autoplay: gave up after {:.1f} s of game time", clock.time - startTime_);
    return finish(Outcome::TimedOut);
  }

  if (clock.unscaledTime >= nextPress_) {
    // At most one button per look, in the order a player meets them. A level paused by a lost
    // focus goes on once the window has it again, as the player back at it would resume.
    for (std::string_view name : {"WatchVideo", "SkipCut", "Continue", "Resume"})
      if ((name != "Resume" || engine.windowFocused()) && pressIfShown(name)) {
        if (name == "WatchVideo") ++revives_;
        nextPress_ = clock.unscaledTime + kPressEvery;
        break;
      }
  }
  hero_.tick(clock.time);
}

}  // namespace bolt::app
