#pragma once
// A driver session as a table: each step a command line and what its answer must say.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/driver/json_match.h"
#include "tests/app/child_process.h"

namespace bolt::test {

struct Step {
  std::string command;
  bool ok;
  /// ok: the JSON that the answer's value (at `at`) must match, "" for no check;
  /// failed: text the error must contain.
  std::string check;
  /// A JSON pointer into the value, "" for the whole value.
  std::string at = "";
};

/// Sends every step in order through `ask` (command line -> answer line) and checks its
/// answer; stops at a missing or non-JSON answer.
template <class Ask>
void runSteps(Ask&& ask, const std::vector<Step>& steps, const std::function<std::string()>& context = {}) {
  using Json = nlohmann::json;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    const std::string line = ask(step.command);
    ASSERT_FALSE(line.empty()) << "no answer; " << (context ? context() : "");
    const Json answer = Json::parse(line, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << line;
    ASSERT_TRUE(answer.contains("ok")) << line;
    ASSERT_EQ(answer["ok"].get<bool>(), step.ok) << line;
    if (!step.ok) {
      ASSERT_TRUE(answer.contains("error")) << line;
      EXPECT_NE(answer["error"].get<std::string>().find(step.check), std::string::npos) << line;
    } else if (!step.check.empty()) {
      Json value = answer.value("value", Json());
      if (!step.at.empty()) {
        const Json::json_pointer at(step.at);
        ASSERT_TRUE(value.contains(at)) << line;
        value = value[at];
      }
      EXPECT_TRUE(app::jsonMatches(value, Json::parse(step.check))) << line << "\nwanted " << step.check;
    }
  }
}

/// The steps through a live executable session.
inline void runSteps(DriverSession& session, const std::vector<Step>& steps) {
  runSteps([&](const std::string& line) { return session.ask(line); }, steps,
           [&] { return "the driver's stderr:\n" + session.errText(); });
}

}  // namespace bolt::test
