/*
 * Builds small content folders on disk, runs the content checker over them and compares the
 * problem lines it reports with the expected text. Most tests start from writeGoodContent, which
 * passes, and then overwrite or add files so that each reported line traces back to a known
 * change. registerTypes has to run before checkContent, because the content names test types such
 * as Gadget. The last test starts the checker as a separate process through runChecker and looks
 * at its exit status and output.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdio>

#include "tests/data/data_fixture.h"
#include "tools/content_checker.h"

namespace datatest {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

/// A small content folder that passes: a scene with a template copy and an included level that
/// points back into the scene.
void writeGoodContent(const TempContent& c) {
  c.write("build.json", R"({"scenes": ["Main"]})");
  c.write("scenes/Main.json", R"({"objects": [{"name": "GameHandler"}, {"include": "levels/level_01.json"},
    {"template": "template:Crate"}]})");
  // /GameHandler is not in this file: it is found through Main, which includes the level. The
  // level is also checked by itself, and then the outside path must not count as a problem.
  c.write("levels/level_01.json", R"({"objects": [{"name": "Level",
    "components": [{"type": "Gadget", "fields": {"target": "/GameHandler", "spark": "template:Crate"}}]}]})");
  c.write("templates/Crate.json", R"({"objects": [{"name": "Crate", "children": [{"name": "Lid"}],
    "components": [{"type": "Gadget", "fields": {"target": "/Crate/Lid", "clip": "clip:thud"}}]}]})");
  c.write("templates/README.md", "not a content file");
  c.write("sounds/thud.json", R"({"layers": [{"wave": "noise", "duration": 0.2, "lowpass": 400}]})");
}

TEST(ContentCheckTest, GoodContentHasNoProblems) {
  registerTypes();
  TempContent c;
  writeGoodContent(c);
  const tools::ContentReport report = tools::checkContent(c.root());
  EXPECT_THAT(report.problems, ElementsAre());
  // These are build.json, Main, level_01, Crate and thud; the README is not counted.
  EXPECT_EQ(report.files, 5);
}

TEST(ContentCheckTest, EachBadFileGetsOneLine) {
  registerTypes();
  TempContent c;
  writeGoodContent(c);
  c.write("build.json", R"({"scenes": ["Main", "Gone"]})");
  // The comma leaves the parser expecting another key, so it stops at the closing brace, which is
  // column 27.
  c.write("scenes/Broken.json", R"({"objects": [{"name": "A",}]})");
  c.write("scenes/Spawner.json",
          R"({"objects": [{"components": [{"type": "Gadget", "fields": {"spark": "template:Nope"}}]}]})");
  c.write("templates/Pair.json", R"({"objects": [{}, {}]})");
  c.write("templates/props/Bad.json",
          R"({"objects": [{"components": [{"type": "Gadget", "fields": {"tint": "red"}}]}]})");
  // Two values are bad here, the path ./Missing and the clip address, yet the list below expects
  // one line for the file, about clip.
  c.write("levels/level_02.json", R"({"objects": [{"name": "Level", "components": [{"type": "Gadget",
    "fields": {"stops": [{"at": "./Missing"}], "clip": "material:x"}}]}]})");
  c.write("levels/level_03.json", R"({"objects": [{"components": [{"type": "Gadget", "fields": {"clip": "clip:boom"}}]}]})");
  c.write("sounds/hum.json", R"({"layers": [{"wave": "hum", "duration": 1}]})");
  c.write("animations/wave.json", R"({"wrap": "twice", "length": 1})");
  const tools::ContentReport report = tools::checkContent(c.root());
  // The five good files plus eight new ones; build.json is overwritten and counts once.
  EXPECT_EQ(report.files, 13);
  EXPECT_THAT(
      report.problems,
      UnorderedElementsAre(
          "build.json: /scenes/1: no scene file scenes/Gone.json",
          ::testing::StartsWith("scenes/Broken.json: malformed JSON at line 1, column 27"),
          "scenes/Spawner.json: /objects/0/components/0/fields/spark: template:Nope: no file templates/Nope.json",
          "templates/Pair.json: /objects: a template file holds exactly one top-level node, not 2",
          "templates/props/Bad.json: /objects/0/components/0/fields/tint: expected a colour \"#rrggbb\" or "
          "\"#rrggbbaa\", got \"red\"",
          "levels/level_02.json: /objects/0/components/0/fields/clip: expected a clip address "
          "(\"clip:name\"), got \"material:x\"",
          "levels/level_03.json: /objects/0/components/0/fields/clip: clip:boom: no file sounds/boom.json or "
          "animations/boom.json",
          "sounds/hum.json: /layers/0/wave: expected one of sine, square, triangle, saw, noise, got \"hum\"",
          "animations/wave.json: /wrap: expected \"once\", \"loop\" or \"clamp\", got \"twice\""));
}

// Counts the game would loop over are refused by the checker as by the loader, and the build
// list must name a scene to start with, as the game needs.
TEST(ContentCheckTest, HugeCountsAndAnEmptyBuildListAreProblems) {
  registerTypes();
  TempContent c;
  writeGoodContent(c);
  // Main is no longer listed, but scenes/Main.json is still checked, as the include note in the
  // last expected line shows.
  c.write("build.json", R"({"scenes": []})");
  std::string layers = R"({"layers": [)";
  for (int i = 0; i < 20'000; ++i) layers += std::string(i ? "," : "") + R"({"wave": "noise", "duration": 1})";
  // Overwriting thud.json keeps the file in place, so the template's clip:thud still resolves and
  // adds no problem of its own.
  c.write("sounds/thud.json", layers + "]}");
  std::string stops;
  // 10001 is one past the limit, so a bound that is off by one would let it through and fail the
  // test.
  for (int i = 0; i < 10'001; ++i) stops += std::string(i ? "," : "") + R"({"wait": 1})";
  c.write("levels/level_01.json", R"({"objects": [{"name": "Level", "components": [{"type": "Gadget", "fields": {"stops": [)" + stops + "]}}]}]}");
  const tools::ContentReport report = tools::checkContent(c.root());
  EXPECT_THAT(report.problems,
              UnorderedElementsAre(
                  "build.json: /scenes: the build list is empty; the game starts with its first scene",
                  "sounds/thud.json: /layers: 20000 layers, more than the 32 a sound may have",
                  "levels/level_01.json: /objects/0/components/0/fields/stops: a list of 10001 values, more than the "
                  "10000 a list may hold",
                  // the scene that includes it says how the level was reached
                  "levels/level_01.json: /objects/0/components/0/fields/stops: a list of 10001 values, more than the "
                  "10000 a list may hold (included by scenes/Main.json: /objects/1/include)"));
}

/// Runs the real checker; its exit status and everything it printed.
std::pair<int, std::string> runChecker(const std::string& dir) {
  std::string out;
  // The quotes keep a path with spaces as one argument, and 2>&1 sends error output into the same
  // pipe, so messages from both streams are captured.
  FILE* p = popen((std::string(CONTENT_CHECK_EXE) + " '" + dir + "' 2>&1").c_str(), "r");
  if (!p) return {-1, out};
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // pclose returns a wait status, not the exit code. The code is taken from it only after a normal
  // exit; a run ended by a signal gives -1, which no test here accepts as a verdict.
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ContentCheckTest, ExecutablePrintsProblemsAndASummaryAndExitsWithTheVerdict) {
  TempContent c;
  // The executable knows only the game's types, so these folders use none.
  c.write("build.json", R"({"scenes": ["Main"]})");
  c.write("scenes/Main.json", R"({"objects": [{"name": "A"}, {"include": "levels/l.json"}]})");
  c.write("levels/l.json", R"({"objects": [{"name": "L"}]})");
  auto [ok, okOut] = runChecker(c.root().string());
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(okOut, "content_check: 3 files, OK\n");

  // Main no longer includes l.json, so the misspelt key is reported once, from the level's own
  // check, without an included-by line. Both files are rewritten in place, so the count stays 3.
  c.write("scenes/Main.json", R"({"objects": [{"include": "levels/none.json"}, {"name": "A"}]})");
  c.write("levels/l.json", R"({"objects": [{"nmae": "L"}]})");
  auto [bad, badOut] = runChecker(c.root().string());
  EXPECT_EQ(bad, 1);
  EXPECT_EQ(badOut,
            "scenes/Main.json: /objects/0/include: no file levels/none.json\n"
            "levels/l.json: /objects/0/nmae: unknown key \"nmae\" in a node (it may have: name, tag, layer, active, "
            "position, rotation, scale, components, children)\n"
            "content_check: 3 files, 2 problem(s)\n");

  // Exit status 1 rather than -1 also shows that the checker ended normally on a folder that does
  // not exist.
  auto [missing, missingOut] = runChecker((c.root() / "nowhere").string());
  EXPECT_EQ(missing, 1);
  EXPECT_THAT(missingOut, ::testing::HasSubstr("no such content folder"));
}

}  // namespace
}  // namespace datatest
