#include "tests/support/test_window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>

namespace bolt::test {

namespace {

// Mesa unloads its driver when the last context goes; loaded with RTLD_NODELETE it stays, so
// what it keeps until exit is reported against a named library the suppressions can match.
void pinGlDriver() {
  static const bool pinned = [] {
    for (const char* lib : {"libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    // SDL's own reference to the GL library, so closing the last window does not unload it.
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  }();
  (void)pinned;
}

}  // namespace

Result<std::shared_ptr<render::Window>> openTestWindow(int width, int height) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return fail("no DISPLAY: run under Xvfb (scripts/test starts one)");
  pinGlDriver();
  render::WindowDesc desc;
  desc.title = "Bolt City test";
  desc.width = width;
  desc.height = height;
  desc.vsync = false;
  auto w = render::Window::open(desc);
  if (!w) return fail("no window: " + w.error());
  return std::shared_ptr<render::Window>(std::move(*w));
}

void attachWindow(Engine& engine, const std::shared_ptr<render::Window>& window) {
  engine.setService<render::Window>(window);
  engine.addSystem(window.get());
}

Result<std::shared_ptr<render::GlRenderer>> installGlRenderer(Engine& engine, const std::shared_ptr<render::Window>& window) {
  attachWindow(engine, window);
  auto r = render::GlRenderer::create(window);
  if (!r) return fail(r.error());
  render::install(engine, *r);
  return *r;
}

}  // namespace bolt::test
