#pragma once
// The rewarded-video service the game asks for videos: an interface over an advertising
// provider, so the game code is the same on every platform and in tests.
#include <functional>
#include <optional>
#include <string_view>

namespace bolt {
class Engine;
}

namespace bolt::ads {

/// How a show ended.
enum class AdResult { Finished, Skipped, Failed };

/// "finished", "skipped", "failed": the names of the driver and the logs.
std::string_view adResultName(AdResult r);
std::optional<AdResult> parseAdResult(std::string_view name);

/// A provider of rewarded videos. Every call happens on the main loop, and so does the
/// callback: exactly once per `show`, when the show is over, never inside `show` itself.
class RewardedAds {
 public:
  using Callback = std::function<void(AdResult)>;

  virtual ~RewardedAds() = default;
  /// Sets the provider up for the game; until then nothing is ready. Calling it again
  /// (every time the advert scene starts) only renews the identifier.
  virtual void initialise(std::string_view gameId, bool testMode) = 0;
  /// Whether a video can be shown now at `placement`.
  virtual bool isReady(std::string_view placement) const = 0;
  /// Plays a video at `placement` and later calls `done` with the result; a show that cannot
  /// start (not initialised, nothing ready) ends as Failed, also through `done`. The callback
  /// may run after the caller's scene changed: capture references (ObjectRef, CompRef), not
  /// pointers. Callbacks still pending when the provider goes away are dropped.
  virtual void show(std::string_view placement, Callback done) = 0;
};

/// The engine's provider, installed at start-up (a missing one is a programming error, see
/// `Engine::require`; the stand-in never has a video ready, so every show fails).
RewardedAds& rewardedAds(Engine& engine);

}  // namespace bolt::ads
