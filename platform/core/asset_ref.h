#pragma once
// References to assets by their catalogue address ("template:Missile", "clip:explosion").
#include <string>
#include <string_view>

namespace bolt {

/// An asset address kept as text; the asset catalogue resolves it when the asset is used.
struct AssetRef {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const AssetRef&) const = default;
};

struct TemplateRef : AssetRef { static constexpr std::string_view kKind = "template"; };
struct ClipRef : AssetRef { static constexpr std::string_view kKind = "clip"; };
struct MaterialRef : AssetRef { static constexpr std::string_view kKind = "material"; };

}  // namespace bolt
