#pragma once
// The rotation arithmetic missiles and the turret steer with.
#include "platform/core/types.h"

namespace bolt::world {

/// The rotation whose forward (+Z) points along `direction` with +Y as near up as it can be.
Quat lookRotation(Vec3 direction);
/// `from` turned towards `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
/// A pure turn of `degrees` about the vertical axis.
Quat yaw(float degrees);

}  // namespace bolt::world
