// The settings panel through the executable's driver: what one run sets, the next run with the
// same settings folder reads and applies (the menu's panel and the level's pause panel show it),
// and a headless run without a folder keeps the built-in ones.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "tests/app/child_process.h"

namespace bolt::test {
namespace {

using Json = nlohmann::json;

constexpr const char* kBox = "/SettingsPanel/Window/Box/";

Json click(const std::string& path) { return {{"cmd", "click"}, {"path", path}}; }
/// A button of the panel's box.
Json press(const std::string& boxPath) { return click(std::string(kBox) + boxPath); }
Json expectText(const std::string& boxPath, const std::string& text) {
  return {{"cmd", "get"}, {"path", std::string(kBox) + boxPath}, {"component", "Text"}, {"field", "text"}, {"expect", text}};
}
Json frames(int n) { return {{"cmd", "advance"}, {"frames", n}}; }

/// Runs the commands headless through the driver; every answer must be ok.
void runChecked(const std::vector<std::string>& args, const std::vector<Json>& commands) {
  std::string input;
  for (const Json& c : commands) input += c.dump() + "\n";
  input += R"({"cmd": "quit"})" "\n";
  std::vector<std::string> all = {"--headless", "--drive"};
  all.insert(all.end(), args.begin(), args.end());
  const RunResult r = runBoltcity(all, input);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  size_t i = 0;
  for (std::string line; std::getline(lines, line); ++i) {
    const Json answer = Json::parse(line, nullptr, false);
    EXPECT_EQ(answer.value("ok", false), true) << (i < commands.size() ? commands[i].dump() : "quit") << " -> " << line;
  }
  EXPECT_EQ(i, commands.size() + 1);
}

TEST(SettingsRestart, WhatOneRunSetsTheNextRunWithTheSameFolderReadsAndApplies) {
  TempDir dir;
  const std::vector<std::string> kept = {"--data-dir", (dir / "data").string(), "--config-dir", (dir / "cfg").string()};
  runChecked(kept, {
                       {{"cmd", "load"}, {"scene", "MainMenu"}},
                       click("/Canvas/Settings"),
                       press("Music/Down"), press("Music/Down"),
                       press("Effects/Down"), press("Effects/Down"), press("Effects/Down"),
                       press("Effects/Down"), press("Effects/Down"),
                       press("Resolution/Up"), press("Fullscreen/Toggle"),
                       press("Sensitivity/Up"), press("Invert/Toggle"),
                       press("Rows/Jump/Key"), frames(1),
                       {{"cmd", "key"}, {"key", "j"}, {"action", "tap"}}, frames(2),
                       expectText("Rows/Jump/Key/Label", "J"),
                   });

  const std::vector<Json> theChoices = {
      expectText("Music/Value", "80%"),          expectText("Effects/Value", "50%"),
      expectText("Resolution/Value", "1600X900"), expectText("Fullscreen/Toggle/Value", "ON"),
      expectText("Sensitivity/Value", "0.12"),    expectText("Invert/Toggle/Value", "ON"),
      expectText("Rows/Jump/Key/Label", "J"),
  };
  std::vector<Json> menu = {{{"cmd", "load"}, {"scene", "MainMenu"}}, click("/Canvas/Settings")};
  menu.insert(menu.end(), theChoices.begin(), theChoices.end());
  runChecked(kept, menu);

  // The level's pause panel opens the same panel with the same values.
  std::vector<Json> level = {
      {{"cmd", "load"}, {"scene", "Main_Scene"}},
      {{"cmd", "call"}, {"path", "/GameHandler"}, {"component", "GameHandler"}, {"op", "Pause"}},
      click("/Pause_panel/Box/Settings"),
      {{"cmd", "get"}, {"path", "/SettingsPanel/Window"}, {"component", "Object"}, {"field", "active"}, {"expect", true}},
  };
  level.insert(level.end(), theChoices.begin(), theChoices.end());
  runChecked(kept, level);

  // Without a folder a headless run keeps the built-in settings, whatever a player chose.
  runChecked({"--data-dir", (dir / "data").string()}, {
                                                          {{"cmd", "load"}, {"scene", "MainMenu"}},
                                                          click("/Canvas/Settings"),
                                                          expectText("Music/Value", "100%"),
                                                          expectText("Rows/Jump/Key/Label", "SPACE"),
                                                      });
}

}  // namespace
}  // namespace bolt::test
