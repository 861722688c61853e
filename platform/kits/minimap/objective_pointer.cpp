/*
 * Points the player at the nearest objective, or at an enemy when that is allowed and no objective
 * shows, with an arrow and a distance label. draw picks a camera, lets goal choose a marker from
 * the mini-map's MarkerRoster and projects the target: a point inside the screen margin gets an
 * arrow hanging over it, anything else an arrow near the screen's edge. The choice is not stored,
 * so the goal can change from one draw to the next.
 */
#include "platform/kits/minimap/objective_pointer.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/minimap/map_geometry.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/render/camera.h"

namespace bolt::kits::minimap {

namespace {

// Markers without a shown target are passed over. The comparison is strict, so of two equally
// distant markers the earlier in the list wins; null means none qualified.
MiniMapMarker* nearest(std::span<MiniMapMarker* const> markers, Vec3 from, bool objectives) {
  MiniMapMarker* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (MiniMapMarker* m : markers) {
    if (!(objectives ? m->objective : m->enemy)) continue;
    Object* t = m->shownTarget();
    if (!t) continue;
    const float d = glm::length(t->position() - from);
    if (d < bestDistance) {
      best = m;
      bestDistance = d;
    }
  }
  return best;
}

// Falls back to the main camera when the reference is unset, its object is inactive, or its camera
// is missing or disabled.
render::Camera* cameraOf(ObjectRef ref, Engine& engine) {
  if (Object* o = ref.get(); o && o->activeInHierarchy())
    if (auto* cam = o->get<render::Camera>(); cam && cam->enabled()) return cam;
  return render::Camera::main(engine);
}

/// Text with a dark shadow, centred on `at`.
void label(render::Draw2D& d, Vec2 at, const std::string& text, float size, Color color) {
  render::TextStyle style;
  style.size = size;
  style.bold = true;
  style.align = render::HAlign::Center;
  style.valign = render::VAlign::Middle;
  // The box is centred on `at` and sized from the font; the shadow uses the same box moved by 2
  // pixels and is drawn first, so the coloured text lies on top.
  const render::Rect box{at.x - size * 4, at.y - size, size * 8, size * 2};
  style.color = {0, 0, 0, 0.8f};
  d.text({box.x + 2, box.y + 2, box.w, box.h}, text, style);
  style.color = color;
  d.text(box, text, style);
}

}  // namespace

// Any shown objective beats every enemy, however near: an objective 200 units away is chosen over
// an enemy at 5.
MiniMapMarker* currentObjective(std::span<MiniMapMarker* const> markers, Vec3 from, bool enemiesToo) {
  if (MiniMapMarker* m = nearest(markers, from, true)) return m;
  return enemiesToo ? nearest(markers, from, false) : nullptr;
}

Object* ObjectivePointer::origin() {
  if (Object* o = from.get(); o && o->activeInHierarchy()) return o;
  return fromTag.empty() ? nullptr : engine().findWithTag(fromTag);
}

MiniMapMarker* ObjectivePointer::goal() {
  // Distances are measured from the origin object, else from the camera, else from the world's
  // zero point.
  Vec3 at{0};
  if (Object* o = origin()) at = o->position();
  else if (render::Camera* cam = cameraOf(camera, engine())) at = cam->object().position();
  const std::vector<MiniMapMarker*> markers = MarkerRoster::of(engine()).live();
  return currentObjective(markers, at, enemiesWhenNoObjective);
}

void ObjectivePointer::draw(render::Draw2D& d, const ui::WidgetPlace& place) {
  render::Camera* cam = cameraOf(camera, engine());
  MiniMapMarker* m = cam ? goal() : nullptr;
  Object* target = m ? m->shownTarget() : nullptr;
  if (!target) return;

  const Vec2 screen = d.screenSize();
  const render::Rect bounds{0, 0, screen.x, screen.y};
  const float unit = place.scale.x;
  const float length = size * unit;
  // A marker flagged as both objective and enemy takes the objective colour.
  const Color shown = m->objective ? color : enemyColor;
  const Vec3 over = target->position() + Vec3(0, height, 0);
  Object* measuredFrom = origin();
  // Measured to the target itself, not to the raised point `over`, so `height` does not add to the
  // number shown.
  const float metres = glm::length(target->position() - (measuredFrom ? measuredFrom->position() : cam->object().position()));
  const std::string distance = fmt::format("{:.0f} m", metres);

  const float margin = edgeMargin * unit;
  const render::Rect inside{margin, margin, screen.x - 2 * margin, screen.y - 2 * margin};
  const std::optional<Vec3> p = cam->worldToScreenPoint(over, screen);
  if (p && inside.contains(Vec2(p->x, p->y))) {
    // In view: an arrow hanging over the goal, pointing down at it, the distance above.
    const Vec2 tip{p->x, p->y};
    fillConvex(d, arrowHead(tip, {0, 1}, length), bounds, shown);
    label(d, tip - Vec2(0, length + fontSize * unit * 0.7f), distance, fontSize * unit, shown);
    return;
  }
  // Out of view: which way to turn, from the goal's place in the camera's own frame (x right,
  // y up, z ahead), so a goal behind still points to the side it lies on.
  const Vec3 local = cam->object().inverseTransformPoint(over);
  // Screen y grows downwards while the camera's y grows upwards, hence the minus: a goal at local
  // (3, 1, -5) gives (3, -1), to the right and slightly up.
  Vec2 direction = p ? Vec2(p->x, p->y) - screen * 0.5f : Vec2(local.x, -local.y);
  // A goal straight behind leaves almost no direction, and normalizing zero would give no usable
  // result; the arrow then points down.
  if (glm::length(direction) < 1e-3f) direction = {0, 1};
  const Vec2 centre = screen * 0.5f;
  // Width plus height reaches past the border in any direction: on a 1920 by 1080 screen it is
  // 3000 pixels, while a corner is about 1101 from the centre. clampToEdge therefore brings the
  // tip back to the margin.
  const Vec2 tip = clampToEdge(bounds, centre, centre + glm::normalize(direction) * (screen.x + screen.y), margin);
  fillConvex(d, arrowHead(tip, direction, length), bounds, shown);
  // The distance sits just inside the arrow's base, clear of it whichever way the arrow points.
  const Vec2 text = d.measureText(distance, fontSize * unit, 0, true);
  const Vec2 n = glm::normalize(direction);
  // Half the text's extent along the arrow: a label of 60 by 20 needs 30 when the arrow points
  // sideways, but 10 when it points up or down.
  const float reach = std::abs(n.x) * text.x * 0.5f + std::abs(n.y) * text.y * 0.5f;
  label(d, tip - n * (length + reach + 4.0f * unit), distance, fontSize * unit, shown);
}

void ObjectivePointer::reflect() {
  Registry::get()
      .type<ObjectivePointer>("ObjectivePointer")
      .base<ui::Widget>()
      .field("camera", &ObjectivePointer::camera)
      .field("from", &ObjectivePointer::from)
      .field("fromTag", &ObjectivePointer::fromTag)
      .field("enemiesWhenNoObjective", &ObjectivePointer::enemiesWhenNoObjective)
      .field("height", &ObjectivePointer::height)
      .field("size", &ObjectivePointer::size)
      .field("edgeMargin", &ObjectivePointer::edgeMargin)
      .field("fontSize", &ObjectivePointer::fontSize)
      .field("color", &ObjectivePointer::color)
      .field("enemyColor", &ObjectivePointer::enemyColor);
}

}  // namespace bolt::kits::minimap
