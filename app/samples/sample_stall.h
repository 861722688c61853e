#pragma once
// SampleStall: game code calling the platform services (addresses, toasts, rewarded videos,
// reachability).
#include <string>

#include "platform/core/component.h"

namespace bolt::app {

/// A market stall that sells by video: `WatchVideo` pays `reward` coins once the show is over,
/// whatever its result, or says by a toast that none is ready; `OpenPage` opens its store page.
/// A sample of using the services from a component, and what their end-to-end tests drive.
class SampleStall : public Component {
 public:
  std::string gameId = "sample-stall";
  std::string page = "https://store.boltcity.example/stall";
  int reward = 50;
  int coins = 0;
  /// How the last show ended ("finished", "skipped", "failed"); empty before the first.
  std::string lastResult;

  void start() override;

  void OpenPage();
  bool Open(std::string address);
  void Notify(std::string text);
  void NotifyLong(std::string text);
  void WatchVideo();
  /// The reachability's name: "none", "carrier" or "local".
  std::string Network() const;

  static void reflect();
};

}  // namespace bolt::app
