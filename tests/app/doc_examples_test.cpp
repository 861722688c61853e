// Every runnable example command of README.md and docs/*.md, run as written (the convention is
// in docs/conventions.md): it must exit 0 and print the lines its block promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/app/child_process.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGame = "build/dev/app/boltcity";

struct Example {
  std::string where;  // "README.md:63"
  std::string command;
  std::vector<std::string> prints;  // whole lines of its standard output
};

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A block is run when its first command runs the game, straight or fed by an echo.
bool runnable(const std::string& command) {
  return startsWith(command, kGame) || (startsWith(command, "echo ") && command.find(std::string("| ") + std::string(kGame)) != std::string::npos);
}

// The commands of one fenced block: lines joined by a trailing backslash; each "# " line after
// a command is a line it prints.
std::vector<Example> commandsOf(const std::vector<std::pair<int, std::string>>& block, const std::string& file) {
  std::vector<Example> out;
  bool continued = false;
  for (const auto& [number, line] : block) {
    if (continued) out.back().command += "\n" + line;
    else if (startsWith(line, "# ") && !out.empty()) out.back().prints.push_back(line.substr(2));
    else if (!line.empty()) out.push_back({file + ":" + std::to_string(number), line, {}});
    continued = !line.empty() && line.back() == '\\';
  }
  return out;
}

// The examples of one markdown text: the commands of fenced `sh` blocks whose first command
// runs the game.
std::vector<Example> examplesIn(const std::string& text, const std::string& file) {
  std::vector<Example> out;
  std::istringstream lines(text);
  std::vector<std::pair<int, std::string>> block;
  bool inFence = false, shell = false;
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!startsWith(line, "```")) {
      if (inFence && shell) block.emplace_back(number, line);
      continue;
    }
    if (inFence && shell) {
      auto commands = commandsOf(block, file);
      if (!commands.empty() && runnable(commands.front().command)) out.insert(out.end(), commands.begin(), commands.end());
    }
    shell = !inFence && line == "```sh";
    inFence = !inFence;
    block.clear();
  }
  return out;
}

fs::path sourceDir() { return contentDir().parent_path(); }

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<Example> documentedExamples() {
  const fs::path root = sourceDir();
  std::vector<fs::path> files{root / "README.md"};
  for (const auto& entry : fs::directory_iterator(root / "docs"))
    if (entry.path().extension() == ".md") files.push_back(entry.path());
  std::sort(files.begin() + 1, files.end());
  std::vector<Example> all;
  for (const fs::path& f : files) {
    auto found = examplesIn(slurp(f), fs::relative(f, root).string());
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

std::string replaceAll(std::string s, std::string_view what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
  return s;
}

bool hasLine(const std::string& text, const std::string& wanted) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line == wanted) return true;
  return false;
}

TEST(DocExamples, TheConventionFindsWhatItPromises) {
  const std::string text =
      "```sh\nscripts/play --level 3\n```\n"
      "```json\n{\"cmd\": \"quit\"}\n```\n"
      "```sh\necho '{\"cmd\": \"scene\"}' \\\n  | build/dev/app/boltcity --headless --drive\n# {\"ok\":true}\n"
      "build/dev/app/boltcity --help\n```\n";
  const auto found = examplesIn(text, "x.md");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].where, "x.md:8");
  EXPECT_EQ(found[0].command, "echo '{\"cmd\": \"scene\"}' \\\n  | build/dev/app/boltcity --headless --drive");
  EXPECT_EQ(found[0].prints, std::vector<std::string>{"{\"ok\":true}"});
  EXPECT_EQ(found[1].command, "build/dev/app/boltcity --help");
  EXPECT_TRUE(found[1].prints.empty());
}

// Read when the test runs, not when it is listed, so an edited document is what is checked.
// Each runs in a fresh folder that shows the source tree (relative paths resolve, whatever the
// example writes stays out of the tree) with a fresh data and settings home.
TEST(DocExamples, RunAsWritten) {
  const auto all = documentedExamples();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Example& e) { return startsWith(e.where, "README.md:"); }))
      << "the README shows how to run the game";
  const char* display = std::getenv("DISPLAY");
  for (const Example& e : all) {
    SCOPED_TRACE(e.where + ": " + e.command);
    if (e.command.find("--headless") == std::string::npos && !(display && *display)) {
      std::cout << "skipped without DISPLAY (it needs a window): " << e.where << "\n";
      continue;
    }
    TempDir tmp;
    for (const auto& entry : fs::directory_iterator(sourceDir()))
      if (entry.path().filename() != "build") fs::create_symlink(entry.path(), tmp / entry.path().filename().string());
    const std::string script = "cd '" + tmp.path().string() + "' && " + replaceAll(e.command, kGame, boltcityPath());
    const RunResult r = runShell(script, {"XDG_DATA_HOME=" + (tmp / "data").string(), "XDG_CONFIG_HOME=" + (tmp / "config").string(),
                                          "HOME=" + (tmp / "home").string(), "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(r.exitCode, 0) << "stderr:\n" << r.err;
    for (const std::string& line : e.prints) EXPECT_TRUE(hasLine(r.out, line)) << "no line\n  " << line << "\nin the output:\n" << r.out;
  }
}

}  // namespace
}  // namespace bolt::test
