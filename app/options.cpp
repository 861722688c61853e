/*
 * Turns the command line into an Options value, or into an exit code once the help or an error has
 * been printed. Parsing has two stages: CLI11 fills local variables and fields of the result and
 * enforces which options exclude each other, then hand-written checks test ranges and addresses.
 * Values that need a check or a conversion wait in locals and are copied over after it. The data
 * folder lookup is separate, and the runner calls it when no folder was given.
 */
#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "platform/net/address_opener.h"

namespace bolt::app {

namespace {

#ifndef BOLT_CONTENT_DIR
#error "BOLT_CONTENT_DIR must name the source tree's content folder"
#endif

// Unset, empty and relative values all come back as an empty path, so callers have a single case
// to test.
std::filesystem::path absoluteFromEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return {};
  std::filesystem::path p(v);
  return p.is_absolute() ? p : std::filesystem::path{};  // relative values are to be ignored
}

}  // namespace

std::filesystem::path defaultDataDir() {
  // With XDG_DATA_HOME set to "data", which is relative, the lookup goes on to HOME as if the
  // variable were unset.
  if (auto xdg = absoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "boltcity";
  if (auto home = absoluteFromEnv("HOME"); !home.empty()) return home / ".local" / "share" / "boltcity";
  return {};
}

// Both outcomes travel in the variant: the caller must look for ParseExit before it takes the
// Options out.
std::variant<Options, ParseExit> parseCommandLine(int argc, const char* const* argv) {
  Options o;
  // `content` starts as the folder built into the executable, so the help can show it as the
  // default.
  std::string script, scene, dataDir, configDir, content = BOLT_CONTENT_DIR;
  uint64_t seed = 0;
  // `ads` starts from the default in Options, which is empty and means that the runner decides by
  // whether there is a window.
  std::string network, ads = o.ads;

  CLI::App cli{"Bolt City: a 3D action game in a low-poly city", "boltcity"};
  cli.add_flag("--headless", o.headless, "no window; frames run with a fixed delta");
  cli.add_flag("--verbose", o.verbose, "informational log lines on standard error too (a windowed run keeps them in boltcity.log in the data folder)");
  cli.add_flag("--debug-view", o.debugView, "draws colliders, triggers and the navmesh as lines (F3 toggles it in the window)");
  auto* drive = cli.add_flag("--drive", o.drive, "automation driver: JSON commands on stdin, one JSON answer per line on stdout");
  auto* scriptOpt = cli.add_option("--script", script, "runs driver commands from FILE; exits 1 at the first failed answer")
                        ->type_name("FILE");
  drive->excludes(scriptOpt);
  auto* sceneOpt = cli.add_option("--scene", scene, "starts in this scene instead of the first of the build list")->type_name("NAME");
  auto* seedOpt = cli.add_option("--seed", seed, "seeds the random service and the autopilot's hand, for reproducible runs")
                      ->check([](const std::string& v) -> std::string {
                        uint64_t n = 0;
                        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                        const bool whole = !v.empty() && ec == std::errc() && end == v.data() + v.size();
                        return whole ? "" : "must be a whole number from 0 to 2^64-1";
                      })
                      ->type_name("N");
  cli.add_option("--frame-dt", o.frameDt, "the fixed frame delta of headless runs in seconds (default 1/60)")->type_name("S");
  cli.add_option("--run-seconds", o.runSeconds, "how long a plain headless run plays before it exits")->capture_default_str()->type_name("S");
  cli.add_option("--data-dir", dataDir, "where progress is kept (default $XDG_DATA_HOME/boltcity/)")->type_name("DIR");
  cli.add_option("--config-dir", configDir, "where key bindings and settings are kept (default $XDG_CONFIG_HOME/boltcity/ with a window; headless runs use the built-in ones unless given)")->type_name("DIR");
  cli.add_option("--content", content, "the content folder")->capture_default_str()->type_name("DIR");
  auto* networkOpt = cli.add_option("--network", network, "forces the reachability: none, carrier or local (default: from the network interfaces)")
                         ->type_name("KIND");
  cli.add_option("--ads", ads, "the rewarded-video provider: desktop (an advert panel in the window) or scripted (set up by the driver's ads command); default: desktop with a window, scripted without")
      ->type_name("PROVIDER");
  cli.add_option("--feed-url", o.serviceUrls.feed, "the cross-promotion feed")->capture_default_str()->type_name("URL");
  cli.add_option("--offline-feed-url", o.serviceUrls.offlineFeed, "the static copy of the feed")->capture_default_str()->type_name("URL");
  cli.add_option("--time-url", o.serviceUrls.time, "the web time service (default: none, so the daily reward waits at \"Checking the time\")")->type_name("URL");
  std::string screenshot;
  auto* screenshotOpt = cli.add_option("--screenshot", screenshot, "runs the scene for --after seconds in the window, writes what it shows as a PNG, exits")
                            ->type_name("FILE");
  cli.add_option("--after", o.after, "seconds the scene runs before --screenshot")->capture_default_str()->type_name("S");
  // `excludes` returns the option it was called on, so the whole chain applies to --screenshot.
  screenshotOpt->excludes(drive)->excludes(scriptOpt);
  int level = 0, hero = 0;
  auto* levelOpt = cli.add_option("--level", level, "stores this level (1-40) as the one to play before the first scene loads")->type_name("N");
  auto* heroOpt = cli.add_option("--hero", hero, "stores this hero (0-2) as the one to play before the first scene loads")->type_name("N");
  auto* autoplayOpt = cli.add_flag("--autoplay", o.autoplay,
                                   "the autopilot plays the stored level with the stored hero (scene Main_Scene unless --scene); "
                                   "prints one result line, exits 0 when the level was completed, 1 otherwise");
  cli.add_option("--autoplay-limit", o.autoplayLimit, "game seconds after which the autopilot gives up")
      ->capture_default_str()
      ->type_name("S");
  cli.add_option("--autopilot-skill", o.autopilotSkill,
                 "how sharp the autopilot plays, from 0 (slow to react, poor aim) to 1 (no hesitation); the pilot's "
                 "reactions and aim follow --seed")
      ->capture_default_str()
      ->type_name("S");
  // Autoplay decides by itself when the run ends and with what code, so it cannot share a run with
  // the driver, a script or a screenshot.
  autoplayOpt->excludes(drive)->excludes(scriptOpt)->excludes(screenshotOpt);

  try {
    // CLI11 reports both a call for help and bad input by throwing; the handlers below turn these
    // into exit codes.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to come first, or asking for help
    // would end as a usage error with code 2.
    std::cout << cli.help();
    return ParseExit{0};
  } catch (const CLI::ParseError& e) {
    std::cerr << "boltcity: " << e.what() << "\n(run boltcity --help for the options)\n";
    return ParseExit{2};
  }

  // Prints the message and yields the exit value in one go, so each check below can return it
  // directly.
  auto usage = [](const std::string& message) {
    std::cerr << "boltcity: " << message << "\n";
    return ParseExit{2};
  };
  // Written as a negated range so that NaN, which fails every comparison, is refused too. The same
  // form is used for the other floating-point options below.
  if (!(o.frameDt > 0.0f && o.frameDt <= 1.0f)) return usage("--frame-dt must be above 0 and at most 1 second");
  if (!(o.runSeconds >= 0.0)) return usage("--run-seconds must not be negative");
  // An option tests true when it was given on the command line, whatever its value.
  if (*networkOpt) {
    o.network = net::parseReachability(network);
    if (!o.network) return usage("--network must be none, carrier or local, got '" + network + "'");
  }
  // Empty passes: it stands for the choice by window.
  if (!ads.empty() && ads != "scripted" && ads != "desktop") return usage("--ads must be desktop or scripted, got '" + ads + "'");
  o.ads = ads;
  // The addresses are checked whether they were given or are the defaults, and each is replaced by
  // the form checkAddress returns.
  for (auto [flag, url] : {std::pair{"--feed-url", &o.serviceUrls.feed}, std::pair{"--offline-feed-url", &o.serviceUrls.offlineFeed},
                           std::pair{"--time-url", &o.serviceUrls.time}}) {
    // `flag` is a plain character pointer, so the string_view is what makes this compare the text
    // and not the pointers.
    if (url->empty() && flag == std::string_view("--time-url")) continue;  // no time service
    auto checked = net::checkAddress(*url);
    if (!checked) return usage(std::string(flag) + " " + net::quotedAddress(*url) + ": " + checked.error());
    *url = *checked;
  }
  // Checked even when --screenshot is absent, so a bad value never passes silently.
  if (!(o.after >= 0.0 && o.after <= 3600.0)) return usage("--after must be from 0 to 3600 seconds");
  if (*screenshotOpt) {
    // --headless is not in the exclusions declared above, so the clash is caught here with a
    // message that gives the reason.
    if (o.headless) return usage("--screenshot needs the window; it cannot be combined with --headless");
    if (screenshot.empty()) return usage("--screenshot needs a file name");
    o.screenshot = screenshot;
  }
  if (*levelOpt) {
    // `level` starts at 0, which is out of range, but the check runs only for a given option:
    // --level 0 is refused, while leaving it out is fine.
    if (level < 1 || level > 40) return usage("--level must be from 1 to 40, got " + std::to_string(level));
    o.level = level;
  }
  if (*heroOpt) {
    // Here 0 is a valid hero, so only the test on the option tells "hero 0" from "no hero chosen".
    if (hero < 0 || hero > 2) return usage("--hero must be from 0 to 2, got " + std::to_string(hero));
    o.hero = hero;
  }
  if (!(o.autoplayLimit > 0.0 && o.autoplayLimit <= 86400.0)) return usage("--autoplay-limit must be above 0 and at most 86400 seconds");
  if (!(o.autopilotSkill >= 0.0 && o.autopilotSkill <= 1.0)) return usage("--autopilot-skill must be from 0 to 1");
  if (*scriptOpt) o.script = script;
  if (*sceneOpt) o.scene = scene;
  // Set only when given, so the runner can tell --seed 0 from no seed; autoplay, for one, falls
  // back to 1 without it.
  if (*seedOpt) o.seed = seed;
  // Left empty when not given; the runner then works out the per-user folders, which depend on
  // whether a window opened.
  o.dataDir = dataDir;
  o.configDir = configDir;
  o.contentDir = content;
  return o;
}

}  // namespace bolt::app
