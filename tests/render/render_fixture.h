#pragma once
// A small engine with the render types registered and a content folder of real files.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/render/material.h"
#include "platform/render/register_render.h"
#include "platform/render/render_world.h"
#include "tests/support/temp_dir.h"

namespace bolt::test {

/// An engine whose scene library and materials read `content` (a temp folder the test fills),
/// with the render component types registered and the render world they join (a test installs
/// the renderer it wants).
class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() {
    render::registerRenderTypes();
    engine.log().echo = false;
    render::RenderWorld::install(engine);
    render::MaterialLibrary::install(engine, content.path());
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "materials");
    write("build.json", R"({"scenes": ["Empty"]})");
    write("scenes/Empty.json", R"({"objects": []})");
  }

  void write(const std::string& relative, const std::string& text) { std::ofstream(content / relative) << text; }

  /// Installs the library and loads one scene file written as `text`.
  void loadScene(const std::string& text) {
    write("scenes/Test.json", text);
    write("build.json", R"({"scenes": ["Test"]})");
    auto library = std::make_shared<data::SceneLibrary>(content.path());
    ASSERT_TRUE(library->install(engine));
    auto r = engine.scenes().loadNow("Test");
    ASSERT_TRUE(r) << r.error();
  }

  bool logged(const std::string& part) {
    for (const std::string& l : engine.log().lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  TempDir content;
  Engine engine;
};

}  // namespace bolt::test
