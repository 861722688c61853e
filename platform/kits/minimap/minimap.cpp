/*
 * Draws a top-down map around a followed object: background, street picture, markers, then the
 * followed object itself. Markers enter a per-engine MarkerRoster when created and leave it when
 * destroyed, and draw reads that list instead of searching the scene. One MapFrame, built early in
 * draw, places streets and markers alike. The streets are cached twice, as gathered strips and as
 * an uploaded texture, and the texture is reused while the view stays within half a pixel.
 */
#include "platform/kits/minimap/minimap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace bolt::kits::minimap {

namespace {

render::Rect squareAt(Vec2 centre, float side) { return {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side}; }

bool onMap(render::Rect r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

// Upper limit in pixels for each side of the painted street picture; a larger map still draws the
// picture over its full rectangle.
constexpr int kLargestPicture = 512;

/// Whether the street picture painted for `before` still shows `now` to within half a pixel.
bool sameView(const MapFrame& before, const MapFrame& now) {
  // Half a pixel in world units: a map 240 pixels wide with a range of 60 has 2 pixels per unit,
  // so the centre may move just under 0.25 units.
  const float halfPixel = 0.5f / std::max(now.pixelsPerUnit(), 1e-3f);
  const Vec2 moved{now.centre.x - before.centre.x, now.centre.z - before.centre.z};
  const float edge = std::max(now.rect.w, now.rect.h) * 0.5f;
  // Turning shifts the picture most at its rim, so the angle is multiplied by half the longer
  // side. At 240 pixels, about 0.004 radians is enough to repaint. A heading that wraps from pi to
  // -pi also fails the test, which costs one repaint.
  return before.rect == now.rect && before.range == now.range && glm::length(moved) < halfPixel &&
         std::abs(now.upHeading - before.upHeading) * edge < 0.5f;
}

}  // namespace

Object* MiniMap::followed() {
  Object* t = target.get();
  if ((t && t->activeInHierarchy()) || followTag.empty()) return t;
  if (Object* found = engine().findWithTag(followTag)) {
    // Storing the find makes later calls return at the first test, without another search, until
    // this object goes inactive or away. If the search finds nothing, an inactive target is still
    // returned and the map stays centred on it.
    target = found->ref();
    return found;
  }
  return t;
}

// Each source that is missing or has no ground heading, such as a camera looking straight down,
// falls through to the next. The final 0 puts world +z at the top.
float MiniMap::upHeading(const Object& followedObject) const {
  if (Object* cam = rotateWith.get(); cam && cam->activeInHierarchy())
    if (auto h = groundHeading(cam->forward())) return *h;
  if (rotateWithMainCamera)
    if (render::Camera* cam = render::Camera::main(engine()))
      if (auto h = groundHeading(cam->object().forward())) return *h;
  if (rotateWithTarget) return groundHeading(followedObject.forward()).value_or(0.0f);
  return 0.0f;
}

MapFrame MiniMap::frameFor(render::Rect rect, const Object& followedObject) const {
  return {rect, followedObject.position(), range, upHeading(followedObject)};
}

bool MiniMap::haloShown() const {
  if (objectiveHalo.w <= 0) return false;
  if (objectiveBlinkSeconds <= 0) return true;
  const double t = engine().time().unscaledTime;
  // The halo shows during the first half of each period: with a period of 1 second, time 2.3 shows
  // it and 2.7 does not.
  return std::fmod(t, static_cast<double>(objectiveBlinkSeconds)) < objectiveBlinkSeconds * 0.5;
}

void MiniMap::draw(render::Draw2D& d, const ui::WidgetPlace& place) {
  const render::Rect rect = place.rect;
  if (rect.w <= 0 || rect.h <= 0) return;
  d.fillRect(rect, background);
  Object* centreObject = followed();
  if (!centreObject) return;

  const MapFrame frame = frameFor(rect, *centreObject);
  const float unit = place.scale.x;
  // Both early returns come before this push, so it is always matched by the popClip at the end; a
  // return added in between would have to pop first.
  d.pushClip(rect);
  drawStreets(d, frame);
  const std::vector<MiniMapMarker*> markers = MarkerRoster::of(engine()).live();
  const bool halo = haloShown();
  // Objectives go over everything else, so a crowd of enemies never hides where to go.
  for (bool objectives : {false, true}) {
    for (MiniMapMarker* m : markers) {
      if (m->objective != objectives) continue;
      Object* t = m->shownTarget();
      if (!t) continue;
      const Vec2 p = frame.toScreen(t->position());
      // The test uses the marker's centre: a square whose centre is just inside the border is
      // drawn and cut by the clip, while one just outside is skipped or, for an objective, turned
      // into an edge arrow.
      if (!onMap(rect, p)) {
        if (objectives && edgeArrows) {
          const float length = edgeArrowSize * unit;
          const Vec2 tip = clampToEdge(rect, frame.middle(), p, 2.0f * unit);
          const std::vector<Vec2> head = arrowHead(tip, p - frame.middle(), length);
          fillConvex(d, head, rect, m->color);
        }
        continue;
      }
      const float side = m->size * unit * (objectives ? objectiveScale : 1.0f);
      if (objectives && halo) d.fillRect(squareAt(p, side * 1.6f), objectiveHalo);
      d.fillRect(squareAt(p, side), m->color);
    }
  }

  const Vec2 mid = frame.middle();
  const float side = selfSize * unit;
  // A followed object facing straight up or down has no heading; using the map's own up heading
  // then makes it point to the top of the map.
  const Vec2 facing = frame.screenDirection(groundHeading(centreObject->forward()).value_or(frame.upHeading));
  if (headingArrow) {
    // The arrow's centroid (a third of the way up from its base) sits on the followed object;
    // a dark rim keeps it readable over a light street.
    const float length = side * 1.4f, rimLength = length + 3.0f * unit;
    // The tip lies two thirds of the length ahead of the middle. With side 12 and unit 1, the
    // arrow is 16.8 long with its tip 11.2 ahead, and the rim is 19.8 long with its tip 13.2
    // ahead. The rim goes first so the coloured arrow covers its inside.
    fillConvex(d, arrowHead(mid + facing * (rimLength * 2.0f / 3.0f), facing, rimLength), rect, {0, 0, 0, 0.7f});
    fillConvex(d, arrowHead(mid + facing * (length * 2.0f / 3.0f), facing, length), rect, selfColor);
  } else {
    // The followed object is a dot with a smaller nose pointing where it faces.
    d.fillRect(squareAt(mid, side), selfColor);
    d.fillRect(squareAt(mid + facing * side * 0.75f, side * 0.5f), selfColor);
  }
  d.popClip();
}

void MiniMap::drawStreets(render::Draw2D& d, const MapFrame& frame) {
  Object* root = streets.get();
  if (!root) return;
  // stripsOf_ is optional so that "not gathered yet" differs from any reference. Resetting
  // painted_ is needed because sameView compares frames alone and would keep the old root's
  // picture.
  if (!stripsOf_ || *stripsOf_ != streets) {
    strips_ = gatherStreets(*root, streetMaterial, streetWidth);
    stripsOf_ = streets;
    painted_.reset();
  }
  if (strips_.empty()) return;
  // A texture handle belongs to the Draw2D that made it, so a different `d` needs a new upload
  // even when the view is unchanged.
  if (!painted_ || uploadedTo_ != &d || !picture_.valid() || !sameView(*painted_, frame)) {
    const int w = std::clamp(static_cast<int>(std::lround(frame.rect.w)), 1, kLargestPicture);
    const int h = std::clamp(static_cast<int>(std::lround(frame.rect.h)), 1, kLargestPicture);
    paintStreets(strips_, frame, w, h, streetColor, pixels_);
    // Must come before picture_ is overwritten, or the old texture's handle would be lost without
    // being released.
    releasePicture();
    picture_ = d.uploadTexture({pixels_, w, h, render::PixelFormat::RGBA8});
    uploadedTo_ = &d;
    // Holds the view that was painted, not the latest one drawn, so slow drifting adds up until it
    // reaches half a pixel and triggers a repaint.
    painted_ = frame;
  }
  d.image(frame.rect, picture_, {1, 1, 1, 1});
}

void MiniMap::releasePicture() {
  if (!picture_.valid()) return;
  // Textures belong to the renderer's Draw2D; when the renderer is already gone, so are they.
  auto* renderer = engine().service<render::Renderer>();
  // uploadedTo_ may point to a Draw2D that no longer exists, so it is compared by address first
  // and used only when it matches the live renderer's.
  if (renderer && &renderer->draw2d() == uploadedTo_) uploadedTo_->releaseTexture(picture_);
  picture_ = {};
  uploadedTo_ = nullptr;
}

void MiniMap::destroyed() { releasePicture(); }

void MiniMap::reflect() {
  // The cached strips, pixels and texture are not registered, since drawStreets rebuilds them from
  // the registered fields.
  Registry::get()
      .type<MiniMap>("MiniMap")
      .base<ui::Widget>()
      .field("target", &MiniMap::target)
      .field("followTag", &MiniMap::followTag)
      .field("range", &MiniMap::range)
      .field("rotateWithTarget", &MiniMap::rotateWithTarget)
      .field("rotateWith", &MiniMap::rotateWith)
      .field("rotateWithMainCamera", &MiniMap::rotateWithMainCamera)
      .field("background", &MiniMap::background)
      .field("selfColor", &MiniMap::selfColor)
      .field("selfSize", &MiniMap::selfSize)
      .field("headingArrow", &MiniMap::headingArrow)
      .field("streets", &MiniMap::streets)
      .field("streetMaterial", &MiniMap::streetMaterial)
      .field("streetWidth", &MiniMap::streetWidth)
      .field("streetColor", &MiniMap::streetColor)
      .field("objectiveScale", &MiniMap::objectiveScale)
      .field("objectiveHalo", &MiniMap::objectiveHalo)
      .field("objectiveBlinkSeconds", &MiniMap::objectiveBlinkSeconds)
      .field("edgeArrows", &MiniMap::edgeArrows)
      .field("edgeArrowSize", &MiniMap::edgeArrowSize);
}

void MiniMapMarker::created() {
  // A target that is already set wins; the marker's own object only fills an empty one.
  if (followSelfAtStart && !target.get()) target = object().ref();
  MarkerRoster::of(engine()).add(*this);
}

void MiniMapMarker::destroyed() {
  // Asks for the service directly and tests it for null, because `of` requires a roster and the
  // engine may no longer have one here.
  if (auto* roster = engine().service<MarkerRoster>()) roster->remove(*this);
}

bool MiniMapMarker::hasTarget() const { return target.get() != nullptr; }

Object* MiniMapMarker::shownTarget() const {
  if (!isActiveAndEnabled()) return nullptr;
  Object* t = target.get();
  return t && t->activeInHierarchy() ? t : nullptr;
}

void MiniMapMarker::reflect() {
  Registry::get()
      .type<MiniMapMarker>("MiniMapMarker")
      .field("target", &MiniMapMarker::target)
      .field("color", &MiniMapMarker::color)
      .field("size", &MiniMapMarker::size)
      .field("followSelfAtStart", &MiniMapMarker::followSelfAtStart)
      .field("objective", &MiniMapMarker::objective)
      .field("enemy", &MiniMapMarker::enemy)
      .op("clearTarget", &MiniMapMarker::clearTarget);
}

MiniMapMarker* markerOnOrAbove(Object& object) { return object.getInParent<MiniMapMarker>(); }

void MarkerRoster::add(MiniMapMarker& m) { markers_.emplace_back(&m); }

void MarkerRoster::remove(const MiniMapMarker& m) {
  // Entries whose marker has already gone are dropped in the same pass.
  std::erase_if(markers_, [&](const CompRef<MiniMapMarker>& r) { return r.get() == &m || !r.get(); });
}

std::vector<MiniMapMarker*> MarkerRoster::live() {
  std::vector<MiniMapMarker*> out;
  out.reserve(markers_.size());
  // One pass does both jobs: the predicate collects live markers in creation order and marks dead
  // references for removal. The returned pointers are plain, so they are meant for immediate use,
  // not for keeping.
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
