/*
 * Gives driver commands control of game time: loading a scene, stepping frames, and reading or
 * scaling the clocks. Frames run synchronously inside a handler through Driver::runFrames, so the
 * clocks and scene name in a reply show the state after them. Limits are checked before any frame
 * runs or the scale changes.
 */
#include <cmath>

#include <fmt/format.h>

#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"

namespace bolt::app {

namespace {

// One command may run at most this many frames (a quarter of a day at 60 frames a second),
// so that a typo cannot hang a test run for ever.
constexpr long kMaxFramesPerCommand = 1'296'000;
// Inclusive bound: a scale of 100 is accepted, 100.5 is refused.
constexpr double kMaxTimeScale = 100.0;

Json clocks(Engine& e) {
  const Time& t = e.time();
  return Json{{"time", t.time}, {"unscaledTime", t.unscaledTime}};
}

Reply load(Driver& d, const Json& command) {
  Args args(command);
  const std::string scene = args.string("scene");
  if (!args.ok()) return args.error();
  // The same path the game takes, at once: a scene that fails to load leaves the current one.
  if (auto r = d.engine().scenes().loadNow(scene); !r) return fail(r.error());
  // The name below is read after this frame, so a scene switch made during it would show in the
  // reply.
  d.runFrames(1);
  return valueReply(d.engine().scenes().currentName());
}

Reply scene(Driver& d, const Json&) { return valueReply(d.engine().scenes().currentName()); }

Reply advance(Driver& d, const Json& command) {
  Args args(command);
  const auto frames = args.optInteger("frames");
  const auto seconds = args.optNumber("seconds");
  if (!args.ok()) return args.error();
  // Equal presence means both or neither was given. A count of 0 is valid: it runs nothing and
  // reports the clocks.
  if (frames.has_value() == seconds.has_value()) return fail("give either \"frames\" or \"seconds\"");
  long count = 0;
  if (frames) {
    if (*frames < 0) return fail(fmt::format("\"frames\" must not be negative, got {}", *frames));
    count = static_cast<long>(*frames);
  } else {
    // Written as a negated comparison so that NaN is refused too.
    if (!(*seconds >= 0)) return fail(fmt::format("\"seconds\" must not be negative, got {}", *seconds));
    const double exact = wholeFramesCovering(*seconds, d.frameDt());
    // A huge double must not be cast to long, which is undefined out of range. Anything over the
    // limit becomes 1296001, just enough to trip the check below.
    count = exact > static_cast<double>(kMaxFramesPerCommand) ? kMaxFramesPerCommand + 1 : static_cast<long>(exact);
  }
  if (count > kMaxFramesPerCommand)
    return fail(fmt::format("at most {} frames per command; split the advance", kMaxFramesPerCommand));
  d.runFrames(count);
  Json out = clocks(d.engine());
  out["value"] = count;
  return out;
}

Reply time(Driver& d, const Json& command) {
  Args args(command);
  const auto scale = args.optNumber("timeScale");
  if (!args.ok()) return args.error();
  Time& t = d.engine().time();
  if (scale) {
    // The negated range test also refuses NaN; 0 is allowed. Without "timeScale" the command just
    // reports.
    if (!(*scale >= 0 && *scale <= kMaxTimeScale))
      return fail(fmt::format("\"timeScale\" must be from 0 to {}, got {}", kMaxTimeScale, *scale));
    t.timeScale = static_cast<float>(*scale);
  }
  return valueReply(Json{{"timeScale", data::floatJson(t.timeScale)},
                         {"time", t.time},
                         {"unscaledTime", t.unscaledTime},
                         {"frame", t.frameCount},
                         {"fixedDelta", data::floatJson(t.fixedDeltaTime)}});
}

}  // namespace

void addTimeCommands(Driver& d) {
  d.addCommand("load", load);
  d.addCommand("scene", scene);
  d.addCommand("advance", advance);
  d.addCommand("time", time);
}

}  // namespace bolt::app
