#pragma once
// The desktop rewarded-video provider: a full-screen advert panel with a countdown and a close
// button, drawn over the whole game.
#include <string>

#include "platform/ads/rewarded_ads.h"
#include "platform/core/engine.h"
#include "platform/render/draw2d.h"
#include "platform/render/subscription.h"

namespace bolt::ads {

/// Stands in for an advertising network on desktop. A show puts the panel up (over the
/// canvases and toasts, taking every pointer); when the countdown of `seconds` real seconds
/// runs out the show ends as Finished, the close button (or Escape) ends it early as Skipped.
/// The result is delivered at the start of the frame after the show ended, never inside
/// `show`. Real time, so a paused game (time scale 0) still sees the countdown run.
class DesktopAds : public RewardedAds, public System {
 public:
  static constexpr double kDefaultSeconds = 5.0;
  static constexpr int kOverlayOrder = 2000;

  /// `engine` must outlive the provider (it is one of its services).
  explicit DesktopAds(Engine& engine, double seconds = kDefaultSeconds);
  ~DesktopAds() override;

  void initialise(std::string_view gameId, bool testMode) override;
  /// Initialised and no panel up.
  bool isReady(std::string_view placement) const override;
  void show(std::string_view placement, Callback done) override;

  bool showing() const { return showing_; }
  /// Real seconds left on the countdown of the show up now (0 when none is).
  double remaining() const;
  /// The close button: ends the show up now as Skipped.
  void close();
  /// Where the close button is on a screen of `screen` pixels.
  static render::Rect closeButton(Vec2 screen);

  void pollInput(Engine& engine) override;
  void drawPanel(render::Draw2D& d);

 private:
  struct Due {
    Callback done;
    AdResult result;
    uint64_t frame;  // the frame it ended in; 0 for one that may be told at once
  };
  void end(AdResult result, bool atFrameStart);

  Engine& engine_;
  double seconds_;
  bool initialised_ = false;
  bool showing_ = false;
  double shownAt_ = 0;
  std::string placement_;
  Callback done_;
  // Shows that ended (or could not start) wait here for a frame's start.
  std::vector<Due> due_;
  render::Subscription overlay_;
};

/// Installs the desktop provider as the engine's `RewardedAds` and as a system (replacing an
/// earlier provider), drawing through the engine's renderer; returns it. Install after the UI.
DesktopAds& installDesktopAds(Engine& engine, double seconds = DesktopAds::kDefaultSeconds);

}  // namespace bolt::ads
