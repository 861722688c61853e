// Opening addresses: which ones are let through, and how the launcher is started (a test
// script stands in for xdg-open and writes down exactly what it received).
#include "platform/net/address_opener.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_dir.h"

namespace bolt::net {
namespace {

namespace fs = std::filesystem;

// Runs checkAddress over two tables: addresses that pass, with the exact form that will be opened,
// and addresses that are refused, with a part of the reason.
TEST(AddressOpener, AcceptsWebAddressesOnly) {
  const std::pair<std::string, std::string> accepted[] = {
      {"https://store.boltcity.example/app?id=bolt.racer&hl=en", "https://store.boltcity.example/app?id=bolt.racer&hl=en"},
      {"http://127.0.0.1:8080/games/getjson", "http://127.0.0.1:8080/games/getjson"},
      {"HTTPS://Bolt.Test/Path", "https://Bolt.Test/Path"},
      {"hTtP://bolt.test", "http://bolt.test"},
      {"https://[::1]:8443/x", "https://[::1]:8443/x"},
      {"https://bolt.test:/x#top", "https://bolt.test:/x#top"},
      {"https://bolt_cdn.test/a%20b", "https://bolt_cdn.test/a%20b"},
      // characters a shell would act on but an address may hold: they reach the launcher as
      // one argument, with no shell in the way
      {"https://bolt.test/a;b=$c&d='e'(f)*!+,~", "https://bolt.test/a;b=$c&d='e'(f)*!+,~"},
  };
  for (const auto& [address, opened] : accepted) {
    SCOPED_TRACE(address);
    auto r = checkAddress(address);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, opened);
  }

  // Each address is paired with a fragment of its error, so a case fails if it is refused for a
  // different reason. The entry with a zero byte gives its length explicitly, since a plain
  // literal would end at that byte.
  const std::pair<std::string, const char*> refused[] = {
      {"", "empty"},
      {"javascript:alert(1)", "only http and https addresses are opened, not javascript:"},
      {"JavaScript://bolt.test/%0aalert(1)", "not javascript:"},
      {"file:///etc/passwd", "not file:"},
      {"ftp://bolt.test/x", "not ftp:"},
      {"data:text/html,hi", "not data:"},
      {"-https://bolt.test", "starts with '-'"},
      {"--help", "starts with '-'"},
      {" https://bolt.test", "whitespace"},
      {"https://bolt.test/a b", "whitespace"},
      {"https://bolt.test/a\nb", "whitespace"},
      {"https://bolt.test/a\tb", "whitespace"},
      {"https://bolt.test/\x1b[31m", "control character (byte 0x1b)"},
      {std::string("https://bolt.test/\0x", 19), "control character (byte 0x00)"},
      {"https://bolt.test/a|b", "'|' is not allowed"},
      {"https://bolt.test/`id`", "'`' is not allowed"},
      {"https://bolt.test/a\\b", "'\\' is not allowed"},
      {"https://bolt.test/\"x", "'\"' is not allowed"},
      {"https://bolt.test/<x>", "'<' is not allowed"},
      {"https://bolt.test/{x}", "'{' is not allowed"},
      {"https://bolt.test/caf\xc3\xa9", "byte 0xc3"},
      {"https://bolt.test/%zz", "malformed %-escape"},
      {"https://bolt.test/%4", "malformed %-escape"},
      {"https://", "no host"},
      {"https:///path", "no host"},
      {"https:bolt.test", "no host"},
      {"https://:443/", "no host"},
      {"https://?q=1", "no host"},
      {"https://user:pw@bolt.test/", "user names"},
      {"https://bolt.test@evil.test/", "user names"},
      {"https://bo$lt.test/", "'$' is not allowed in a host name"},
      {"https://bolt.test:99999/", "bad port"},
      {"https://bolt.test:12a/", "bad port"},
      {"https://bolt.test:+1/", "bad port"},
      {"https://[::1/x", "unclosed '['"},
      {"https://[zz]/", "bad IPv6"},
      {"https://[::1]x/", "after the host"},
      {"//bolt.test/x", "no scheme"},
      {"bolt.test", "no scheme"},
      {"1http://bolt.test", "no scheme"},
      {"ht_tp://bolt.test", "no scheme"},
      {"https://bolt.test/" + std::string(kMaxAddressLength, 'a'), "longer than 8192 bytes"},
  };
  for (const auto& [address, why] : refused) {
    // Traced in quoted form, because several of these hold control characters or line breaks that
    // would garble the test output.
    SCOPED_TRACE(quotedAddress(address));
    auto r = checkAddress(address);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(why), std::string::npos) << r.error();
  }
}

TEST(AddressOpener, LogLinesQuoteWhatTheyCannotShow) {
  // Line breaks, tabs, quotes and backslashes get short escapes, and other unprintable or
  // non-ASCII bytes become \x and two hex digits. The result always fits on one log line.
  EXPECT_EQ(quotedAddress("a\nb\r\t\x1b\x7f\"\\\xc3"), R"("a\nb\r\t\x1b\x7f\"\\\xc3")");
  // 18 bytes of prefix and 1000 letters make the 1018 bytes that the shortened form reports.
  const std::string shown = quotedAddress("https://bolt.test/" + std::string(1000, 'a'));
  // Opening quote, 300 bytes of the address and closing quote make 302. The suffix string contains
  // the closing quote as well, so one is taken off again.
  EXPECT_EQ(shown.size(), 302 + std::string_view("\" (cut, 1018 bytes in all)").size() - 1);
  EXPECT_TRUE(shown.ends_with("aaa\" (cut, 1018 bytes in all)")) << shown;
}

// In Record mode an accepted address is only stored, so the whole path from open to the log can be
// checked without starting a process.
TEST(AddressOpener, RecordModeKeepsAcceptedAddressesAndLogsRefusedOnes) {
  Engine engine;
  engine.log().echo = false;
  AddressOpener& opener = installAddressOpener(engine, AddressOpener::Mode::Record);
  EXPECT_TRUE(opener.open("https://bolt.test/one"));
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  // The line break would start a second, made-up log entry if it were written raw. The log check
  // below expects it escaped within a single line.
  EXPECT_FALSE(opener.open("https://bolt.test/x\nrefused to open \"forged\": line"));
  EXPECT_TRUE(opener.open("HTTP://bolt.test/two"));
  // The list holds the checked form, not the input: "HTTP" was stored as "http", and refused
  // addresses are absent.
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://bolt.test/one", "http://bolt.test/two"}));
  EXPECT_EQ(opener.running(), 0u);
  // Compares the complete log, so an accepted address that logged anything would fail here as
  // well.
  EXPECT_EQ(engine.log().lines(),
            (std::vector<std::string>{
                R"(refused to open "file:///etc/passwd": only http and https addresses are opened, not file:)",
                R"(refused to open "https://bolt.test/x\nrefused to open \"forged\": line": whitespace in the address)"}));
  // game code reaches the same service through the accessor
  EXPECT_EQ(&addressOpener(engine), &opener);
}

// An engine without an opener is a programming error; where assertions are off its stand-in
// only records, so no browser ever starts by accident.
TEST(AddressOpener, AnEngineWithoutOneIsAnErrorAndNeverLaunches) {
  Engine engine;
  engine.log().echo = false;
  // With assertions on, this expects the process to die with that message. With NDEBUG the macro
  // simply runs the statement, and the checks below look at what comes back.
  EXPECT_DEBUG_DEATH(addressOpener(engine), "no address opener service is installed");
#ifdef NDEBUG
  EXPECT_EQ(addressOpener(engine).mode(), AddressOpener::Mode::Record);
  EXPECT_TRUE(addressOpener(engine).open("https://bolt.test/"));
  EXPECT_EQ(addressOpener(engine).opened().size(), 1u);
  EXPECT_EQ(engine.service<AddressOpener>(), nullptr);
#endif
}

/// A launcher that writes down its arguments, its standard input and output and whether an
/// inherited descriptor reached it, then exits with 3 when the address says "fail".
class FakeLauncher {
 public:
  // A fixed number, because the script is written before the test opens the descriptor and must
  // know which one to look for.
  static constexpr int kStrayFd = 47;

  FakeLauncher() {
    // `$$` stays the script's own process id inside `$(...)`, so readlink sees the script's
    // output, not the pipe of the substitution. The record is written under a temporary name and
    // then moved, so a file called "argv" is always complete.
    std::ofstream(script()) << "#!/bin/sh\n"
                            << "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1)\n"
                            << "if [ -e /proc/$$/fd/" << kStrayFd << " ]; then stray=inherited; else stray=closed; fi\n"
                            << "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; echo \"$in\"; echo \"$out\"; echo \"$stray\"; }"
                            << " > '" << (dir_ / "argv.tmp").string() << "'\n"
                            << "mv '" << (dir_ / "argv.tmp").string() << "' '" << record().string() << "'\n"
                            << "case \"$1\" in *fail*) exit 3;; esac\n";
    // The script is started directly as a program, so it needs the execute permission that a newly
    // written file lacks.
    fs::permissions(script(), fs::perms::owner_all);
  }
  fs::path script() const { return dir_ / "launcher.sh"; }
  fs::path record() const { return dir_ / "argv"; }
  const fs::path& dir() const { return dir_.path(); }
  // Returns the whole record, or an empty string if the launcher has not written one. Call it
  // after the launcher has been reaped.
  std::string recorded() const {
    std::ifstream in(record());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  test::TempDir dir_;
};

/// Reaps as the frame loop would until every launcher ended (at most 10 s).
bool reapAll(AddressOpener& opener) {
  // Up to 1000 rounds of 10 ms. The second check of running() skips the pause once the last
  // launcher is gone.
  for (int i = 0; i < 1000 && opener.running() > 0; ++i) {
    opener.reap();
    if (opener.running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // False means that the time ran out with a launcher still going.
  return opener.running() == 0;
}

// Starts the script for real and checks everything it received: one unchanged argument, standard
// input and output on /dev/null, and no inherited descriptor.
TEST(AddressOpener, LaunchesWithAnArgumentVectorAndNoShell) {
  FakeLauncher launcher;
  // A descriptor the game has open without close-on-exec must not reach the launcher.
  const int stray = open("/dev/null", O_RDONLY);
  ASSERT_GE(stray, 0);
  // dup2 places the copy at the number the script checks and leaves close-on-exec off, so the
  // descriptor would survive into the launcher unless it is closed on the way.
  ASSERT_EQ(dup2(stray, FakeLauncher::kStrayFd), FakeLauncher::kStrayFd);
  Engine engine;
  engine.log().echo = false;
  AddressOpener& opener = installAddressOpener(engine, AddressOpener::Mode::Launch, launcher.script().string());

  // Were a shell to read this, it would create the marker files (the second one at once).
  const std::string marker = (launcher.dir() / "marker").string();
  // `$IFS` stands where a shell command would have a space, since checkAddress refuses whitespace.
  // The text thus passes the check and still would do something in a shell.
  const std::string address = "https://bolt.test/a;touch$IFS" + marker + "1&b=$(touch$IFS" + marker + "2)";
  ASSERT_TRUE(opener.open(address));
  // open does not wait for the launcher. A started one counts as running until it is reaped, even
  // if it has already exited.
  EXPECT_EQ(opener.running(), 1u);
  ASSERT_TRUE(reapAll(opener));
  // Closed only now, because the descriptor has to be open in this process while the launcher
  // starts.
  close(FakeLauncher::kStrayFd);
  close(stray);

  // Line by line: the argument count, the argument in brackets, standard input, standard output,
  // and the state of the stray descriptor.
  EXPECT_EQ(launcher.recorded(), "1\n[" + address + "]\n/dev/null\n/dev/null\nclosed\n");
  EXPECT_FALSE(fs::exists(marker + "1"));
  EXPECT_FALSE(fs::exists(marker + "2"));
  EXPECT_EQ(opener.opened(), std::vector<std::string>{address});
  EXPECT_TRUE(engine.log().lines().empty());
}

TEST(AddressOpener, LauncherFailuresAreLogged) {
  FakeLauncher launcher;
  Engine engine;
  engine.log().echo = false;
  AddressOpener& opener = installAddressOpener(engine, AddressOpener::Mode::Launch, launcher.script().string());
  // Starting the launcher is already a success. Its exit status is known only later and so can
  // only be logged.
  ASSERT_TRUE(opener.open("https://bolt.test/fail"));
  // The frame loop reaps: run frames until the launcher is gone.
  for (int i = 0; i < 1000 && opener.running() > 0; ++i) {
    // Calls no reap of its own, which shows that the installed opener is served by the engine's
    // frame.
    engine.frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(opener.running(), 0u);
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_EQ(engine.log().lines()[0], launcher.script().string() + R"( exited with status 3 for "https://bolt.test/fail")");

  // Installs a second opener in the same engine. From here on only `missing` is used, while the
  // log continues from before.
  AddressOpener& missing = installAddressOpener(engine, AddressOpener::Mode::Launch, (launcher.dir() / "no-such-launcher").string());
  // A program that cannot be started is reported by open itself, with no frame needed, unlike the
  // failing exit status above.
  EXPECT_FALSE(missing.open("https://bolt.test/"));
  // An address whose launcher did not start is not listed as opened, although it passed the check.
  EXPECT_TRUE(missing.opened().empty());
  EXPECT_NE(engine.log().lines().back().find("cannot open \"https://bolt.test/\": cannot start"), std::string::npos)
      << engine.log().lines().back();
  EXPECT_NE(engine.log().lines().back().find("No such file or directory"), std::string::npos);
  // Refused addresses never reach a launcher.
  EXPECT_FALSE(missing.open("--version"));
  EXPECT_EQ(missing.running(), 0u);
}

}  // namespace
}  // namespace bolt::net
