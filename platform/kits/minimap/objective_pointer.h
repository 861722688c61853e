#pragma once
// ObjectivePointer: the HUD's marker over the current objective, or an arrow to it at the
// screen's edge.
#include <span>
#include <string>

#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/ui/widget.h"

namespace bolt::kits::minimap {

class MiniMapMarker;

/// The marker the player is sent to now: the nearest shown objective marker to `from`, else,
/// when `enemiesToo`, the nearest shown enemy marker; null when none is left.
MiniMapMarker* currentObjective(std::span<MiniMapMarker* const> markers, Vec3 from, bool enemiesToo);

/// Points at `currentObjective` of the engine's markers, measured from `from` (unset or
/// inactive: the first active object tagged `fromTag`, else the camera). While the goal is in
/// view, an arrow hangs `height` world units over it with its distance in metres; out of view
/// or behind the camera, an arrow at the screen's edge (`edgeMargin` in) points its way, with
/// the distance beside it. It draws over the whole screen wherever its object sits, so put it
/// under the HUD object it should show and hide with. It looks through `camera` (unset or
/// inactive: the main camera); without a camera or a goal it draws nothing.
class ObjectivePointer : public ui::Widget {
 public:
  ObjectRef camera;
  ObjectRef from;
  std::string fromTag = "Player";
  bool enemiesWhenNoObjective = true;
  float height = 2.4f;
  float size = 30.0f;        ///< canvas units of the arrow
  float edgeMargin = 24.0f;  ///< canvas units between the edge arrow's tip and the screen's edge
  float fontSize = 22.0f;    ///< canvas units
  Color color{0.25f, 0.92f, 1.0f, 1.0f};
  Color enemyColor{1.0f, 0.3f, 0.2f, 1.0f};

  /// The goal now (see currentObjective); null for none.
  MiniMapMarker* goal();

  void draw(render::Draw2D& d, const ui::WidgetPlace& place) override;

  static void reflect();

 private:
  Object* origin();
};

}  // namespace bolt::kits::minimap
