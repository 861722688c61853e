/*
 * Wires a game engine to an HTTP server and steps both through a visit to the menu. The
 * constructor registers the routes, starts the server and then gives the engine its addresses. A
 * test sets the feed text, builds the objects with menu(), passes them to loader(), and runs
 * frames until the replies have been taken in. The request handlers share the feed text with the
 * test, so a mutex guards it. The catalogues are static and outlive a test, so they are cleared on
 * both construction and destruction.
 */
#pragma once
// An engine with the game's services whose feed addresses point at a test server: the feed it
// answers is whatever the test sets, its pictures are the sample feed's, and it counts requests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "crosspromo/call_for_data.h"
#include "crosspromo/json_convert.h"
#include "crosspromo/json_offline.h"
#include "crosspromo/json_scroll_handler.h"
#include "crosspromo/panel_loaders.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/address_opener.h"
#include "platform/net/reachability.h"
#include "platform/net/service_urls.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "tests/net/test_server.h"
#include "tests/support/game_services.h"

namespace bolt::crosspromo::test {

// Falls back to the current directory when BOLT_SOURCE_DIR is unset, so the tests must then run
// from the source root.
inline std::filesystem::path samplePictures() {
  const char* source = std::getenv("BOLT_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content" / "feed" / "pictures";
}

// Binary mode keeps picture bytes unchanged; a file that cannot be opened gives an empty string.
inline std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// One promoted game of a test feed, its pictures the sample's `stem`_icon.png and so on.
inline std::string game(const std::string& package, const std::string& stem, const std::string& name) {
  // The name goes in as raw JSON, so the caller supplies any quotes: R"("Bolt Racer")" makes a
  // text, 2048 a number. The {{base}} marks stay until withBase() fills them in as the feed is
  // served.
  return R"({"packagename": ")" + package + R"(", "GameName": )" + name + R"(, "icon": "{{base}}/pictures/)" + stem +
         R"(_icon.png", "image": "{{base}}/pictures/)" + stem + R"(_banner.jpg", "fullimage": "{{base}}/pictures/)" +
         stem + R"(_full.jpg", "linkofgame": "https://store.example.com/apps/)" + package + R"("})";
}
inline constexpr const char* kOwnPackage = "com.boltworks.boltcity";
// The switches are raw JSON too, which lets a test pass 0, "1" in quotes, or a value the loader
// must reject.
inline std::string ownEntry(const std::string& banner, const std::string& inter, const std::string& slider) {
  return std::string(R"({"packagename": ")") + kOwnPackage + R"(", "BannerAd": )" + banner + R"(, "Interstitial": )" +
         inter + R"(, "Slider": )" + slider + "}";
}
/// Three games with the app's own entry second, as the sample feed has it.
inline std::string threeGames() {
  return R"({"title": "More games", "games": [)" + game("com.boltworks.racer", "racer", R"("Bolt Racer")") + "," +
         ownEntry("0", R"("1")", "0") + "," + game("com.boltworks.skyhopper", "hopper", R"("Sky Hopper")") + "," +
         game("com.boltworks.tinytanks", "tanks", "2048") + "]}";
}

class CrossPromoTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  CrossPromoTest() {
    engine.log().echo = false;
    resetCatalogues();
    server.http().Get("/games/getjson", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the status is looked at, so a request answered with an error counts as
      // well.
      ++feedRequests;
      std::lock_guard lock(mutex_);
      if (feedStatus_ != 200) {
        res.status = feedStatus_;
        return;
      }
      res.set_content(withBase(feed_), "application/json");
    });
    server.http().Get("/games/offline.json", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(withBase(offline_), "application/json");
    });
    // The pattern admits lower-case letters and underscores only, so a name cannot contain a
    // slash. Match 1 is the whole file name and match 2 its extension, which picks the content
    // type.
    server.http().Get(R"(/pictures/([a-z_]+\.(png|jpg)))", [](const httplib::Request& req, httplib::Response& res) {
      const std::filesystem::path file = samplePictures() / req.matches[1].str();
      if (!std::filesystem::exists(file)) {
        res.status = 404;
        return;
      }
      res.set_content(fileText(file), req.matches[2] == "png" ? "image/png" : "image/jpeg");
    });
    server.start();
    net::installNetworkStatus(engine, net::Reachability::Local);
    net::installServiceUrls(engine, {.feed = server.url("/games/getjson"), .offlineFeed = server.url("/games/offline.json")});
  }
  ~CrossPromoTest() override {
    // The handlers use mutex_ and the feed texts, which are declared after the server and so
    // destroyed before it; stopping here comes ahead of both.
    server.stop();
    resetCatalogues();
  }

  // Empties the catalogues only: flags such as CallForData::Fetched keep their values.
  static void resetCatalogues() {
    CallForData::parseJSON = {};
    CrossPromoDataCall::catalogue = {};
    CallForSliderImages::catalogue = {};
  }

  void serveFeed(std::string text, int status = 200) {
    std::lock_guard lock(mutex_);
    feed_ = std::move(text);
    feedStatus_ = status;
  }
  void serveOffline(std::string text) {
    std::lock_guard lock(mutex_);
    offline_ = std::move(text);
  }
  std::string withBase(std::string text) const {
    const std::string base = server.url("");
    // Each mark is 8 characters long. The search restarts at the front after each replacement and
    // ends because the server's address holds no mark itself.
    for (size_t at; (at = text.find("{{base}}")) != std::string::npos;) text.replace(at, 8, base);
    return text;
  }

  // init runs in the callback handed to Object::add, not after add returns; menu() uses this to
  // disable the list as it is being added. An empty init is skipped, since calling an empty
  // std::function throws.
  template <class T>
  T* add(Object* o, const std::function<void(T&)>& init = {}) {
    return static_cast<T*>(o->add(Registry::get().of<T>(), [&](Component& c) {
      if (init) init(static_cast<T&>(c));
    }));
  }

  /// The menu's pieces: the button, the banner list's panel with its content and entry
  /// template, and the list component (disabled until a loader enables it).
  struct Menu {
    Object* button = nullptr;
    Object* panel = nullptr;
    Object* content = nullptr;
    Object* entry = nullptr;
    Object* listHolder = nullptr;
    JsonScrollHandler* list = nullptr;
  };
  Menu menu() {
    Menu m;
    m.button = engine.create("CPButton");
    m.button->setTag("CPButton");
    add<ui::Image>(m.button);
    add<ui::Button>(m.button);
    m.panel = engine.create("CPPanel");
    m.panel->setActive(false);
    m.content = engine.create("Content", m.panel);
    m.entry = engine.create("Entry");
    add<ui::Image>(m.entry);
    add<ui::Button>(m.entry);
    m.entry->setActive(false);
    m.listHolder = engine.create("JSONHandler");
    m.list = add<JsonScrollHandler>(m.listHolder, [&](JsonScrollHandler& l) {
      l.ScrollViewContent = m.content->ref();
      l.Button_instantiate = m.entry->ref();
      l.CP_Panel = m.panel->ref();
      l.setEnabled(false);  // as the scene has it: the first enabling builds the list
    });
    return m;
  }
  // Each call adds a new loader on a new object, which is how a test plays another visit to the
  // menu.
  CallForData* loader(const Menu& m) {
    return add<CallForData>(engine.create("CallForData"), [&](CallForData& c) {
      c.CPShort = m.button->ref();
      c.JSONHandler = m.listHolder->ref();
      c.CrossPromotionScroller = m.panel->ref();
      c.CurrentAppPackageName = kOwnPackage;
    });
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  /// Frames a millisecond of real time apart until `done`; false after five seconds.
  bool until(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the first frame, so one that already holds steps nothing. The
    // limit is in real time because replies arrive over a socket, however many frames have run.
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      engine.frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Searches the whole log, so a line from earlier in the same test matches too.
  bool logged(std::string_view fragment) {
    for (const std::string& l : engine.log().lines())
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }
  const std::vector<std::string>& opened() { return net::addressOpener(engine).opened(); }

  Engine engine;
  bolt::test::GameServices services{engine};
  bolt::test::TestServer server;
  std::atomic<int> feedRequests{0};

 private:
  std::mutex mutex_;
  std::string feed_ = threeGames();
  int feedStatus_ = 200;
  std::string offline_;
};

}  // namespace bolt::crosspromo::test
