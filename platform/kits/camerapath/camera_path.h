#pragma once
// The camera-path kit: a smooth path through points and a follower that flies along it.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/types.h"

namespace bolt::kits::camerapath {

/// A Catmull-Rom spline through the world positions of its children, in child order
/// (or through `points`, in its own frame, when there are no children). The centripetal form
/// keeps unevenly spaced points from looping or overshooting; fractions are of arc length, so
/// a follower flies at an even speed. Moving points are picked up on the next call.
class CameraPath : public Component {
 public:
  std::vector<Vec3> points;
  bool loop = false;

  /// The points the spline passes through, in world space.
  std::vector<Vec3> worldPoints() const;
  /// Total length in world units.
  float length() const;

  /// World position at fraction `t` (0..1) of the path's length; a path with one point is that
  /// point, none is the object's position.
  Vec3 positionAt(float t) const;
  /// Unit direction of travel at `t`.
  Vec3 directionAt(float t) const;
  /// The fraction of the point on the path nearest `p` (sampled; good to a few hundredths).
  float nearestFraction(Vec3 p) const;

  /// The same three queries with the fraction read either as a share of the length
  /// (`ignoreNormalise` false, an even speed) or as a share of the segments, each segment an
  /// equal part whatever its length (`ignoreNormalise` true). The nearest point first samples
  /// the whole path, then narrows in on the best sample `refinements` times, each a quarter of
  /// the one before; 0 gives the coarse answer. On a loop every answer is in 0..1.
  Vec3 positionAt(float t, bool ignoreNormalise) const;
  Vec3 directionAt(float t, bool ignoreNormalise) const;
  float nearestFraction(Vec3 p, bool ignoreNormalise, int refinements) const;

  void created() override;

  static void reflect();

 private:
  struct Table {
    std::vector<Vec3> points;  // the world points the table was built from
    std::vector<float> at;     // cumulative arc length at each sample
    int samplesPerSegment = 0;
    int segments = 0;
  };
  const Table& table() const;
  Vec3 positionOn(const Table& t, float fraction) const;
  Vec3 positionBySegment(const Table& t, float fraction) const;
  Vec3 positionIn(const Table& t, float fraction, bool ignoreNormalise) const;
  float wrapped(float fraction) const;

  mutable Table table_;
};

/// The first active, enabled CameraPath of `engine` in creation order; null when none.
CameraPath* firstActivePath(Engine& engine);
/// Installs the engine's list of camera paths, which paths join as they are created; before
/// any path is (a missing list is a programming error, see `Engine::require`).
void installCameraPaths(Engine& engine);

/// Moves its object along `path` over `duration` seconds of scaled time from when it is
/// enabled, looking at `lookAt` when set, else along the path. Stops at the end unless the path loops.
/// With no `path` it takes the first active CameraPath of the scene, looking again every frame
/// until there is one (an intro camera enabled before its level's path is shown), and its
/// flight starts when it finds one.
class CameraPathFollower : public Component {
 public:
  CompRef<CameraPath> path;
  ObjectRef lookAt;
  float duration = 10.0f;
  float progress = 0.0f;  ///< 0..1, read-only in practice

  void onEnable() override;
  void update() override;

  static void reflect();

 private:
  void place(const CameraPath& p);
  float elapsed_ = 0.0f;
};

}  // namespace bolt::kits::camerapath
