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

// An endless line must neither grow the driver's memory nor leave the caller without an
// answer: far past the cap it gets one failure, and the next line is read as usual.
TEST(Driver, AnOverLongLineGetsOneFailureAndTheDriverReadsOn) {
  const std::string huge = "{\"cmd\": \"scene\", \"pad\": \"" + std::string(9u << 20, 'x') + "\"}";
  const std::string tooLong = "{\"ok\":false,\"error\":\"the line is longer than 1048576 bytes, the most a command may take; it was not run\"}\n";
  const std::string scene = "{\"ok\":true,\"value\":\"Sample\"}\n";
  const std::vector<std::string> args = {"--headless", "--drive", "--scene", "Sample", "--data-dir", (TempDir() / "d").string()};
  // in the middle of the input, and as its unterminated last line
  const RunResult mid = runBoltcity(args, huge + "\n{\"cmd\": \"scene\"}\n");
  EXPECT_EQ(mid.exitCode, 0) << mid.err;
  EXPECT_EQ(mid.out, tooLong + scene);
  const RunResult last = runBoltcity(args, "{\"cmd\": \"scene\"}\n" + huge);
  EXPECT_EQ(last.exitCode, 0) << last.err;
  EXPECT_EQ(last.out, scene + tooLong);
}

TEST(Driver, AnOverLongScriptLineIsAFailureNamingItsLine) {
  TempDir dir;
  std::ofstream(dir / "long.txt") << "# a comment\n{\"cmd\": \"scene\"}\n" << std::string(3u << 20, ' ') << "\n{\"cmd\": \"scene\"}\n";
  const RunResult r = runBoltcity({"--headless", "--script", (dir / "long.txt").string(), "--scene", "Sample",
                                   "--data-dir", (dir / "d").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "{\"ok\":true,\"value\":\"Sample\"}\n{\"ok\":false,\"error\":\"the line is longer than 1048576 bytes, the most a command may take; it was not run\"}\n");
  EXPECT_NE(r.err.find("long.txt:3: the line is longer than"), std::string::npos) << r.err;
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
