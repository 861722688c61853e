#pragma once
// An engine for the reward tests: the shop and UI types, a store in memory, a forced network,
// the web client, and the local server answering /time at a fixed time the test moves.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "base/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/reachability.h"
#include "platform/net/web_client.h"
#include "platform/store/progress_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "shop/daily_reward.h"
#include "shop/register_hero_shop.h"
#include "shop/time_manager.h"
#include "tests/support/game_services.h"
#include "tests/support/temp_dir.h"
#include "tools/local_server/local_server.h"

namespace bolt::shop::test {


class RewardTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  RewardTest() {
    engine.log().echo = false;
    ui::registerUiTypes();
    registerHeroShopTypes();
    store::installMemoryProgressStore(engine);
    net::installNetworkStatus(engine, net::Reachability::Local);
    net::installWebClient(engine);
    auto started = tools::LocalServer::start({feedDir.path(), 0, "2026-12-23/10:00:00", false});
    if (!started) throw std::runtime_error(started.error());
    server = std::move(*started);
  }

  std::string timeUrl() const { return server->baseUrl() + "/time"; }
  void serverTime(const std::string& answer) {
    auto moved = server->setFixedTime(answer);
    ASSERT_TRUE(moved) << moved.error();
  }

  template <class T>
  T* add(Object* o, const std::function<void(T&)>& init = {}) {
    return static_cast<T*>(o->add(Registry::get().of<T>(), [&](Component& c) {
      if (init) init(static_cast<T&>(c));
    }));
  }

  /// The clock object, asking `url` (the local server's /time unless given; "" leaves it to the
  /// run's address).
  TimeManager* clock(std::optional<std::string> url = std::nullopt) {
    const std::string address = url.value_or(timeUrl());
    return add<TimeManager>(engine.create("TimeManager"), [&](TimeManager& t) { t._url = address; });
  }

  /// The claim button (a Button with a Text label), its bar and the reward message, wired to a
  /// DailyReward with a lock of `lockSeconds`.
  struct Daily {
    DailyReward* reward = nullptr;
    ui::Button* button = nullptr;
    ui::Text* label = nullptr;
    ui::Image* bar = nullptr;
    Object* message = nullptr;
  };
  Daily daily(int lockSeconds) {
    Daily d;
    Object* buttonObject = engine.create("Claim");
    d.button = add<ui::Button>(buttonObject);
    d.label = add<ui::Text>(engine.create("Label", buttonObject));
    d.bar = add<ui::Image>(engine.create("Bar"), [](ui::Image& i) { i.fillMethod = "horizontal"; });
    d.message = engine.create("RewardText");
    d.message->setActive(false);
    d.reward = add<DailyReward>(engine.create("DailyReward"), [&](DailyReward& r) {
      r.timeLabel = d.label;
      r.timerButton = d.button;
      r._progress = d.bar;
      r.hours = lockSeconds / 3600;
      r.minutes = lockSeconds / 60 % 60;
      r.seconds = lockSeconds % 60;
      r.RewardToEarn = 500;
      r.Reward_Text = ObjectRef(d.message->ref());
    });
    return d;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  /// Runs frames (a millisecond of real time apart, so the server's answers can arrive) until
  /// `done` holds; false after five seconds.
  bool until(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      engine.frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  /// Runs frames back to back until `done` holds; false after `maxFrames`.
  bool runFrames(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) engine.frame(kFrame);
    return done();
  }
  /// Runs frames until the log has gained a line containing `fragment`.
  bool untilLogged(std::string_view fragment) {
    const size_t from = engine.log().lines().size();
    return until([&] { return loggedSince(from, fragment); });
  }
  bool loggedSince(size_t from, std::string_view fragment) {
    const auto& lines = engine.log().lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(fragment) != std::string::npos) return true;
    return false;
  }
  size_t count(std::string_view line) {
    size_t n = 0;
    for (const std::string& l : engine.log().lines()) n += l == line;
    return n;
  }

  bolt::test::TempDir feedDir;
  std::unique_ptr<tools::LocalServer> server;
  Engine engine;
  bolt::test::GameServices services{engine};
};

}  // namespace bolt::shop::test
