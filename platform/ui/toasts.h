#pragma once
// Toasts: short notices over everything, one after another, recorded for tests and the driver.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/render/draw2d.h"

namespace bolt {
class Engine;
}

namespace bolt::ui {

/// How long a notice stays up, in real seconds.
inline constexpr double kShortToastSeconds = 2.0;
inline constexpr double kLongToastSeconds = 3.5;

/// One notice as it was shown. Notices queue: each one is up from `from` until `until`,
/// which starts when it was asked for or when the one before it went away, if later.
struct Toast {
  std::string text;
  bool isLong = false;
  double shownAt = 0;  ///< real seconds since start (Time::unscaledTime) when asked for
  double from = 0;
  double until = 0;
};

/// The notice service. Time here is real time, so a paused game (time scale 0) still sees its
/// notices come and go. Drawing is the UI back-end's: it asks `onScreen` each frame.
class Toasts {
 public:
  /// Reads the time from `clock`, which must outlive the service (the engine's does).
  explicit Toasts(const Time& clock) : clock_(clock) {}

  void show(std::string text, bool isLong = false);
  /// Every notice shown so far, in order (the oldest are dropped past kKeep).
  const std::vector<Toast>& shown() const { return shown_; }
  /// The notice up now, or null.
  const Toast* onScreen() const;

  static constexpr std::size_t kKeep = 10000;

 private:
  const Time& clock_;
  std::vector<Toast> shown_;
};

/// How a notice looks on a screen of `screen` pixels: sized for the screen height like the
/// canvases (a 1080-line screen is the reference).
struct ToastLook {
  float fontSize = 30;
  float padding = 24;
  float maxTextWidth = 0;  ///< the text wraps past this
};
ToastLook toastLook(Vec2 screen);

/// The box of a notice whose text measures `text` pixels: centred across, its bottom edge just
/// above the screen's, so it stays below the buttons along the foot of a centred dialog (the
/// result screen's HOME and NEXT) instead of covering them.
render::Rect toastBox(Vec2 screen, Vec2 text);

/// Installs the service; returns it.
Toasts& installToasts(Engine& engine);

/// The engine's toasts (installed at start-up; a missing service is a programming error, see
/// `Engine::require`).
Toasts& toasts(Engine& engine);

}  // namespace bolt::ui
