#pragma once
// The mini-map kit: a small top-down map of the area around a followed object, with markers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/kits/minimap/map_geometry.h"
#include "platform/kits/minimap/street_map.h"
#include "platform/ui/widget.h"

namespace bolt::kits::minimap {

/// The map itself, on a UI object whose rectangle it fills: it centres on `target` (the
/// followed object) and draws every enabled marker whose target is set and lies within
/// `range` world units. A `target` that is unset, removed or inactive is replaced by the first
/// active object tagged `followTag` (the hero back on its feet), so code that swaps what is
/// followed (the hero into a car) just writes `target`. No target at all draws an empty map.
///
/// World +x is right on the map and world +z is up, unless the map turns: with the ground
/// direction of `rotateWith` (a camera's object), else of the main camera when
/// `rotateWithMainCamera`, else of the target when `rotateWithTarget`, pointing up.
/// Markers of inactive objects, or following inactive objects, are not drawn (a hero hidden in
/// a car has no dot of its own).
///
/// What the scene switches on beyond the plain map: `streets` (a root whose lane lines on
/// `streetMaterial` become light strips, gathered once), `headingArrow` (the followed object as
/// an arrow where it faces rather than a dot), `objectiveScale` / `objectiveHalo` /
/// `objectiveBlinkSeconds` (objective markers larger, with a blinking halo) and `edgeArrows`
/// (an objective off the map shows as an arrow on the map's edge, pointing its way).
class MiniMap : public ui::Widget {
 public:
  ObjectRef target;
  std::string followTag = "Player";
  float range = 60.0f;  ///< world units from the centre to the map's edge
  bool rotateWithTarget = false;
  ObjectRef rotateWith;
  bool rotateWithMainCamera = false;
  Vec4 background{0.05f, 0.08f, 0.12f, 0.75f};
  Vec4 selfColor{1, 1, 1, 1};
  float selfSize = 12.0f;  ///< canvas units of the followed object's dot or arrow
  bool headingArrow = false;

  ObjectRef streets;
  MaterialRef streetMaterial;
  float streetWidth = 10.0f;  ///< world units across a street
  Vec4 streetColor{0.75f, 0.78f, 0.82f, 0.55f};

  float objectiveScale = 1.0f;
  Vec4 objectiveHalo{1, 1, 1, 0};  ///< drawn behind objective markers; clear draws none
  float objectiveBlinkSeconds = 0;  ///< the halo's on-and-off period in real time; 0 keeps it on
  bool edgeArrows = false;
  float edgeArrowSize = 16.0f;  ///< canvas units

  /// The object the map centres on now, after the re-find described above; null for none.
  Object* followed();
  /// The ground heading (radians) the map shows up, for a map centred on `followed`.
  float upHeading(const Object& followed) const;
  /// The map laid over `rect` around `followed` as it is now.
  MapFrame frameFor(render::Rect rect, const Object& followed) const;

  void draw(render::Draw2D& d, const ui::WidgetPlace& place) override;
  void destroyed() override;

  static void reflect();

 private:
  void drawStreets(render::Draw2D& d, const MapFrame& frame);
  void releasePicture();
  bool haloShown() const;

  std::vector<StreetStrip> strips_;
  std::optional<ObjectRef> stripsOf_;  ///< the `streets` the strips were gathered from
  std::vector<uint8_t> pixels_;
  render::TextureHandle picture_;
  render::Draw2D* uploadedTo_ = nullptr;
  std::optional<MapFrame> painted_;  ///< the view the picture shows, to repaint only when it moves
};

/// A marker on the map. It follows `target` (by default its own object once it starts);
/// clearing the target takes the marker off the map, which is how objectives say "done".
/// `objective` markers are what the player is sent to (the map makes them stand out, the
/// objective pointer points at them); `enemy` marks a fighter to beat (the pointer's choice
/// when no objective is left).
class MiniMapMarker : public Component {
 public:
  ObjectRef target;
  Vec4 color{1.0f, 0.85f, 0.1f, 1.0f};
  float size = 14.0f;  ///< pixels on the map (canvas units, scaled with the map's canvas)
  /// When true (the default) an unset target is filled with the marker's own object at start.
  bool followSelfAtStart = true;
  bool objective = true;
  bool enemy = false;

  void created() override;
  void destroyed() override;
  /// Takes the marker off the map.
  void clearTarget() { target = ObjectRef{}; }
  bool hasTarget() const;
  /// The followed object when the marker shows: enabled, target set and active; else null.
  Object* shownTarget() const;

  static void reflect();
};

/// The markers an engine has created and not yet removed, in creation order; maps read it.
/// Kept as a service so a map never walks the whole scene to find a handful of markers.
class MarkerRoster {
 public:
  void add(MiniMapMarker& m);
  void remove(const MiniMapMarker& m);
  /// Live markers; stale entries are dropped on the way.
  std::vector<MiniMapMarker*> live();

  /// Installs the engine's roster; before any marker is created.
  static MarkerRoster& install(Engine& engine);
  /// The engine's roster; a missing one is a programming error (`Engine::require`).
  static MarkerRoster& of(Engine& engine);

 private:
  std::vector<CompRef<MiniMapMarker>> markers_;
};

/// The marker on `object` or, failing that, on its nearest parent that has one; null when none.
MiniMapMarker* markerOnOrAbove(Object& object);

}  // namespace bolt::kits::minimap
