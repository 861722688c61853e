// Fuzzes a level file as the game meets it: read from the content folder's levels with the
// game's own types and templates, built into the running scene with the game's services, and
// played for a few frames. No text may crash it; a failed load takes back what it built.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "tests/support/game_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bolt::Engine engine;
  engine.log().echo = false;
  bolt::test::GameServices services(engine);
  auto library = engine.service<bolt::data::SceneLibrary>();
  if (!library) std::abort();
  bolt::Scene& scene = engine.activeScene();
  const std::size_t before = scene.roots().size();
  bolt::data::LoadOptions options;
  options.outsideRefsAllowed = true;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto loaded = library->loadSource(engine, scene, "levels/level_fuzz.json", text, options);
  if (!loaded) {
    if (scene.roots().size() != before) std::abort();
    return 0;
  }
  for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60.0f);
  while (scene.roots().size() > before) engine.destroyNow(scene.roots().back());
  return 0;
}
