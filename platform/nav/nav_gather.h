#pragma once
// The bridge from the physics layer's static colliders to a navmesh build input.
#include <span>

#include "platform/nav/nav_build_input.h"

namespace bolt {
class Object;
}

namespace bolt::nav {

/// The static colliders at and below `root` (see physics::collectStaticGeometry), in world space.
NavBuildInput gatherStaticGeometry(const Object& root);
/// The same below each of `roots` together (inactive objects bring nothing).
NavBuildInput gatherStaticGeometry(std::span<const Object* const> roots);

}  // namespace bolt::nav
