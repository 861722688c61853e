#pragma once
// Materials: colour, emission and glossiness, read from content/materials/<name>.json.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/result.h"

namespace bolt::render {

/// How a surface looks. A colour alpha below 1 draws it see-through, after the solid ones.
struct Material {
  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};  ///< added light, not lit by the sun
  float glossiness = 0.5f;     ///< 0 matt .. 1 mirror-sharp highlight
  bool operator==(const Material&) const = default;

  /// Registers the record (the file format is its fields).
  static void reflect();
};

/// Which named property a run-time change sets. The game's own names ("_Color",
/// "_EmissionColor", "_Glossiness") and the short ones ("color", "emission", "glossiness").
enum class MaterialProperty { Color, Emission, Glossiness };
std::optional<MaterialProperty> materialPropertyFromName(std::string_view name);

/// The material catalogue: "material:name" is content/materials/name.json, read on first use
/// and kept. An engine service, installed at start-up over the content folder.
class MaterialLibrary {
 public:
  /// `log` (where a missing or bad file is reported) must outlive the library; the engine's
  /// does, for the engine's service.
  MaterialLibrary(std::filesystem::path contentRoot, Log& log);

  /// Installs (or replaces) the engine's materials, read from `contentRoot`/materials.
  static MaterialLibrary& install(Engine& engine, std::filesystem::path contentRoot);
  /// The engine's materials; a missing service is a programming error (`Engine::require`).
  static MaterialLibrary& of(Engine& engine);

  /// The material at the address; a missing or bad file logs once and gives the fallback
  /// (magenta, so it shows), an empty address the default white material.
  const Material& get(std::string_view address);
  /// Reads and checks the file behind an address without keeping it.
  Result<Material> load(std::string_view address) const;
  /// Parses one material file's text; `fileName` names it in messages.
  static Result<Material> parse(std::string_view text, std::string_view fileName);

  static const Material& fallback();
  static const Material& defaultMaterial();

 private:
  std::filesystem::path root_;
  Log& log_;
  std::unordered_map<std::string, std::unique_ptr<Material>> cache_;
};

}  // namespace bolt::render
