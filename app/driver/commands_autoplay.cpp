#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "app/autopilot.h"
#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"

namespace bolt::app {

namespace {

std::string_view outcomeName(Autopilot::Outcome o) {
  switch (o) {
    case Autopilot::Outcome::Completed:
      return "completed";
    case Autopilot::Outcome::Failed:
      return "failed";
    case Autopilot::Outcome::TimedOut:
      return "timeout";
    case Autopilot::Outcome::Playing:
      break;
  }
  return "playing";
}

/// Lets the autopilot play the running level to its end, as `--autoplay` does, so a scenario can
/// walk the menus itself and hand the level over. Frames run until the level is completed or
/// failed or `limit` game seconds (default 900) have passed.
Reply autoplay(Driver& d, const Json& command) {
  Args args(command);
  const auto limit = args.optNumber("limit");
  if (!args.ok()) return args.error();
  if (limit && !(*limit > 0 && *limit <= 3600)) return fail(fmt::format("\"limit\" must be above 0 and at most 3600, got {}", *limit));
  Engine& engine = d.engine();
  if (!engine.find("GameHandler")) return fail("the autopilot plays a level: no \"GameHandler\" in the current scene");

  std::ostringstream discard;  // the result line goes into the answer, not on stdout
  AutopilotSettings settings;
  settings.gameTimeLimit = limit.value_or(settings.gameTimeLimit);
  settings.out = &discard;
  settings.closeWindowAfter = -1;
  Autopilot pilot(engine, settings);
  engine.addSystem(&pilot);
  // The pilot ends a frozen run by its own real-time grace; this bound only guards the driver.
  const long maxFrames = static_cast<long>(std::ceil((settings.gameTimeLimit + 600.0) / d.frameDt()));
  long frames = 0;
  while (!pilot.finished() && frames < maxFrames) {
    d.runFrames(1);
    ++frames;
  }
  engine.removeSystem(&pilot);
  if (!pilot.finished()) pilot.abandon();
  return valueReply(Json{{"outcome", outcomeName(pilot.outcome())}, {"line", pilot.resultLine()}, {"frames", frames}});
}

}  // namespace

void addAutoplayCommands(Driver& d) { d.addCommand("autoplay", autoplay); }

}  // namespace bolt::app
