#pragma once
// A driver session on the real "Main_Scene": level and hero stored, the scene loaded, and
// short helpers for the reads and presses the gameplay tests make.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "tests/app/json_session.h"

namespace bolt::test {

class MainSceneSession : public JsonSession {
 public:

  /// Starts the executable and plays `level` with `hero` (stored first, as the level select does).
  MainSceneSession(int level, int hero) { play(level, hero); }

  /// Stores the level and hero and loads the scene again (the counters reset as at any start).
  void play(int level, int hero) {
    store("CurrentLevel", level);
    store("CurrentItemInPlay", hero);
    load();
  }
  void load() { ask({{"cmd", "load"}, {"scene", "Main_Scene"}}); }


  Json get(const std::string& path, const std::string& component, const std::string& field) {
    return ask({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
  }
  void set(const std::string& path, const std::string& component, const std::string& field, const Json& value) {
    ask({{"cmd", "set"}, {"path", path}, {"component", component}, {"field", field}, {"value", value}});
  }
  Json getStatic(const std::string& name) { return ask({{"cmd", "get"}, {"static", name}}); }
  void setStatic(const std::string& name, const Json& value) { ask({{"cmd", "set"}, {"static", name}, {"value", value}}); }
  /// A field of the level controller.
  Json handler(const std::string& field) { return get("name:GameHandler", "GameHandler", field); }
  /// Whether the object a level-controller field points at is shown.
  bool handlerShows(const std::string& field) {
    const Json ref = handler(field);
    EXPECT_TRUE(ref.is_object()) << field << " is not wired: " << ref.dump();
    return ref.is_object() && ref.value("active", false);
  }
  bool shown(const std::string& path) {
    const Json found = ask({{"cmd", "find"}, {"path", path}});
    return found.is_object() && found.value("active", false);
  }
  void call(const std::string& path, const std::string& component, const std::string& op) {
    ask({{"cmd", "call"}, {"path", path}, {"component", component}, {"op", op}});
  }
  void click(const std::string& name) { ask({{"cmd", "click"}, {"path", "name:" + name}}); }

  void advance(double seconds) { ask({{"cmd", "advance"}, {"seconds", seconds}}); }
  void frames(int n) { ask({{"cmd", "advance"}, {"frames", n}}); }
  double timeScale() { return ask({{"cmd", "time"}}).value("timeScale", -1.0); }
  void setTimeScale(double s) { ask({{"cmd", "time"}, {"timeScale", s}}); }

  int storedInt(const std::string& key) { return asInt(ask({{"cmd", "prefs.get"}, {"key", key}, {"type", "int"}, {"default", 0}})); }
  void store(const std::string& key, int value) { ask({{"cmd", "prefs.set"}, {"key", key}, {"int", value}}); }

  /// Long waits must not end in the hero's fall to the level's enemies, which freezes the clock.
  void spareHero() { set("tag:Player", "StatusC", "immortal", true); }
  /// `level` with `hero`, past the cut scene and the briefing, the controls up, the hero kept
  /// alive through long waits.
  void playToTheControls(int level, int hero) {
    play(level, hero);
    spareHero();
    advance(3.1);
    click("SkipCut");
    if (shown("name:InstructionPanel")) call("name:GameHandler", "GameHandler", "Continue");
    frames(2);
    ASSERT_TRUE(shown("name:TouchCanvas"));
  }

  /// The hero in play's health, read from its status sheet.
  int heroHealth() { return asInt(get("tag:Player", "StatusC", "health")); }
  int nok() { return asInt(getStatic("GameHandler.NOK")); }
  /// A whole number, or INT_MIN for an answer that is none (the failure is reported already).
  static int asInt(const Json& v) { return v.is_number() ? v.get<int>() : INT32_MIN; }

  /// The path of the first shown object that carries a component of `type`; "" when none.
  std::string pathOf(const std::string& type) {
    const Json scene = ask({{"cmd", "tree"}});
    return scene.is_object() ? search(scene, "", type) : "";
  }


 private:
  static std::string search(const Json& node, const std::string& path, const std::string& type) {
    const Json& children = node.contains("children") ? node["children"] : Json::array();
    for (size_t i = 0; i < children.size(); ++i) {
      const Json& child = children[i];
      if (!child.value("active", false)) continue;
      const std::string name = child.value("name", "");
      int sameBefore = 0;  // "/A/B[1]" is the second child named B
      for (size_t j = 0; j < i; ++j) sameBefore += children[j].value("name", "") == name;
      const std::string childPath = path + "/" + name + (sameBefore ? "[" + std::to_string(sameBefore) + "]" : "");
      for (const Json& c : child.value("components", Json::array()))
        if (c == type) return childPath;
      if (std::string found = search(child, childPath, type); !found.empty()) return found;
    }
    return "";
  }

};

}  // namespace bolt::test
