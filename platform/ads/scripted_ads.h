#pragma once
// The scripted rewarded-video provider: shows nothing, ends each show as told, and remembers
// what it was asked (the driver's `ads` command and tests script it).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/rewarded_ads.h"
#include "platform/core/engine.h"

namespace bolt::ads {

/// A provider whose readiness and show result are set from outside. A show ends at the start
/// of the next frame (its input poll), as a real provider's answer arrives from the platform
/// between frames, so a caller never sees its callback run inside `show`.
class ScriptedAds : public RewardedAds, public System {
 public:
  /// `log` and `clock` must outlive the provider (the engine's do, for the engine's services).
  ScriptedAds(Log& log, const Time& clock) : log_(log), clock_(clock) {}

  void initialise(std::string_view gameId, bool testMode) override;
  bool isReady(std::string_view placement) const override;
  void show(std::string_view placement, Callback done) override;

  /// What the script says: whether a video is there (once initialised), how shows end.
  void setReady(bool ready) { ready_ = ready; }
  void setResult(AdResult result) { result_ = result; }
  bool ready() const { return ready_; }
  AdResult result() const { return result_; }

  bool initialised() const { return initialised_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  /// Every `show` call, whether it could start or not.
  int shows() const { return shows_; }
  const std::string& lastPlacement() const { return lastPlacement_; }
  /// Shows whose callback has not run yet.
  std::size_t pending() const { return pending_.size(); }

  void pollInput(Engine&) override;

 private:
  struct Pending {
    Callback done;
    AdResult result;
    uint64_t frame;  // the frame count when the show was asked for
  };

  Log& log_;
  const Time& clock_;
  bool ready_ = true;
  AdResult result_ = AdResult::Finished;
  bool initialised_ = false;
  std::string gameId_;
  bool testMode_ = false;
  int shows_ = 0;
  std::string lastPlacement_;
  std::vector<Pending> pending_;
};

/// Installs a scripted provider as the engine's `RewardedAds` and as a frame system (replacing
/// an earlier provider); returns it.
ScriptedAds& installScriptedAds(Engine& engine);

}  // namespace bolt::ads
