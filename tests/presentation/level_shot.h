#pragma once
// The driver lines that play a level past its cut scene and briefing and take a window picture.
#include <filesystem>
#include <string>

namespace bolt::test {

inline std::string levelShotScript(int level, const std::filesystem::path& file) {
  return R"({"cmd": "prefs.set", "key": "CurrentLevel", "int": )" + std::to_string(level) + "}\n" +
         R"({"cmd": "prefs.set", "key": "CurrentItemInPlay", "int": 0})" "\n"
         R"({"cmd": "load", "scene": "Main_Scene"})" "\n"
         R"({"cmd": "advance", "seconds": 3.5})" "\n"
         R"({"cmd": "click", "path": "/CutSceneUI/SkipCut"})" "\n"
         R"({"cmd": "advance", "seconds": 5})" "\n"
         R"({"cmd": "click", "path": "/InstructionPanel/Box/Continue"})" "\n"
         R"({"cmd": "advance", "frames": 30})" "\n"
         R"({"cmd": "screenshot", "file": ")" + file.string() + "\"}\n";
}

}  // namespace bolt::test
