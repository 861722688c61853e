#pragma once
// Window: the SDL2 window with its OpenGL 3.3 core context, and the event pump.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/render/subscription.h"

namespace bolt::render {

/// A width and height in pixels or screen coordinates.
struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

/// How the window opens. Defaults suit the game; tests open small hidden-free windows.
struct WindowDesc {
  std::string title = "Bolt City";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;  ///< desktop-sized borderless fullscreen
  bool vsync = true;
};

/// The game's one window. Lifetime: made by `Window::open` before any other presentation
/// service, installed as the engine service `Window` (windowed runs only; headless runs have
/// none) and as the first system, so its `pollInput` pumps events before anyone reads input.
/// All calls on the main thread.
class Window : public System {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;

  /// Initialises SDL's video, opens the window and makes its GL context current. Fails with
  /// SDL's reason when there is no display or no GL 3.3 core context.
  static Result<std::unique_ptr<Window>> open(const WindowDesc& desc = {});
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Every SDL event pumped from now on goes to `listener`, in registration order, until the
  /// returned subscription is dropped. Listeners may add or drop listeners while called.
  [[nodiscard]] Subscription addEventListener(EventListener listener);

  /// Drains SDL's queue: window close and quit set `closeRequested`, F11 and Alt+Enter toggle
  /// fullscreen, then each event goes to the listeners. Called from `pollInput`.
  void pumpEvents();
  void pollInput(Engine&) override { pumpEvents(); }

  /// The window's close button (or SDL_QUIT) was used; the main loop ends after this frame.
  bool closeRequested() const { return closeRequested_; }
  void requestClose() { closeRequested_ = true; }

  bool fullscreen() const;
  void setFullscreen(bool on);
  void toggleFullscreen() { setFullscreen(!fullscreen()); }
  /// The size of the window when it is not fullscreen, in screen coordinates (clamped to at
  /// least 1 x 1). Applied at once when windowed; a fullscreen window takes it when it leaves
  /// fullscreen. The window is centred on its display again.
  void setWindowedSize(int width, int height);
  /// The size of the desktop of the display the window is on (what "desktop" sizes mean).
  Size desktopSize() const;
  /// Vsync on or off; returns false when the driver refuses (the old mode stays).
  bool setVsync(bool on);

  /// Size of what is drawn in pixels (the GL drawable), which is also the UI's screen size.
  int pixelWidth() const;
  int pixelHeight() const;
  /// Shows the frame just drawn.
  void swap();

  SDL_Window* sdlWindow() const { return window_; }

 private:
  struct Listeners;
  Window(SDL_Window* window, SDL_GLContext context);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool closeRequested_ = false;
  std::shared_ptr<Listeners> listeners_;
};

}  // namespace bolt::render
