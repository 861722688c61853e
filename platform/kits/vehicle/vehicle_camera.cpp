/*
 * Places a camera object relative to a target object, once per late update. The current view's
 * offset and look point are turned into world space by one helper, shared by the smoothed follow
 * and the immediate snap, so both aim at the same pose. With no target or no views the camera
 * stays where it is.
 */
#include "platform/kits/vehicle/vehicle_camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::kits::vehicle {

namespace {

struct Pose {
  Vec3 position;
  Vec3 lookPoint;
};

// The car's scale is a model matter; offsets are world units in the car's turned frame.
Pose viewPose(const Object& car, const VehicleView& v) {
  const Quat r = car.rotation();
  return {car.position() + r * v.offset, car.position() + r * v.lookAt};
}

}  // namespace

void VehicleCamera::lateUpdate() {
  Object* car = target.get();
  if (!car || views.empty()) return;
  const auto count = static_cast<int>(views.size());
  const VehicleView& v = views[static_cast<size_t>(((currentView % count) + count) % count)];
  const Pose want = viewPose(*car, v);
  const float dt = engine().time().deltaTime();
  Vec3 pos = want.position;
  if (v.smoothing > 0) {
    // Exponential lag: frame-rate independent, and `smoothing` seconds is its time constant.
    const float k = 1.0f - std::exp(-dt / v.smoothing);
    // With smoothing 0.15, a 0.016 s frame covers about 10% of the gap. A zero dt gives k = 0, so
    // the position holds.
    pos = glm::mix(object().position(), want.position, k);
  }
  // Only the position lags; the aim goes straight to this frame's look point.
  object().setPosition(pos);
  object().lookAt(want.lookPoint);
}

void VehicleCamera::nextView() {
  if (views.empty()) {
    currentView = 0;
    return;
  }
  const auto count = static_cast<int>(views.size());
  // C++ `%` keeps the sign, so the index is brought into range before stepping: with 3 views, -1
  // reads as 2 and steps to 0.
  currentView = (((currentView % count) + count) % count + 1) % count;
}

void VehicleCamera::snapToView() {
  Object* car = target.get();
  if (!car || views.empty()) return;
  const auto count = static_cast<int>(views.size());
  const Pose p = viewPose(*car, views[static_cast<size_t>(((currentView % count) + count) % count)]);
  object().setPosition(p.position);
  object().lookAt(p.lookPoint);
}

void VehicleCamera::reflect() {
  Registry::get()
      .record<VehicleView>("VehicleView")
      .field("offset", &VehicleView::offset)
      .field("lookAt", &VehicleView::lookAt)
      .field("smoothing", &VehicleView::smoothing);
  Registry::get()
      .type<VehicleCamera>("VehicleCamera")
      .field("target", &VehicleCamera::target)
      .field("views", &VehicleCamera::views)
      .field("currentView", &VehicleCamera::currentView)
      .op("nextView", &VehicleCamera::nextView)
      .op("ChangeView", &VehicleCamera::ChangeView)
      .op("snapToView", &VehicleCamera::snapToView);
}

}  // namespace bolt::kits::vehicle
