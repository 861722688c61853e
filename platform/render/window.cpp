/*
 * Opens an SDL window with an OpenGL context, hands its events to listeners and changes its mode
 * and size. The video subsystem, window and context are acquired in that order and released in
 * reverse, both when opening fails and in the destructor. pumpEvents acts on close requests and
 * fullscreen keys before passing the same event on. Subscriptions hold the listener list weakly,
 * so cancelling one after the window has gone does nothing.
 */
#include "platform/render/window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace bolt::render {

struct Window::Listeners {
  struct Entry {
    uint64_t id;
    EventListener listener;
  };
  std::vector<Entry> entries;
  // Ids only count up, so an old subscription cannot remove a later listener.
  uint64_t nextId = 1;
};

namespace {

Error sdlError(const char* what) { return fail(std::string(what) + ": " + SDL_GetError()); }

bool isFullscreenKey(const SDL_Event& e) {
  // Key repeats are ignored, or holding F11 would keep flipping the mode.
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

}  // namespace

Result<std::unique_ptr<Window>> Window::open(const WindowDesc& desc) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return sdlError("cannot start SDL video");
  // SDL counts subsystem starts, so each successful start needs one matching quit.
  auto quitVideo = [] { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); };

  // These attributes must be set before the window is created, because SDL uses them to choose its
  // pixel format.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, desc.width), std::max(1, desc.height), flags);
  if (!w) {
    // The message is taken before the clean-up, whose SDL calls could replace it.
    Error e = sdlError("cannot open a window");
    quitVideo();
    return e;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    Error e = sdlError("no OpenGL 3.3 core context");
    SDL_DestroyWindow(w);
    quitVideo();
    return e;
  }
  // epoxy reports 3.3 as 33 and needs a current context, which SDL_GL_CreateContext has just
  // provided.
  if (epoxy_gl_version() < 33) {
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    quitVideo();
    return fail("the OpenGL context is older than 3.3");
  }
  // From here the Window owns both handles and the video start, and its destructor releases them.
  std::unique_ptr<Window> window(new Window(w, ctx));
  // The result is ignored, so a driver that refuses vsync does not stop the window from opening.
  window->setVsync(desc.vsync);
  return window;
}

Window::Window(SDL_Window* window, SDL_GLContext context)
    : window_(window), context_(context), listeners_(std::make_shared<Listeners>()) {}

Window::~Window() {
  // Clearing first destroys the stored callbacks while the window and context still exist.
  listeners_->entries.clear();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Subscription Window::addEventListener(EventListener listener) {
  const uint64_t id = listeners_->nextId++;
  listeners_->entries.push_back({id, std::move(listener)});
  return Subscription([weak = std::weak_ptr<Listeners>(listeners_), id] {
    if (auto l = weak.lock()) std::erase_if(l->entries, [id](const Listeners::Entry& e) { return e.id == id; });
  });
}

void Window::pumpEvents() {
  SDL_Event e;
  std::vector<uint64_t> ids;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closeRequested_ = true;
    // The id check keeps the closing of another SDL window from ending this one; SDL_QUIT counts
    // regardless of window.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
        e.window.windowID == SDL_GetWindowID(window_))
      closeRequested_ = true;
    if (isFullscreenKey(e)) toggleFullscreen();
    // Listeners may subscribe or unsubscribe from inside a call: walk a snapshot of the ids.
    ids.clear();
    // A listener added during an event first hears the next one, and one dropped before its turn
    // is skipped.
    for (const auto& entry : listeners_->entries) ids.push_back(entry.id);
    for (uint64_t id : ids) {
      auto& list = listeners_->entries;
      auto it = std::find_if(list.begin(), list.end(), [id](const Listeners::Entry& x) { return x.id == id; });
      if (it == list.end()) continue;
      // The copy keeps the callback alive if it drops its own subscription, or if adding a
      // listener moves the entries.
      EventListener call = it->listener;
      call(e);
    }
  }
}

// SDL's desktop fullscreen flag contains the plain fullscreen bit, so this test covers both modes.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::setFullscreen(bool on) {
  if (on == fullscreen()) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::setWindowedSize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
  if (!fullscreen()) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

Size Window::desktopSize() const {
  SDL_DisplayMode mode{};
  // A failed lookup returns a negative index, which becomes display 0.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return Size{1280, 720};
  return Size{mode.w, mode.h};
}

// The swap interval belongs to the current GL context, so this window's context must be current.
bool Window::setVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

int Window::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // The minimum of 1 lets callers divide by the size even when the drawable reports 0.
  return std::max(1, w);
}

int Window::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return std::max(1, h);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace bolt::render
