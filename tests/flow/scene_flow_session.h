#pragma once
// A driver session on the real scene chain, with the reads and presses the flow tests make.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <string>
#include <vector>

#include "tests/app/json_session.h"

namespace bolt::test {

class FlowSession : public JsonSession {
 public:

  explicit FlowSession(const std::vector<std::string>& extraArgs = {}) : JsonSession(extraArgs) {}


  void load(const std::string& scene) { ask({{"cmd", "load"}, {"scene", scene}}); }
  std::string scene() {
    const Json v = ask({{"cmd", "scene"}});
    return v.is_string() ? v.get<std::string>() : "";
  }
  void advance(double seconds) { ask({{"cmd", "advance"}, {"seconds", seconds}}); }
  void frames(int n) { ask({{"cmd", "advance"}, {"frames", n}}); }
  double time() { return ask({{"cmd", "time"}}).value("time", -1.0); }

  Json get(const std::string& path, const std::string& component, const std::string& field) {
    return ask({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
  }
  void setActive(const std::string& path, bool on) {
    ask({{"cmd", "set"}, {"path", path}, {"component", "Object"}, {"field", "activeSelf"}, {"value", on}});
  }
  /// Whether the object itself is switched on (its page may still hide it).
  bool activeSelf(const std::string& path) { return get(path, "Object", "activeSelf") == Json(true); }
  bool active(const std::string& path) { return get(path, "Object", "active") == Json(true); }
  std::string text(const std::string& path) {
    const Json v = get(path, "Text", "text");
    return v.is_string() ? v.get<std::string>() : "<none>";
  }
  void click(const std::string& path) { ask({{"cmd", "click"}, {"path", path}}); }
  Json call(const std::string& path, const std::string& component, const std::string& op, const Json& args = Json::array()) {
    Json command = {{"cmd", "call"}, {"path", path}, {"component", component}, {"op", op}};
    if (!args.empty()) command["args"] = args;
    return ask(command);
  }
  /// A new object in the running scene carrying `component`; returns its path.
  std::string objectWith(const std::string& name, const std::string& component, const std::string& tag = "") {
    Json create = {{"cmd", "create"}, {"name", name}};
    if (!tag.empty()) create["tag"] = tag;
    const Json path = ask(create);
    ask({{"cmd", "add"}, {"path", path}, {"component", component}});
    return path.is_string() ? path.get<std::string>() : "";
  }

  int storedInt(const std::string& key) {
    const Json v = ask({{"cmd", "prefs.get"}, {"key", key}, {"type", "int"}, {"default", 0}});
    return v.is_number() ? v.get<int>() : INT_MIN;
  }
  void store(const std::string& key, int value) { ask({{"cmd", "prefs.set"}, {"key", key}, {"int", value}}); }

  /// The objects tagged `tag` in the running and the persistent scene, active or not.
  int countTagged(const std::string& tag) {
    const Json tree = ask({{"cmd", "tree"}});
    return tree.is_object() ? count(tree, tag) : -1;
  }


 private:
  static int count(const Json& node, const std::string& tag) {
    int n = node.value("tag", "") == tag;
    for (const Json& child : node.value("children", Json::array())) n += count(child, tag);
    return n;
  }

};

}  // namespace bolt::test
