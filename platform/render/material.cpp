/*
 * Turns a material address into a Material read from a JSON file, and remembers the outcome. get
 * looks in cache_ first, then calls load, which checks the address and reads the file, and load
 * hands the text to parse. Those two report failure through Result; get turns it into a log line
 * and the fallback material, so drawing code needs no error path.
 */
#include "platform/render/material.h"

#include <fstream>
#include <sstream>

#include "platform/data/scene_files.h"
#include "platform/data/value_json.h"

namespace bolt::render {

namespace {

constexpr std::string_view kPrefix = "material:";

// The name becomes part of a file path, so separators and the dot names are refused: they would
// lead out of the materials folder.
bool validName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

}  // namespace

void Material::reflect() {
  Registry::get()
      .record<Material>("Material")
      .field("color", &Material::color)
      .field("emission", &Material::emission)
      .field("glossiness", &Material::glossiness);
}

std::optional<MaterialProperty> materialPropertyFromName(std::string_view name) {
  if (name == "_Color" || name == "color") return MaterialProperty::Color;
  if (name == "_EmissionColor" || name == "emission") return MaterialProperty::Emission;
  if (name == "_Glossiness" || name == "glossiness") return MaterialProperty::Glossiness;
  return std::nullopt;
}

MaterialLibrary::MaterialLibrary(std::filesystem::path contentRoot, Log& log) : root_(std::move(contentRoot)), log_(log) {}

MaterialLibrary& MaterialLibrary::install(Engine& engine, std::filesystem::path contentRoot) {
  return engine.setService(std::make_shared<MaterialLibrary>(std::move(contentRoot), engine.log()));
}

MaterialLibrary& MaterialLibrary::of(Engine& engine) {
  return engine.require<MaterialLibrary>("material library", "render::MaterialLibrary::install(engine, contentRoot)",
                                         [&] { return std::make_shared<MaterialLibrary>(std::filesystem::path{}, engine.log()); });
}

const Material& MaterialLibrary::fallback() {
  static const Material m{.color = {1, 0, 1, 1}, .emission = {0.3f, 0, 0.3f, 1}, .glossiness = 0};
  return m;
}

const Material& MaterialLibrary::defaultMaterial() {
  static const Material m{};
  return m;
}

Result<Material> MaterialLibrary::parse(std::string_view text, std::string_view fileName) {
  // The record must be registered before typeOf<Material>() is dereferenced below.
  Material::reflect();
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  const data::Json j = data::Json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail(std::string(fileName) + ": malformed JSON");
  Material m;
  data::RefCodec refs;
  if (auto r = data::fromJson(&m, *typeOf<Material>(), j, refs, ""); !r) return fail(std::string(fileName) + ": " + r.error());
  return m;
}

Result<Material> MaterialLibrary::load(std::string_view address) const {
  // The prefix test runs first, so substr is not reached with an address shorter than the prefix.
  if (!address.starts_with(kPrefix) || !validName(address.substr(kPrefix.size())))
    return fail(std::string(address) + ": a material address is material:<name>");
  const std::string name(address.substr(kPrefix.size()));
  const std::string relative = "materials/" + name + ".json";
  std::ifstream in(root_ / relative, std::ios::binary);
  if (!in) return fail(std::string(address) + ": no file " + relative);
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), relative);
}

const Material& MaterialLibrary::get(std::string_view address) {
  if (address.empty()) return defaultMaterial();
  auto it = cache_.find(std::string(address));
  // A null entry is a remembered failure: it gives the fallback without reading the file or
  // logging again.
  if (it != cache_.end()) return it->second ? *it->second : fallback();
  auto loaded = load(address);
  std::unique_ptr<Material> m;
  if (loaded) {
    m = std::make_unique<Material>(*loaded);
  } else {
    log_.print("render: {}", loaded.error());
  }
  // Taken before m is moved from. The material sits on the heap behind the unique_ptr, so this
  // reference stays good when the map rehashes, and callers may hold its address.
  const Material& result = m ? *m : fallback();
  cache_.emplace(std::string(address), std::move(m));
  return result;
}

}  // namespace bolt::render
