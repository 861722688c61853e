// The services through the real executable: its flags, and the driver's ads, network, toasts
// and urls commands while game code (the SampleStall) uses the services.
#include <gtest/gtest.h>

#include "tests/app/child_process.h"
#include "tests/app/driver_steps.h"

namespace bolt::test {
namespace {

// The built program runs as a child process and is judged from outside. The first test holds one
// session open and sends it JSON commands; each row gives a command, whether it should succeed,
// the expected reply or error text and, for some, a path to one field of the reply. The rows share
// the program's state, so coins, shows, toasts and opened addresses build up and the order of rows
// matters. The second test starts a fresh process for each set of flags and checks its exit code
// and error output.
TEST(ServicesDriver, TheStallUsesEveryServiceAndTheDriverSeesIt) {
  // The flag forces the starting reachability, so the first network row reads none whatever links
  // the host has. The later rows then replace that value through the driver.
  DriverSession s({"--network", "none"});
  // WatchVideo pays 50 on the frame after the call: finished takes coins from 0 to 50, and skipped
  // pays as well, giving 100. The third call finds no video, so coins stay at 100 and a toast
  // appears, which is why the toasts row lists that text first. The command with a good ready and
  // a bad result must leave ready false, so both arguments have to be checked before either is
  // applied. In the urls row the scheme comes back in lower case, while the rest of the address is
  // kept as given.
  runSteps(s, {
    // nothing asked of the services yet
    {R"({"cmd": "toasts"})", true, "[]"},
    {R"({"cmd": "urls"})", true, "[]"},
    {R"({"cmd": "ads"})", true, R"({"ready": true, "result": "finished", "initialised": false, "gameId": "", "testMode": false, "shows": 0, "lastPlacement": "", "pending": 0})"},
    // the stall initialises the provider when it starts
    {R"({"cmd": "create", "name": "Stall"})", true, R"("/Stall")"},
    {R"({"cmd": "add", "path": "/Stall", "component": "SampleStall"})", true, ""},
    {R"({"cmd": "advance", "frames": 1})", true, "1"},
    {R"({"cmd": "ads"})", true, R"(true)", "/initialised"},
    {R"({"cmd": "ads"})", true, R"("sample-stall")", "/gameId"},

    // a video pays on the next frame, never at once
    {R"({"cmd": "call", "path": "/Stall", "component": "SampleStall", "op": "WatchVideo"})", true, ""},
    {R"({"cmd": "get", "path": "/Stall", "component": "SampleStall", "field": "coins"})", true, "0"},
    {R"({"cmd": "ads"})", true, "1", "/pending"},
    {R"({"cmd": "advance", "frames": 1})", true, "1"},
    {R"({"cmd": "get", "path": "/Stall", "component": "SampleStall", "field": "coins"})", true, "50"},
    {R"({"cmd": "get", "path": "/Stall", "component": "SampleStall", "field": "lastResult"})", true, R"("finished")"},
    // scripted: skipped, then nothing ready (the stall's toast, and no new show)
    {R"({"cmd": "ads", "result": "skipped"})", true, R"("skipped")", "/result"},
    {R"({"cmd": "call", "path": "/Stall", "component": "SampleStall", "op": "WatchVideo"})", true, ""},
    {R"({"cmd": "advance", "frames": 1})", true, "1"},
    {R"({"cmd": "get", "path": "/Stall", "component": "SampleStall", "field": "lastResult"})", true, R"("skipped")"},
    {R"({"cmd": "get", "path": "/Stall", "component": "SampleStall", "field": "coins"})", true, "100"},
    {R"({"cmd": "ads", "ready": false})", true, "false", "/ready"},
    {R"({"cmd": "ads"})", true, "2", "/shows"},
    {R"({"cmd": "ads"})", true, R"("stallVideo")", "/lastPlacement"},
    {R"({"cmd": "call", "path": "/Stall", "component": "SampleStall", "op": "WatchVideo"})", true, ""},
    {R"({"cmd": "advance", "frames": 1})", true, "1"},
    {R"({"cmd": "get", "path": "/Stall", "component": "SampleStall", "field": "coins"})", true, "100"},
    {R"({"cmd": "ads", "ready": "yes"})", false, "\"ready\" must be true or false"},
    {R"({"cmd": "ads", "ready": true, "result": "done"})", false, "ads: \"result\" must be finished, skipped or failed, got \"done\""},
    {R"({"cmd": "ads"})", true, "false", "/ready"},  // the failed command changed nothing

    // toasts in order, short and long
    {R"({"cmd": "call", "path": "/Stall", "component": "SampleStall", "op": "NotifyLong", "arg": "Now You Have New Life"})", true, ""},
    {R"({"cmd": "toasts"})", true, R"([{"text": "No video right now", "long": false}, {"text": "Now You Have New Life", "long": true}])"},

    // addresses: accepted ones listed as opened, refused ones only logged
    {R"({"cmd": "call", "path": "/Stall", "component": "SampleStall", "op": "OpenPage"})", true, ""},
    {R"js({"cmd": "call", "path": "/Stall", "component": "SampleStall", "op": "Open", "arg": "javascript:alert(1)"})js", true, "false"},
    {R"({"cmd": "call", "path": "/Stall", "component": "SampleStall", "op": "Open", "arg": "HTTPS://bolt.test/a;b&c=$d"})", true, "true"},
    {R"({"cmd": "urls"})", true, R"(["https://store.boltcity.example/stall", "https://bolt.test/a;b&c=$d"])"},
    {R"({"cmd": "logs", "contains": "refused to open"})", true, R"(["refused to open \"javascript:alert(1)\": only http and https addresses are opened, not javascript:"])"},

    // reachability: forced by the flag, then by the driver, as the game sees it
    {R"({"cmd": "network"})", true, R"("none")"},
    {R"({"cmd": "call", "path": "/Stall", "component": "SampleStall", "op": "Network"})", true, R"("none")"},
    {R"({"cmd": "network", "reachability": "carrier"})", true, R"("carrier")"},
    {R"({"cmd": "call", "path": "/Stall", "component": "SampleStall", "op": "Network"})", true, R"("carrier")"},
    {R"({"cmd": "network", "reachability": "wifi"})", false, "network: \"reachability\" must be none, carrier, local or auto, got \"wifi\""},
    {R"({"cmd": "network", "reachability": 1})", false, "\"reachability\" must be a string"},
    {R"({"cmd": "network"})", true, R"("carrier")"},
    {R"({"cmd": "network", "reachability": "local"})", true, R"("local")"},
    {R"({"cmd": "network", "reachability": "auto"})", true, ""},
  });
  // The reply to quit has to arrive before the process ends, so it is read first and the exit
  // status is checked after it.
  EXPECT_EQ(s.ask(R"({"cmd": "quit"})"), R"({"ok":true})");
  EXPECT_EQ(s.finish(), 0);
}

TEST(ServicesDriver, TheFlagsAreCheckedAndListed) {
  // All runs share one data directory inside this temporary one, so none of them uses the default
  // location. It has to outlive the loop below.
  TempDir tmp;
  const std::string data = (tmp / "data").string();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string errContains;
  };
  // The first row gives all five options together and must be accepted, with an upper-case scheme,
  // explicit ports and a bracketed IPv6 host among its values. A value the program refuses ends it
  // with exit code 2 and a message naming the option. The --network message offers no auto, unlike
  // the driver's network command.
  const Case cases[] = {
      {{"--network", "local", "--ads", "scripted", "--feed-url", "http://127.0.0.1:8080/games/getjson", "--time-url",
        "HTTPS://time.bolt.test/now", "--offline-feed-url", "http://[::1]:9/games/offline.json"},
       0, ""},
      {{"--network", "wifi"}, 2, "--network must be none, carrier or local, got 'wifi'"},
      {{"--network"}, 2, "--network"},
      {{"--ads", "desktop"}, 0, ""},
      {{"--ads", "banner"}, 2, "--ads must be desktop or scripted, got 'banner'"},
      {{"--feed-url", "file:///etc/passwd"}, 2, "--feed-url \"file:///etc/passwd\": only http and https"},
      {{"--time-url", "http://"}, 2, "--time-url \"http://\": no host"},
      {{"--offline-feed-url", "ftp://bolt.test/x"}, 2, "--offline-feed-url"},
  };
  for (const Case& c : cases) {
    // A copy, because c.args is printed below as just the flags under test.
    std::vector<std::string> args = c.args;
    // Zero run seconds let an accepted command line end by itself. The common flags go last, so in
    // the bare --network row --headless follows directly. Whether that is read as a missing value
    // or as a bad one, the run must be refused with a message naming --network.
    args.insert(args.end(), {"--headless", "--run-seconds", "0", "--data-dir", data});
    const RunResult r = runBoltcity(args);
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    // EXPECT rather than ASSERT, so one wrong row does not hide the ones after it.
    EXPECT_EQ(r.exitCode, c.exitCode) << shown << "\nstderr:\n" << r.err;
    EXPECT_NE(r.err.find(c.errContains), std::string::npos) << shown << "\nstderr:\n" << r.err;
  }
  // Help is looked for on standard output, whereas the refusals above are read from standard
  // error. The name --offline-feed-url does not contain --feed-url, having a single dash before
  // feed, so each option must be listed in its own right.
  const RunResult help = runBoltcity({"--help"});
  for (const char* option : {"--network", "--ads", "--feed-url", "--offline-feed-url", "--time-url"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option << " missing from:\n" << help.out;
}

}  // namespace
}  // namespace bolt::test
