#include <fmt/format.h>

#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"
#include "platform/ads/scripted_ads.h"

namespace bolt::app {

namespace {

Json state(const ads::ScriptedAds& a) {
  return Json{{"ready", a.ready()},
              {"result", std::string(ads::adResultName(a.result()))},
              {"initialised", a.initialised()},
              {"gameId", a.gameId()},
              {"testMode", a.testMode()},
              {"shows", a.shows()},
              {"lastPlacement", a.lastPlacement()},
              {"pending", a.pending()}};
}

// Both arguments are optional (a missing one keeps its setting); the answer is the provider's
// state afterwards, so a test can also read what the game asked of it.
Reply adsCommand(Driver& d, const Json& command) {
  Args args(command);
  const auto ready = args.optBool("ready");
  const auto resultName = args.optString("result");
  if (!args.ok()) return args.error();
  std::optional<ads::AdResult> result;
  if (resultName) {
    result = ads::parseAdResult(*resultName);
    if (!result) return fail(fmt::format("\"result\" must be finished, skipped or failed, got \"{}\"", *resultName));
  }
  auto* scripted = dynamic_cast<ads::ScriptedAds*>(d.engine().service<ads::RewardedAds>());
  if (!scripted) return fail("the rewarded-video provider is not the scripted one (run with --ads scripted)");
  if (ready) scripted->setReady(*ready);
  if (result) scripted->setResult(*result);
  return valueReply(state(*scripted));
}

}  // namespace

void addAdsCommands(Driver& d) { d.addCommand("ads", adsCommand); }

}  // namespace bolt::app
