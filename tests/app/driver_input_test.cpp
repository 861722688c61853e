// What the driver does with input it cannot run, and with input that ends: the real
// executable answers every line and keeps reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/child_process.h"
#include "tests/app/driver_steps.h"

namespace bolt::test {
namespace {

TEST(Driver, BadInputIsAnsweredAndTheDriverReadsOn) {
  DriverSession s({"--scene", "Sample"});
  std::vector<Step> steps = {
    {R"({"cmd": "scene")", false, "malformed JSON"},
    {R"(hello)", false, "malformed JSON"},
    {R"([1, 2])", false, "a command is a JSON object, got a list"},
    {R"("scene")", false, "a command is a JSON object"},
    {R"({"command": "scene"})", false, "missing \"cmd\""},
    {R"({"cmd": 7})", false, "\"cmd\" must be a string"},
    {R"({"cmd": "fly"})", false, "unknown command 'fly'"},
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter"})", false, "get: missing argument \"field\""},
    {R"({"cmd": "get", "path": "/Counter", "component": 1, "field": "count"})", false, "\"component\" must be a string"},
    // a caller pairs every line with an answer, blank ones included
    {"", false, "empty line"},
    {"  \t \r", false, "empty line"},
    // a quit whose expect fails is a failed command, and a failed command changes nothing
    {R"({"cmd": "quit", "expect": 1})", false, "quit: expected 1, got null"},
    {R"({"cmd": "scene"})", true, R"("Sample")"},
  };
  // Headless there is no picture to write, and the driver says so.
  steps.push_back({R"({"cmd": "screenshot", "file": "never.png"})", false, "screenshot: no picture: the game runs headless"});
  // After all of that the session is intact.
  steps.push_back({R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "count"})", true, "1"});
  runSteps(s, steps);
  EXPECT_EQ(s.ask(R"({"cmd": "quit"})"), R"({"ok":true})");
  EXPECT_EQ(s.finish(), 0);
  EXPECT_EQ(s.errText().find("\"ok\""), std::string::npos) << "answers belong on stdout only";
}

TEST(Driver, EndOfInputIsQuit) {
  const RunResult r = runBoltcity({"--headless", "--drive", "--scene", "Sample", "--data-dir", (TempDir() / "d").string()},
                                  "{\"cmd\": \"scene\"}\n\n{\"cmd\": \"scene\"}\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"ok\":true,\"value\":\"Sample\"}\n"
            "{\"ok\":false,\"error\":\"an empty line is no command (send one JSON object per line)\"}\n"
            "{\"ok\":true,\"value\":\"Sample\"}\n");
}

TEST(Driver, ABrokenSceneFileFailsItsLoadWithTheFileAndPlace) {
  TempDir content;
  std::filesystem::copy(contentDir(), content.path(), std::filesystem::copy_options::recursive);
  std::ofstream(content / "scenes/Broken.json") << R"({"objects": [{"name": "A", "components": [{"type": "Rocket"}]}]})";
  DriverSession s({"--content", content.path().string(), "--scene", "Sample"});
  runSteps(s, {
    {R"({"cmd": "load", "scene": "Broken"})", false, "scenes/Broken.json"},
    {R"({"cmd": "scene"})", true, R"("Sample")"},
    {R"({"cmd": "find", "path": "/A"})", false, "no object at '/A'"},
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "count"})", true, "1"},
  });
}

}  // namespace
}  // namespace bolt::test
