#pragma once
// A driver session on the real "InappScene", with the reads and presses the shop tests make.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "tests/app/json_session.h"

namespace bolt::test {

class ShopSession : public JsonSession {
 public:

  /// Starts the executable on a fresh data folder (the first-start seeds written) and opens the shop.
  ShopSession() { open(); }

  void open() { load("InappScene"); }
  void load(const std::string& scene) { ask({{"cmd", "load"}, {"scene", scene}}); }
  std::string scene() { return ask({{"cmd", "scene"}}).get<std::string>(); }


  /// A field of the shop controller; UI texts read as their strings.
  Json shop(const std::string& field) { return ask({{"cmd", "get"}, {"path", "/Shop"}, {"component", "inapppurchase"}, {"field", field}}); }
  /// Whether the object that a shop field (or element `index` of a list field) points at is shown.
  bool shopShows(const std::string& field, int index = -1) {
    const Json ref = index < 0 ? shop(field) : shop(field).at(static_cast<size_t>(index));
    EXPECT_TRUE(ref.is_object()) << field << " is not wired: " << ref.dump();
    return ref.is_object() && ref.value("active", false);
  }
  /// Whether a colour lock overlay is up; read on the overlay itself, since the panels of the
  /// heroes not shown hide everything in them.
  bool locked(const std::string& list, int colour) {
    const Json ref = shop(list).at(static_cast<size_t>(colour));
    EXPECT_TRUE(ref.is_object()) << list << " is not wired: " << ref.dump();
    return ref.is_object() && ref.value("activeSelf", false);
  }
  bool exists(const std::string& path) { return succeeds({{"cmd", "find"}, {"path", path}}); }
  bool shown(const std::string& path) { return ask({{"cmd", "find"}, {"path", path}}).value("active", false); }
  /// The material a mesh wears now.
  std::string material(const std::string& path) {
    const Json list = ask({{"cmd", "get"}, {"path", path}, {"component", "MeshRenderer"}, {"field", "materials"}});
    return list.is_array() && !list.empty() ? list[0].get<std::string>() : "";
  }

  /// Presses a button of the shop's canvas ("Right", "HeroPanel/Buy", "ColourColumn/Colors_t2/Blue/Lock").
  void press(const std::string& canvasPath) { ask({{"cmd", "click"}, {"path", "/ShopCanvas/" + canvasPath}}); }
  void pressPopup(const std::string& name) { ask({{"cmd", "click"}, {"path", "/Buy_canvas/Panel/" + name}}); }
  /// Steps to another hero the way the player does: press an arrow, then let a frame show the next arrows.
  void right() { press("Right"), frames(1); }
  void left() { press("Left"), frames(1); }

  void frames(int n) { ask({{"cmd", "advance"}, {"frames", n}}); }
  void advance(double seconds) { ask({{"cmd", "advance"}, {"seconds", seconds}}); }

  int storedInt(const std::string& key) { return asInt(ask({{"cmd", "prefs.get"}, {"key", key}, {"type", "int"}, {"default", 0}})); }
  bool stored(const std::string& key) { return ask({{"cmd", "prefs.has"}, {"key", key}}).get<bool>(); }
  void store(const std::string& key, int value) { ask({{"cmd", "prefs.set"}, {"key", key}, {"int", value}}); }
  void ads(bool ready, const std::string& result = "finished") { ask({{"cmd", "ads"}, {"ready", ready}, {"result", result}}); }
  Json toasts() { return ask({{"cmd", "toasts"}}); }

  static int asInt(const Json& v) { return v.is_number() ? v.get<int>() : INT32_MIN; }

};

}  // namespace bolt::test
