#pragma once
// The bridge from the physics layer's static colliders to a navmesh build input.
#include "platform/nav/nav_build_input.h"

namespace bolt {
class Object;
}

namespace bolt::nav {

/// The static colliders at and below `root` (see physics::collectStaticGeometry), in world space.
NavBuildInput gatherStaticGeometry(const Object& root);

}  // namespace bolt::nav
