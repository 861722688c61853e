// boltcity_server: the local feed, picture and time server, for offline play and manual tests.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "tools/local_server/local_server.h"

#ifndef BOLT_FEED_DIR
#error "BOLT_FEED_DIR must name the source tree's content/feed folder"
#endif

int main(int argc, char** argv) {
  bolt::tools::LocalServerConfig config;
  // A string for the option to fill; it becomes the config's path only after parsing, so --content
  // takes effect.
  std::string feedDir = BOLT_FEED_DIR;
  bool quiet = false;

  CLI::App cli{"Serves the cross-promotion feed, its pictures and the time service on 127.0.0.1", "boltcity_server"};
  cli.add_option("--content", feedDir, "the feed folder (games.json, offline.json, pictures/)")
      ->capture_default_str()
      ->type_name("DIR");
  cli.add_option("--port", config.port, "the port to listen on; 0 picks a free one")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535))
      ->type_name("N");
  // The form is not checked while parsing; `start` refuses a malformed time, which also ends in
  // exit code 2.
  cli.add_option("--fixed-time", config.fixedTime, "answer /time with this instead of the clock")
      ->type_name("YYYY-MM-DD/HH:MM:SS");
  cli.add_flag("--quiet", quiet, "no line per request on standard error");
  try {
    // Asking for help arrives as an exception derived from ParseError, so its handler has to stand
    // first or --help would exit with 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "boltcity_server: " << e.what() << "\n";
    return 2;
  }
  config.feedDir = feedDir;
  config.logRequests = !quiet;

  // Blocked before the server's threads exist, so that they inherit the mask and only
  // sigwait below ever sees these two.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  auto server = bolt::tools::LocalServer::start(config);
  if (!server) {
    std::cerr << "boltcity_server: " << server.error() << "\n";
    return 2;
  }
  // With port 0 this line is how a caller learns the port; endl flushes it at once, even into a
  // pipe.
  std::cout << (*server)->baseUrl() << std::endl;

  int signal = 0;
  // A signal that came during startup is still pending, because it was blocked, and ends this wait
  // immediately.
  sigwait(&stopSignals, &signal);
  (*server)->stop();
  return 0;
}
