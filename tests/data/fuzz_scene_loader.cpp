// Fuzzes the scene loader: no input may crash it or leave objects behind, and whatever loads
// must dump to a file that loads again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "tests/data/test_types.h"

namespace {

/// A content folder with a template and a level for inputs to copy and include.
const std::filesystem::path& contentRoot() {
  static const std::filesystem::path root = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bolt_fuzz_XXXXXX").string();
    std::filesystem::path r = mkdtemp(tmpl.data());
    std::filesystem::create_directories(r / "templates");
    std::filesystem::create_directories(r / "levels");
    std::ofstream(r / "templates" / "Missile.json")
        << R"({"objects": [{"name": "Missile", "components": [{"type": "Gadget", "fields": {"target": "./Tip"}}],
              "children": [{"name": "Tip", "components": [{"type": "Square"}]}]}]})";
    std::ofstream(r / "levels" / "l.json") << R"({"objects": [{"name": "Level", "children": [{"name": "Gate"}]}]})";
    return r;
  }();
  return root;
}

void clear(bolt::Engine& e, bolt::Scene& s) {
  while (!s.roots().empty()) e.destroyNow(s.roots().back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  datatest::registerTypes();
  bolt::Engine engine;
  engine.log().echo = false;
  bolt::data::SceneLibrary library(contentRoot());
  bolt::Scene scene(engine, "Fuzz", true);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto r = library.loadSource(engine, scene, "scenes/Fuzz.json", text);
  if (!r) {
    if (!scene.roots().empty()) std::abort();  // a failed load must take back what it built
    return 0;
  }
  const std::string dump = bolt::data::dumpScene(scene).dump();
  bolt::Scene again(engine, "Again", true);
  auto r2 = library.loadSource(engine, again, "scenes/Again.json", dump);
  // Template copies deepen the tree without deepening the file, so only the depth limit may differ.
  if (!r2 && r2.error().find("nest too deep") == std::string::npos) std::abort();
  clear(engine, again);
  clear(engine, scene);
  return 0;
}
