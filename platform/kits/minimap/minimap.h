#pragma once
// The mini-map kit: a small top-down map of the area around a followed object, with markers.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/ui/widget.h"

namespace bolt::kits::minimap {

/// The map itself, on a UI object whose rectangle it fills: it centres on `target` (the
/// followed object, usually the hero) and draws every enabled marker whose target is set and
/// lies within `range` world units. A missing target draws an empty map.
/// World +x is right on the map and world +z is up, unless `rotateWithTarget` turns the map so
/// the target always faces up. Markers of inactive objects, or following inactive objects, are
/// not drawn (a hero hidden in a car has no dot of its own).
class MiniMap : public ui::Widget {
 public:
  ObjectRef target;
  float range = 60.0f;  ///< world units from the centre to the map's edge
  bool rotateWithTarget = false;
  Vec4 background{0.05f, 0.08f, 0.12f, 0.75f};
  Vec4 selfColor{1, 1, 1, 1};
  float selfSize = 12.0f;  ///< canvas units of the followed object's dot

  /// Where a world position lands on a map drawn in `rect`, centred on `centre` facing
  /// `yawDegrees` (used only with `rotateWithTarget`).
  Vec2 mapPoint(render::Rect rect, Vec3 centre, float yawDegrees, Vec3 world) const;

  void draw(render::Draw2D& d, const ui::WidgetPlace& place) override;

  static void reflect();
};

/// A marker on the map. It follows `target` (by default its own object once it starts);
/// clearing the target takes the marker off the map, which is how objectives say "done".
class MiniMapMarker : public Component {
 public:
  ObjectRef target;
  Vec4 color{1.0f, 0.85f, 0.1f, 1.0f};
  float size = 14.0f;  ///< pixels on the map (canvas units, scaled with the map's canvas)
  /// When true (the default) an unset target is filled with the marker's own object at start.
  bool followSelfAtStart = true;

  void created() override;
  void destroyed() override;
  /// Takes the marker off the map.
  void clearTarget() { target = ObjectRef{}; }
  bool hasTarget() const;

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
