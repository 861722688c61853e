#pragma once
// Registration of the navigation component types (platform/nav).

namespace bolt::nav {

/// Registers NavSurface and NavAgent.
void registerNavTypes();

}  // namespace bolt::nav
