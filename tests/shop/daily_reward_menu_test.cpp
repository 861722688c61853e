// The daily reward and the gift on the real main menu, through the executable's driver, with
// the local server as the time service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/json_session.h"
#include "tests/support/temp_dir.h"
#include "tools/local_server/local_server.h"

namespace bolt::test {
namespace {

using Json = nlohmann::json;

// Wraps the driver's JSON commands as typed questions about the menu. Each helper turns an answer
// of the wrong type into a value the tests don't expect, so a bad path shows up as a failed
// comparison.
class MenuSession : public JsonSession {
 public:
  explicit MenuSession(std::vector<std::string> args) : JsonSession(withMenu(std::move(args))) {}

  std::string text(const std::string& path) {
    const Json v = ask({{"cmd", "get"}, {"path", path}, {"component", "Text"}, {"field", "text"}});
    return v.is_string() ? v.get<std::string>() : "";
  }
  bool interactable(const std::string& path) {
    return ask({{"cmd", "get"}, {"path", path}, {"component", "Button"}, {"field", "interactable"}}) == Json(true);
  }
  bool shown(const std::string& path) { return ask({{"cmd", "find"}, {"path", path}}).value("active", false); }
  bool exists(const std::string& path) {
    return succeeds({{"cmd", "find"}, {"path", path}});
  }
  // `absent` is what the driver returns for a key that isn't stored, while -2 marks an answer that
  // is no number at all. Passing -1 therefore tells a missing key from a stored 0.
  int storedInt(const std::string& key, int absent = 0) {
    const Json v = ask({{"cmd", "prefs.get"}, {"key", key}, {"type", "int"}, {"default", absent}});
    return v.is_number() ? v.get<int>() : -2;
  }
  std::string storedText(const std::string& key) {
    const Json v = ask({{"cmd", "prefs.get"}, {"key", key}, {"type", "string"}});
    return v.is_string() ? v.get<std::string>() : "?";
  }
  // Counts matching lines over the whole log, so counts include what earlier steps of the same
  // session wrote.
  size_t logged(const std::string& fragment) { return ask({{"cmd", "logs"}, {"contains", fragment}}).size(); }
  void advance(double seconds) { ask({{"cmd", "advance"}, {"seconds", seconds}}); }
  /// Advances a few frames at a time until the log has `n` lines with `fragment` (the server
  /// answers in real time); false after about ten seconds.
  bool advanceUntilLogged(const std::string& fragment, size_t n = 1) {
    // The log is read before each advance, so a line already there returns at once. The 10 ms
    // sleep gives the server real time to answer; 1000 rounds of it make the ten seconds.
    for (int i = 0; i < 1000; ++i) {
      if (logged(fragment) >= n) return true;
      ask({{"cmd", "advance"}, {"frames", 2}});
      usleep(10'000);
    }
    return false;
  }

 private:
  static std::vector<std::string> withMenu(std::vector<std::string> args) {
    args.insert(args.end(), {"--scene", "MainMenu"});
    return args;
  }
};

constexpr const char* kLabel = "/Canvas/DailyReward/Label";
constexpr const char* kClaim = "/Canvas/DailyReward/Claim";

// Follows one claim through the service's answer, two scene loads and a new day. The coins are
// paid on the click itself; the stored time, the date and the lock only come once the time check
// has completed.
TEST(DailyRewardMenu, ClaimPaysLocksAndTheClockOutlivesTwoLoads) {
  TempDir feed;
  // The service's clock is fixed, so the stored time and date can be compared exactly.
  auto server = tools::LocalServer::start({feed.path(), 0, "2026-12-23/10:00:00", false});
  ASSERT_TRUE(server) << server.error();
  MenuSession menu({"--network", "local", "--time-url", (*server)->baseUrl() + "/time"});

  EXPECT_EQ(menu.text(kLabel), "CLAIM REWARD");
  EXPECT_TRUE(menu.interactable(kClaim));
  const int before = menu.storedInt("Score");
  menu.ask({{"cmd", "click"}, {"path", kClaim}});
  EXPECT_EQ(menu.storedInt("Score"), before + 500);
  EXPECT_TRUE(menu.shown("/Panels/ClaimEffect"));
  EXPECT_TRUE(menu.exists("/RewardSparkle")) << "the claim effect is spawned";
  EXPECT_EQ(menu.logged("YOU EARN 500 REWARDS"), 1u);

  ASSERT_TRUE(menu.advanceUntilLogged("==> Time check complete!"));
  EXPECT_EQ(menu.storedText("_timer"), "10:00:00");
  // The date is kept as one number, year, month and day in turn: 2026-12-23 becomes 20261223, so a
  // later day is a larger number.
  EXPECT_EQ(menu.storedInt("_date"), 20261223);
  EXPECT_EQ(menu.text(kLabel), "NOT READY");
  EXPECT_FALSE(menu.interactable(kClaim));
  menu.advance(3.1);
  EXPECT_FALSE(menu.shown("/Panels/ClaimEffect"));
  EXPECT_FALSE(menu.exists("/RewardSparkle"));

  // The service moves to the next date before the scenes change, so the check made when the menu
  // loads again finds a new day.
  ASSERT_TRUE((*server)->setFixedTime("2026-12-24/08:00:00"));
  for (const char* scene : {"InappScene", "MainMenu"}) {
    menu.ask({{"cmd", "load"}, {"scene", scene}});
    const Json tree = menu.ask({{"cmd", "tree"}, {"depth", 1}});
    size_t clocks = 0;
    // Counts the root objects named TimeManager. There must be one in each scene: none would mean
    // it was lost with the menu, two that the menu's load added another.
    for (const Json& root : tree["children"]) clocks += root.value("name", "") == "TimeManager";
    EXPECT_EQ(clocks, 1u) << scene;
  }
  // One line after three scenes shows that the first clock was kept and not started again.
  EXPECT_EQ(menu.logged("TimeManager script is Ready."), 1u);
  ASSERT_TRUE(menu.advanceUntilLogged("Day has passed"));
  EXPECT_EQ(menu.text(kLabel), "CLAIM REWARD");
  EXPECT_TRUE(menu.interactable(kClaim));
}

// Starts the menu without a --time-url, so no check can complete, and shows that the claim stays
// pending while the gift offer runs on.
TEST(DailyRewardMenu, WithNoTimeServiceAClaimWaitsAndTheGiftStillComes) {
  MenuSession menu({"--network", "local"});
  EXPECT_EQ(menu.ask({{"cmd", "get"}, {"path", "/TimeManager"}, {"component", "TimeManager"}, {"field", "_url"}}), Json(""));
  // "Standby" is what a claim stores until the service's time replaces it. It has to be written
  // before the load, because the menu looks at the stored claim when it starts.
  menu.ask({{"cmd", "prefs.set"}, {"key", "_timer"}, {"string", "Standby"}});
  menu.ask({{"cmd", "load"}, {"scene", "MainMenu"}});
  menu.advance(1);
  EXPECT_EQ(menu.text(kLabel), "Checking the time");
  EXPECT_FALSE(menu.interactable(kClaim));
  EXPECT_EQ(menu.storedText("_timer"), "Standby");
  EXPECT_EQ(menu.storedInt("_date", -1), -1);
  EXPECT_GE(menu.logged("Error"), 1u);

  // The gift: the reload restarted its cycle.
  const int before = menu.storedInt("Score");
  // With the second advanced above, this reaches 89 s after the load, just short of the offer at
  // 90; the next step goes to 90.5.
  menu.advance(88);
  EXPECT_FALSE(menu.shown("/Panels/GiftPanel"));
  menu.advance(1.5);
  ASSERT_TRUE(menu.shown("/Panels/GiftPanel"));
  menu.ask({{"cmd", "click"}, {"path", "/Panels/GiftPanel/Box/Accept"}});
  EXPECT_EQ(menu.storedInt("Score"), before + 50);
  EXPECT_FALSE(menu.shown("/Panels/GiftPanel"));

  menu.ask({{"cmd", "network"}, {"reachability", "none"}});
  // Offers come 96 s apart, so this lands at about 186.5 s, half a second into what would be the
  // next offer.
  menu.advance(96);
  EXPECT_FALSE(menu.shown("/Panels/GiftPanel")) << "no network, no offer";
}

}  // namespace
}  // namespace bolt::test
