#pragma once
// A driver session that speaks JSON values: a failed answer fails the test with the command, the
// answer and the tail of the game's log. The scene-specific sessions of the tests build on it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/app/child_process.h"

namespace bolt::test {

class JsonSession {
 public:
  using Json = nlohmann::json;

  explicit JsonSession(const std::vector<std::string>& extraArgs = {}) : session_(extraArgs) {}

  /// Sends a command and returns its `value`; a failed answer fails the test and gives null.
  Json ask(const Json& command) {
    const std::string line = session_.ask(command.dump());
    Json answer = Json::parse(line, nullptr, false);
    if (!answer.is_object() || !answer.value("ok", false)) {
      ADD_FAILURE() << command.dump() << "\n -> " << line << "\nstderr tail:\n" << errTail();
      return Json();
    }
    return answer.value("value", Json());
  }
  /// Sends a command that must fail; returns its error text.
  std::string refused(const Json& command) {
    const Json answer = Json::parse(session_.ask(command.dump()), nullptr, false);
    EXPECT_FALSE(answer.value("ok", true)) << command.dump();
    return answer.value("error", "");
  }
  /// Whether the command succeeded, without failing the test when it did not.
  bool succeeds(const Json& command) {
    return Json::parse(session_.ask(command.dump()), nullptr, false).value("ok", false);
  }
  /// The last 3000 characters of the game's standard error.
  std::string errTail() const {
    const std::string err = session_.errText();
    return err.size() > 3000 ? err.substr(err.size() - 3000) : err;
  }

 protected:
  DriverSession session_;
};

}  // namespace bolt::test
