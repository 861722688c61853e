#pragma once
// A temporary content folder and an engine with the test types, for the data tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "tests/data/test_types.h"

namespace datatest {

using namespace bolt;

/// The template most tests copy: a root with a self reference and a few same-named children.
inline constexpr const char* kMissile = R"({"objects": [{
  "name": "Missile", "tag": "Hazard", "position": [0, 1, 0],
  "components": [{"type": "Gadget", "fields": {"speed": 5, "target": "/Missile/Tip"}}],
  "children": [
    {"name": "Tip", "components": [{"type": "Gadget", "fields": {"count": 1, "target": ".."}}]},
    {"name": "Fins", "children": [{"name": "Fin"}, {"name": "Fin"}]}
  ]}]})";

/// A content folder in a fresh temporary directory, removed afterwards.
class TempContent {
 public:
  TempContent() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bolt_data_XXXXXX").string();
    root_ = mkdtemp(tmpl.data());
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  void write(const std::string& rel, const std::string& text) const {
    const auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

/// An engine with the test types and a library over a temporary content folder.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTypes();
    engine.log().echo = false;
  }

  /// Loads `text` as scenes/<name>.json into a fresh dormant scene kept by the fixture.
  Result<void> load(const std::string& text, const std::string& name = "Test") {
    content.write("scenes/" + name + ".json", text);
    return library.loadScene(engine, scene(), name);
  }
  Scene& scene() {
    if (!scene_) scene_ = std::make_unique<Scene>(engine, "Test", true);
    return *scene_;
  }
  Object* at(std::string_view path) { return scene().findPath(path); }
  /// The object at `path`; a missing one fails the test (gtest reports the exception).
  Object& obj(std::string_view path) {
    Object* o = at(path);
    if (!o) throw std::runtime_error("no object at " + std::string(path));
    return *o;
  }
  template <class T>
  T& comp(std::string_view path) {
    T* c = obj(path).get<T>();
    if (!c) throw std::runtime_error("no such component on " + std::string(path));
    return *c;
  }

  void TearDown() override {
    // Objects of a scene the fixture made must go before the scene itself.
    if (scene_)
      while (!scene_->roots().empty()) engine.destroyNow(scene_->roots().back());
  }

  TempContent content;
  Engine engine;
  data::SceneLibrary library{content.root()};

 private:
  std::unique_ptr<Scene> scene_;
};

}  // namespace datatest
