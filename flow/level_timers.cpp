/*
 * Runs two countdowns that share one pattern: each frame either takes the frame time off
 * `timevalue` or, once nothing is left, clamps it to 0 and fires a one-time outcome guarded by a
 * flag. `Timer` reports success to the level controller, while `BonmusLevelTimer` sets off a blast
 * and then a delayed failure sequence. Both end the frame by writing the remaining time through
 * `show`. Stopping the second one goes through a static flag outside the component, which is
 * cleared on start and again when consumed.
 */
#include "flow/level_timers.h"

#include <fmt/format.h>

#include <cmath>

#include "base/level_counters.h"
#include "flow/game_handler.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/ui/text.h"

namespace bolt::flow {

namespace {
// A scene may hold any float; beyond this the display would only overflow the int maths.
constexpr float kLongestShown = 1.0e8f;

void show(const CompRef<ui::Text>& text, float seconds) {
  if (ui::Text* t = text.get()) t->text = countdownText(seconds);
}
}  // namespace

// The width of two is a minimum, not a limit: 125.9 gives "02:05", and 6000 gives "100:00".
std::string countdownText(float seconds) {
  // `!(x > 0)` also catches NaN, which would otherwise reach the integer conversion.
  const double t = !(seconds > 0.0f) ? 0.0 : std::min(seconds, kLongestShown);
  const auto minutes = static_cast<long long>(std::floor(t / 60.0));
  const auto secs = static_cast<long long>(std::floor(std::fmod(t, 60.0)));
  return fmt::format("{:02}:{:02}", minutes, secs);
}

void Timer::update() {
  if (timevalue > 0) {
    // This may step below zero; the outcome then waits for the next frame. With 0.01 left and a
    // 0.016 s frame, the value becomes -0.006 and shows as "00:00", and the following update
    // clamps it and completes the mission.
    timevalue -= engine().time().deltaTime();
  } else {
    timevalue = 0;
    if (!check) {
      check = true;
      if (GameHandler* g = gamehandler.get())
        g->MissionComplete();
      else
        engine().log().print("Timer on '{}': no level controller to complete the mission", object().name());
    }
  }
  show(timertext, timevalue);
}

void Timer::reflect() {
  Registry::get()
      .type<Timer>("Timer")
      .field("timevalue", &Timer::timevalue)
      .field("timertext", &Timer::timertext)
      .field("gamehandler", &Timer::gamehandler)
      .field("check", &Timer::check);
}

// The flag is static, so one left set earlier would switch this countdown off in its first update.
void BonmusLevelTimer::start() { base::BonmusLevelTimerShared::Time_Check = false; }

void BonmusLevelTimer::update() {
  if (base::BonmusLevelTimerShared::Time_Check) {
    // Defused: this is the last frame the countdown runs, so the display keeps this value.
    setEnabled(false);
    base::BonmusLevelTimerShared::Time_Check = false;
  }
  if (timevalue > 0) {
    timevalue -= engine().time().deltaTime();
  } else {
    timevalue = 0;
    if (!stop_p) {
      stop_p = true;
      const Object* at = P_Position.get();
      if (at && !Particel.empty()) {
        if (Object* blast = data::spawn(engine(), Particel, at->position(), Quat(1, 0, 0, 0)))
          engine().destroyAfter(blast, 1.0f);
      }
      if (Object* bomb = Bomb.get()) bomb->setActive(false);
      // The sequence waits on its own while `update` goes on; `stop_p` is already set, so later
      // frames cannot start a second one.
      startSequence(showFailure());
    }
  }
  show(timertext, timevalue);
}

Sequence BonmusLevelTimer::showFailure() {
  co_await wait(2.0f);
  // Looked up after the wait, so no raw pointer is held across the two seconds.
  GameHandler* g = gamehandler.get();
  if (Object* canvas = g ? g->MF_Canvas.get() : nullptr)
    canvas->setActive(true);
  else
    engine().log().print("BonmusLevelTimer on '{}': no mission-failed canvas to show", object().name());
}

void BonmusLevelTimer::reflect() {
  Registry::get()
      .type<BonmusLevelTimer>("BonmusLevelTimer")
      .field("timevalue", &BonmusLevelTimer::timevalue)
      .field("timertext", &BonmusLevelTimer::timertext)
      .field("gamehandler", &BonmusLevelTimer::gamehandler)
      .field("Particel", &BonmusLevelTimer::Particel)
      .field("P_Position", &BonmusLevelTimer::P_Position)
      .field("stop_p", &BonmusLevelTimer::stop_p)
      .field("Bomb", &BonmusLevelTimer::Bomb)
      .staticField("Time_Check", &base::BonmusLevelTimerShared::Time_Check, Lifetime::Run);
}

}  // namespace bolt::flow
