/*
 * Turns a list of points into a smooth curve that can be read by distance travelled, and moves
 * objects along it. Queries go through `table()`, which gathers the points anew, rebuilds the
 * cached arc lengths if they changed, and hands the result to the position lookups; directions and
 * nearest points are worked out from those positions. Paths join a per-engine roster when created,
 * so the roster must be installed first. A follower turns elapsed time into a fraction, takes a
 * path from the roster if it has none, and places its object there.
 */
#include "platform/kits/camerapath/camera_path.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::kits::camerapath {

namespace {

// More samples make the speed along the path more even, but each rebuild and each nearest-point
// search then costs more.
constexpr int kSamplesPerSegment = 24;

/// The paths an engine has brought to life, so a follower without a path can find one without
/// walking the scene each frame.
class PathRoster {
 public:
  void add(CameraPath& p) { paths_.emplace_back(&p); }
  CameraPath* firstActive() {
    // Drops references that no longer resolve, so the loop below can use each pointer without a
    // null check.
    std::erase_if(paths_, [](const CompRef<CameraPath>& r) { return !r.get(); });
    CameraPath* best = nullptr;
    for (const CompRef<CameraPath>& r : paths_) {
      CameraPath* p = r.get();
      // The lowest serial wins, whatever the order of joining. Inactive paths are passed over but
      // stay listed, since they may be enabled later.
      if (p->isActiveAndEnabled() && (!best || p->object().serial() < best->object().serial())) best = p;
    }
    return best;
  }

 private:
  std::vector<CompRef<CameraPath>> paths_;
};

PathRoster& rosterOf(Engine& engine) {
  return engine.require<PathRoster>("camera path roster", "kits::camerapath::installCameraPaths(engine)",
                                    [] { return std::make_shared<PathRoster>(); });
}

/// Control point `i` of the spline, with mirrored end points on an open path so the first and
/// last segments reach their end points with a natural tangent.
Vec3 control(const std::vector<Vec3>& pts, int i, bool loop) {
  // An open path needs at least two points here, or the mirroring reads outside the list. Callers
  // evaluate only when there is a segment, which guarantees that.
  const auto n = static_cast<int>(pts.size());
  // Adding n before the second remainder handles negative indices: with 4 points, -1 gives (-1 +
  // 4) % 4 = 3, the last point.
  if (loop) return pts[static_cast<size_t>(((i % n) + n) % n)];
  if (i < 0) return 2.0f * pts[0] - pts[1];
  if (i >= n) return 2.0f * pts[static_cast<size_t>(n - 1)] - pts[static_cast<size_t>(n - 2)];
  return pts[static_cast<size_t>(i)];
}

/// Centripetal Catmull-Rom (Barry-Goldman) on the segment from p1 to p2, u in 0..1.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  // Knot gaps are square roots of the distances; a floor keeps repeated points finite.
  auto gap = [](Vec3 a, Vec3 b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); };
  const float t0 = 0;
  const float t1 = t0 + gap(p0, p1);
  const float t2 = t1 + gap(p1, p2);
  const float t3 = t2 + gap(p2, p3);
  // u = 0 lands on knot t1 and yields p1, u = 1 lands on t2 and yields p2, so neighbouring
  // segments meet at their shared point.
  const float t = t1 + u * (t2 - t1);
  const Vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
  const Vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
  const Vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
  const Vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
  const Vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
  return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

Vec3 evaluate(const std::vector<Vec3>& pts, bool loop, int segment, float u) {
  return catmullRom(control(pts, segment - 1, loop), control(pts, segment, loop), control(pts, segment + 1, loop),
                    control(pts, segment + 2, loop), u);
}

}  // namespace

std::vector<Vec3> CameraPath::worldPoints() const {
  std::vector<Vec3> out;
  const Object& o = object();
  // A single child is enough for `points` to be ignored.
  if (o.childCount() > 0) {
    out.reserve(o.childCount());
    for (const Object* c : o.children()) out.push_back(c->position());
  } else {
    out.reserve(points.size());
    for (Vec3 p : points) out.push_back(o.transformPoint(p));
  }
  return out;
}

const CameraPath::Table& CameraPath::table() const {
  std::vector<Vec3> pts = worldPoints();
  const int segments = pts.size() < 2 ? 0 : static_cast<int>(loop ? pts.size() : pts.size() - 1);
  // The segment count catches a change of `loop` while the points stay put: 4 points make 3
  // segments open and 4 looped. The check on `at` forces the first build for a path without
  // points, which would otherwise match the blank table.
  if (pts == table_.points && segments == table_.segments && !table_.at.empty()) return table_;
  table_.points = std::move(pts);
  table_.segments = segments;
  table_.samplesPerSegment = kSamplesPerSegment;
  // The leading 0 keeps `at` non-empty even without segments, so callers may take `back()`. Three
  // segments give 3 * 24 + 1 = 73 entries.
  table_.at.assign(1, 0.0f);
  Vec3 prev = table_.points.empty() ? object().position() : table_.points[0];
  for (int s = 0; s < segments; ++s)
    for (int j = 1; j <= kSamplesPerSegment; ++j) {
      const Vec3 p = evaluate(table_.points, loop, s, static_cast<float>(j) / kSamplesPerSegment);
      table_.at.push_back(table_.at.back() + glm::length(p - prev));
      prev = p;
    }
  return table_;
}

Vec3 CameraPath::positionOn(const Table& t, float fraction) const {
  if (t.points.empty()) return object().position();
  const float total = t.at.back();
  if (t.segments == 0 || total <= 0) return t.points[0];
  fraction = loop ? fraction - std::floor(fraction) : std::clamp(fraction, 0.0f, 1.0f);
  // With cumulative lengths 0, 2, 5 and a wanted length of 3, k is 2 and `local` is (3 - 2) / 3 =
  // 0.33. The clamp on k covers the very end, where upper_bound finds nothing larger.
  const float want = fraction * total;
  // The sample interval holding that length, then the spline parameter within it.
  const auto k = static_cast<size_t>(std::clamp<std::ptrdiff_t>(
      std::upper_bound(t.at.begin(), t.at.end(), want) - t.at.begin(), 1, static_cast<std::ptrdiff_t>(t.at.size()) - 1));
  const float span = t.at[k] - t.at[k - 1];
  const float local = span > 0 ? std::clamp((want - t.at[k - 1]) / span, 0.0f, 1.0f) : 0.0f;
  const float sample = static_cast<float>(k - 1) + local;
  // Sample 30.5 falls in segment 1 with u = 6.5 / 24 = 0.27. The final sample would count as one
  // segment too many, so `min` keeps it in the last one with u = 1.
  const int segment = std::min(static_cast<int>(sample) / t.samplesPerSegment, t.segments - 1);
  const float u = (sample - static_cast<float>(segment * t.samplesPerSegment)) / static_cast<float>(t.samplesPerSegment);
  return evaluate(t.points, loop, segment, u);
}

float CameraPath::length() const { return table().at.back(); }

Vec3 CameraPath::positionAt(float t) const { return positionOn(table(), t); }

Vec3 CameraPath::directionAt(float t) const {
  const Table& tab = table();
  constexpr float h = 1e-3f;
  // Past an open path's end the heading is the end's, not the zero of two clamped samples.
  if (!loop) t = std::clamp(t, 0.0f, 1.0f);
  // On a loop the two samples may step past 0 or 1, as `positionOn` wraps them; at the ends of an
  // open path the difference becomes one-sided.
  const float a = loop ? t - h : std::max(t - h, 0.0f);
  const float b = loop ? t + h : std::min(t + h, 1.0f);
  const Vec3 d = positionOn(tab, b) - positionOn(tab, a);
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : object().forward();
}

float CameraPath::nearestFraction(Vec3 p) const {
  const Table& tab = table();
  if (tab.segments == 0 || tab.at.back() <= 0) return 0.0f;
  // Two segments give 64 steps, three give 72. The whole path is sampled because the distance can
  // have several dips, and the search below settles into just one.
  const int steps = std::max(64, tab.segments * tab.samplesPerSegment);
  auto dist2 = [&](float f) {
    const Vec3 d = positionOn(tab, f) - p;
    return glm::dot(d, d);
  };
  int best = 0;
  float bestD = dist2(0);
  for (int i = 1; i <= steps; ++i)
    if (const float d = dist2(static_cast<float>(i) / static_cast<float>(steps)); d < bestD) {
      bestD = d;
      best = i;
    }
  // Golden-section search between the neighbouring samples sharpens the coarse answer.
  const float step = 1.0f / static_cast<float>(steps);
  float lo = static_cast<float>(best) * step - step, hi = static_cast<float>(best) * step + step;
  // A loop's bracket may cross the seam: with best 0 of 72 steps it runs from -1/72 to 1/72, and
  // the result is wrapped at the end.
  if (!loop) {
    lo = std::max(lo, 0.0f);
    hi = std::min(hi, 1.0f);
  }
  constexpr float kGolden = 0.618034f;
  float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  float d1 = dist2(x1), d2 = dist2(x2);
  for (int i = 0; i < 24; ++i) {
    // Each round keeps the part around the closer probe and reuses that probe, so it costs one new
    // evaluation. After 24 rounds the bracket is about a hundred-thousandth of its first width.
    if (d1 < d2) {
      hi = x2;
      x2 = x1;
      d2 = d1;
      x1 = hi - kGolden * (hi - lo);
      d1 = dist2(x1);
    } else {
      lo = x1;
      x1 = x2;
      d1 = d2;
      x2 = lo + kGolden * (hi - lo);
      d2 = dist2(x2);
    }
  }
  const float f = (lo + hi) * 0.5f;
  return loop ? f - std::floor(f) : std::clamp(f, 0.0f, 1.0f);
}

float CameraPath::wrapped(float f) const { return loop ? f - std::floor(f) : std::clamp(f, 0.0f, 1.0f); }

Vec3 CameraPath::positionBySegment(const Table& t, float fraction) const {
  if (t.points.empty()) return object().position();
  if (t.segments == 0) return t.points[0];
  // With 3 segments, 0.5 becomes s = 1.5, halfway through segment 1 however long that is. On an
  // open path 1 becomes 3, which `min` turns into segment 2 with u = 1.
  const float s = wrapped(fraction) * static_cast<float>(t.segments);
  const int segment = std::min(static_cast<int>(s), t.segments - 1);
  return evaluate(t.points, loop, segment, s - static_cast<float>(segment));
}

Vec3 CameraPath::positionIn(const Table& t, float fraction, bool ignoreNormalise) const {
  return ignoreNormalise ? positionBySegment(t, fraction) : positionOn(t, fraction);
}

Vec3 CameraPath::positionAt(float t, bool ignoreNormalise) const { return positionIn(table(), t, ignoreNormalise); }

Vec3 CameraPath::directionAt(float t, bool ignoreNormalise) const {
  if (!ignoreNormalise) return directionAt(t);
  const Table& tab = table();
  constexpr float h = 1e-3f;
  if (!loop) t = std::clamp(t, 0.0f, 1.0f);
  const float a = loop ? t - h : std::max(t - h, 0.0f);
  const float b = loop ? t + h : std::min(t + h, 1.0f);
  const Vec3 d = positionBySegment(tab, b) - positionBySegment(tab, a);
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : object().forward();
}

float CameraPath::nearestFraction(Vec3 p, bool ignoreNormalise, int refinements) const {
  const Table& tab = table();
  if (tab.segments == 0 || tab.at.back() <= 0) return 0.0f;
  auto dist2 = [&](float f) {
    const Vec3 d = positionIn(tab, f, ignoreNormalise) - p;
    return glm::dot(d, d);
  };
  const int coarse = std::max(64, tab.segments * tab.samplesPerSegment);
  float step = 1.0f / static_cast<float>(coarse);
  float best = 0, bestD = dist2(0);
  for (int i = 1; i <= coarse; ++i)
    if (const float f = static_cast<float>(i) * step, d = dist2(f); d < bestD) {
      bestD = d;
      best = f;
    }
  // Each round tries eight points within one step either side of the best, then shrinks the step.
  constexpr int kTries = 8;
  for (int r = 0; r < refinements; ++r) {
    // Held fixed while `best` moves, so the probes of one round stay evenly spaced around one
    // point.
    const float centre = best;
    for (int i = -kTries / 2; i <= kTries / 2; ++i) {
      const float f = centre + step * static_cast<float>(i) / (kTries / 2);
      const float g = loop ? f : std::clamp(f, 0.0f, 1.0f);
      if (const float d = dist2(g); d < bestD) {
        bestD = d;
        best = g;
      }
    }
    // Probes were a quarter step apart, so the next round reaches exactly as far as the gap
    // between them.
    step *= 0.25f;
  }
  // A tiny negative `best` such as -1e-9 wraps to a value that rounds to 1 as a float. On a loop
  // that is the same point as 0, so 0 is returned.
  return wrapped(best) == 1.0f && loop ? 0.0f : wrapped(best);
}

void CameraPath::created() { rosterOf(engine()).add(*this); }

void CameraPath::reflect() {
  Registry::get()
      .type<CameraPath>("CameraPath")
      .field("points", &CameraPath::points)
      .field("loop", &CameraPath::loop);
}

CameraPath* firstActivePath(Engine& engine) { return rosterOf(engine).firstActive(); }

// The new roster is empty and only `created()` fills it, so a path made earlier is not found in
// it.
void installCameraPaths(Engine& engine) { engine.setService(std::make_shared<PathRoster>()); }

void CameraPathFollower::onEnable() {
  elapsed_ = 0;
  progress = 0;
  if (CameraPath* p = path.get()) place(*p);
}

void CameraPathFollower::update() {
  CameraPath* p = path.get();
  if (!p) {
    // The level's path may be shown after this camera came on: keep looking, start on finding.
    p = firstActivePath(engine());
    if (!p) return;
    path = p;
    // No time is added on this frame, so the flight begins at fraction 0. The same happens when
    // the path in use stops resolving and another is found.
    elapsed_ = 0;
  } else {
    elapsed_ += engine().time().deltaTime();
  }
  place(*p);
}

void CameraPathFollower::place(const CameraPath& p) {
  // A duration of zero or less puts the object at the end of an open path; on a loop the 1 folds
  // to 0, the start.
  const float raw = duration > 0 ? elapsed_ / duration : 1.0f;
  // After 12 seconds of a 10 second flight a loop is at 0.2, while an open path stays at 1.
  progress = p.loop ? raw - std::floor(raw) : std::min(raw, 1.0f);
  const Vec3 pos = p.positionAt(progress);
  // The position comes first so that the turn below is worked out from the new place.
  object().setPosition(pos);
  if (Object* l = lookAt.get()) object().lookAt(l->position());
  else object().lookAt(pos + p.directionAt(progress));
}

void CameraPathFollower::reflect() {
  Registry::get()
      .type<CameraPathFollower>("CameraPathFollower")
      .field("path", &CameraPathFollower::path)
      .field("lookAt", &CameraPathFollower::lookAt)
      .field("duration", &CameraPathFollower::duration)
      .field("progress", &CameraPathFollower::progress);
}

}  // namespace bolt::kits::camerapath
