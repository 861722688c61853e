#pragma once
// Where the game's web services are: the cross-promotion feed, its static copy, the time service.
#include <string>

namespace bolt {
class Engine;
}

namespace bolt::net {

/// The addresses the game's web components request. The feed defaults name a reserved domain
/// that never resolves, so a run that was given none behaves as one without a network; the time
/// service has none by default (empty: the daily reward never gets a time and keeps waiting).
/// Runs and tests point them at a real server (`--feed-url`, `--offline-feed-url`, `--time-url`).
struct ServiceUrls {
  static constexpr const char* kDefaultFeed = "https://feed.boltcity.example/games/getjson";
  static constexpr const char* kDefaultOfflineFeed = "https://feed.boltcity.example/games/offline.json";
  static constexpr const char* kDefaultTime = "";

  std::string feed = kDefaultFeed;
  std::string offlineFeed = kDefaultOfflineFeed;
  std::string time = kDefaultTime;
};

/// Installs the addresses as the engine's service (replacing earlier ones); returns them.
ServiceUrls& installServiceUrls(Engine& engine, ServiceUrls urls);

/// The engine's addresses, installed at start-up (a missing service is a programming error,
/// see `Engine::require`; the stand-in has the defaults).
const ServiceUrls& serviceUrls(Engine& engine);

}  // namespace bolt::net
