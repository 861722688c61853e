#pragma once
// VehicleCamera: the follow camera of a driven car, with switchable views.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/types.h"

namespace bolt::kits::vehicle {

/// One view of the follow camera: where it sits relative to the car and where it looks.
struct VehicleView {
  Vec3 offset{0, 3, -7};   ///< in the car's frame
  Vec3 lookAt{0, 1, 4};    ///< in the car's frame
  float smoothing = 0.15f;  ///< seconds of follow lag, 0 for rigid
};

/// On the camera object (tagged "VehicleCamera"): follows `target` in late update through the
/// view `currentView` (by default: behind, far behind and high, the hood); `nextView()` steps
/// to the next view, wrapping after the last. The lag is
/// on scaled time, so a paused game holds the camera where it is. An out-of-range
/// `currentView` (scene data) is read modulo the number of views.
class VehicleCamera : public Component {
 public:
  ObjectRef target;
  std::vector<VehicleView> views{VehicleView{}, VehicleView{{0, 6.5f, -13}, {0, 0.5f, 6}, 0.3f},
                                 VehicleView{{0, 1.4f, 0.2f}, {0, 1.2f, 10}, 0}};
  int currentView = 0;

  void lateUpdate() override;
  void nextView();
  /// Same as nextView, under the name the driving controls' button calls.
  void ChangeView() { nextView(); }
  /// Puts the camera on the current view's pose at once (no lag), e.g. after getting in.
  void snapToView();

  static void reflect();
};

}  // namespace bolt::kits::vehicle
