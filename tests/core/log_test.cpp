// Where the log's lines go: standard error by level and route, the log file and its bound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What `body` wrote to file descriptor 2.
std::string stderrOf(const std::function<void()>& body) {
  // Swaps descriptor 2 itself, so the text is caught however `body` writes it, through stdio or
  // straight to the descriptor.
  TempDir dir;
  std::fflush(stderr);
  // Keeps a second handle on the real standard error; without it there would be no way back after
  // the swap below.
  const int saved = dup(2);
  std::FILE* capture = std::fopen((dir / "err").c_str(), "w");
  dup2(fileno(capture), 2);
  body();
  // Pushes out what stdio still holds while descriptor 2 is the capture file; after the swap back
  // it would land on the real stream.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(capture);
  return slurp(dir / "err");
}

TEST(Log, StandardErrorTakesWarningsAlwaysAndInfoWhileNoFileDoes) {
  struct Case {
    const char* name;
    bool file, verbose, echo;
    std::string expected;
  };
  // The info line shows while there is no file or `verbose` is set, so only the second row loses
  // "Kills: 3". The last row has `verbose` on and still expects nothing: `echo` overrules it.
  const Case cases[] = {
      {"no file", false, false, true, "Kills: 3\nno clip\n"},
      {"a file", true, false, true, "no clip\n"},
      {"a file, verbose", true, true, true, "Kills: 3\nno clip\n"},
      {"echo off", false, true, false, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Log log;
    log.echo = c.echo;
    log.verbose = c.verbose;
    if (c.file) {
      ASSERT_TRUE(log.openFile(dir / "game.log"));
    }
    const std::string err = stderrOf([&] {
      log.info("Kills: {}", 3);
      log.print("no clip");
    });
    EXPECT_EQ(err, c.expected) << c.name;
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Kills: 3", "no clip"})) << c.name << ": every line is kept";
    if (c.file) {
      EXPECT_EQ(slurp(dir / "game.log"), "Kills: 3\nno clip\n") << c.name << ": the file takes both levels";
    }
  }
}

TEST(Log, TheFileStartsEmptyKeepingTheLastRunsAside) {
  TempDir dir;
  // The unnamed stream closes at the end of the statement, so the text is on disk before the log
  // opens.
  std::ofstream(dir / "game.log") << "the run before\n";
  std::ofstream(dir / "game.log.1") << "two runs before\n";
  Log log;
  log.echo = false;
  ASSERT_TRUE(log.openFile(dir / "game.log"));
  log.info("this run");
  EXPECT_EQ(slurp(dir / "game.log"), "this run\n");
  EXPECT_EQ(slurp(dir / "game.log.1"), "the run before\n");
}

TEST(Log, AFileAtItsLimitIsMovedAsideSoBothStayBounded) {
  TempDir dir;
  Log log;
  log.echo = false;
  ASSERT_TRUE(log.openFile(dir / "game.log", 100));
  for (int i = 0; i < 1000; ++i) log.info("line {:04}", i);  // 10 bytes each
  EXPECT_LE(fs::file_size(dir / "game.log"), 100u);
  EXPECT_LE(fs::file_size(dir / "game.log.1"), 100u);
  EXPECT_EQ(slurp(dir / "game.log").substr(0, 10), "line 0990\n") << "the newest lines are in the file";
}

TEST(Log, AFileThatCannotBeMadeLeavesInfoOnStandardError) {
  TempDir dir;
  // A directory with something in it can be neither opened for writing nor replaced by a rename,
  // so both names are blocked.
  fs::create_directories(dir / "game.log" / "in the way");
  fs::create_directories(dir / "game.log.1" / "in the way");
  Log log;
  const auto opened = log.openFile(dir / "game.log");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("cannot write the log file"), std::string::npos) << opened.error();
  EXPECT_FALSE(log.hasFile());
  EXPECT_EQ(stderrOf([&] { log.info("connecting to php"); }), "connecting to php\n");
}

}  // namespace
}  // namespace bolt::test
