/*
 * Registers the screenshot command, which has the renderer write to the named file and answers
 * with that same name.
 */
#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"
#include "platform/render/renderer.h"

namespace bolt::app {

void addRenderCommands(Driver& driver) {
  driver.addCommand("screenshot", [](Driver& d, const Json& command) -> Reply {
    Args args(command);
    const std::string file = args.string("file");
    if (!args.ok()) return args.error();
    if (file.empty()) return fail("\"file\" must name a file");
    // Looked up on each command, so a renderer installed after registration is still found.
    auto* renderer = d.engine().service<render::Renderer>();
    if (!renderer) return fail("no renderer is installed");
    if (auto r = renderer->screenshot(file); !r) return fail(r.error());
    return valueReply(file);
  });
}

}  // namespace bolt::app
