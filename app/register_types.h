#pragma once
// The one list of every game component type the executable, the tools and the tests know.

namespace bolt::app {

/// Registers every game component type with bolt::Registry. Safe to call more than once
/// (registration of a known type is a no-op); call it before loading any scene.
void registerAllTypes();

}  // namespace bolt::app
