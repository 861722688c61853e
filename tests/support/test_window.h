#pragma once
// A real window for the tests that need one (GL pixels, window events), under Xvfb in CI.
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/window.h"

namespace bolt::test {

/// A window of the given size without vsync, or the reason there is none (no DISPLAY, no GL
/// 3.3 context): the test skips with it. Mesa's GL driver stays loaded for the rest of the
/// process, so the leak check at exit does not see it unload (see tests/lsan.supp).
Result<std::shared_ptr<render::Window>> openTestWindow(int width, int height);

/// Makes `window` the engine's window service and its first system, as the game does.
void attachWindow(Engine& engine, const std::shared_ptr<render::Window>& window);

/// The window plus a GL renderer installed on `engine`.
Result<std::shared_ptr<render::GlRenderer>> installGlRenderer(Engine& engine, const std::shared_ptr<render::Window>& window);

}  // namespace bolt::test
