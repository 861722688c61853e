#include "platform/kits/minimap/minimap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::kits::minimap {

namespace {

/// Heading about the vertical axis in radians, 0 along +z, from the object's forward.
float headingOf(const Object& o) {
  const Vec3 f = o.forward();
  return std::atan2(f.x, f.z);
}

render::Rect squareAt(Vec2 centre, float side) { return {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side}; }

}  // namespace

Vec2 MiniMap::mapPoint(render::Rect rect, Vec3 centre, float yawDegrees, Vec3 world) const {
  float dx = world.x - centre.x;
  float dz = world.z - centre.z;
  if (rotateWithTarget) {
    // Turn the map so the target's heading points up.
    const float a = glm::radians(yawDegrees);
    const float c = std::cos(a), s = std::sin(a);
    const float rx = dx * c - dz * s;
    const float rz = dx * s + dz * c;
    dx = rx;
    dz = rz;
  }
  const float r = std::max(range, 1e-3f);
  const Vec2 mid{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  return {mid.x + dx / r * rect.w * 0.5f, mid.y - dz / r * rect.h * 0.5f};
}

void MiniMap::draw(render::Draw2D& d, const ui::WidgetPlace& place) {
  const render::Rect rect = place.rect;
  if (rect.w <= 0 || rect.h <= 0) return;
  d.fillRect(rect, background);
  Object* followed = target.get();
  if (!followed) return;

  const Vec3 centre = followed->position();
  const float heading = headingOf(*followed);
  const float yaw = glm::degrees(heading);
  const float unit = place.scale.x;
  d.pushClip(rect);
  for (MiniMapMarker* m : MarkerRoster::of(engine()).live()) {
    if (!m->isActiveAndEnabled()) continue;
    Object* t = m->target.get();
    if (!t || !t->activeInHierarchy()) continue;
    const Vec2 p = mapPoint(rect, centre, yaw, t->position());
    // Only markers whose point lies on the map; a marker straddling the edge is cut by the clip.
    if (p.x < rect.x || p.x > rect.x + rect.w || p.y < rect.y || p.y > rect.y + rect.h) continue;
    d.fillRect(squareAt(p, m->size * unit), m->color);
  }
  const Vec2 mid{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  const float side = selfSize * unit;
  // The followed object is a dot with a smaller nose pointing where it faces.
  const Vec2 facing = rotateWithTarget ? Vec2(0, -1) : Vec2(std::sin(heading), -std::cos(heading));
  d.fillRect(squareAt(mid, side), selfColor);
  d.fillRect(squareAt(mid + facing * side * 0.75f, side * 0.5f), selfColor);
  d.popClip();
}

void MiniMap::reflect() {
  Registry::get()
      .type<MiniMap>("MiniMap")
      .base<ui::Widget>()
      .field("target", &MiniMap::target)
      .field("range", &MiniMap::range)
      .field("rotateWithTarget", &MiniMap::rotateWithTarget)
      .field("background", &MiniMap::background)
      .field("selfColor", &MiniMap::selfColor)
      .field("selfSize", &MiniMap::selfSize);
}

void MiniMapMarker::created() {
  if (followSelfAtStart && !target.get()) target = object().ref();
  MarkerRoster::of(engine()).add(*this);
}

void MiniMapMarker::destroyed() {
  if (auto* roster = engine().service<MarkerRoster>()) roster->remove(*this);
}

bool MiniMapMarker::hasTarget() const { return target.get() != nullptr; }

void MiniMapMarker::reflect() {
  Registry::get()
      .type<MiniMapMarker>("MiniMapMarker")
      .field("target", &MiniMapMarker::target)
      .field("color", &MiniMapMarker::color)
      .field("size", &MiniMapMarker::size)
      .field("followSelfAtStart", &MiniMapMarker::followSelfAtStart)
      .op("clearTarget", &MiniMapMarker::clearTarget);
}

MiniMapMarker* markerOnOrAbove(Object& object) { return object.getInParent<MiniMapMarker>(); }

void MarkerRoster::add(MiniMapMarker& m) { markers_.emplace_back(&m); }

void MarkerRoster::remove(const MiniMapMarker& m) {
  std::erase_if(markers_, [&](const CompRef<MiniMapMarker>& r) { return r.get() == &m || !r.get(); });
}

std::vector<MiniMapMarker*> MarkerRoster::live() {
  std::vector<MiniMapMarker*> out;
  out.reserve(markers_.size());
  std::erase_if(markers_, [&](const CompRef<MiniMapMarker>& r) {
    MiniMapMarker* m = r.get();
    if (m) out.push_back(m);
    return m == nullptr;
  });
  return out;
}

MarkerRoster& MarkerRoster::install(Engine& engine) { return engine.setService(std::make_shared<MarkerRoster>()); }

MarkerRoster& MarkerRoster::of(Engine& engine) {
  return engine.require<MarkerRoster>("mini-map marker roster", "kits::minimap::MarkerRoster::install(engine)",
                                      [] { return std::make_shared<MarkerRoster>(); });
}

}  // namespace bolt::kits::minimap
