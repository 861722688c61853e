/*
 * Registers both navigation component types by calling their own static reflect functions.
 */
#include "platform/nav/register_nav.h"

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"

namespace bolt::nav {

void registerNavTypes() {
  NavSurface::reflect();
  NavAgent::reflect();
}

}  // namespace bolt::nav
