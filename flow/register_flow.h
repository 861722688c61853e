#pragma once
// Registration of the level-flow component types.

namespace bolt::flow {

/// Registers every component type of flow/; safe to call more than once.
void registerFlowTypes();

}  // namespace bolt::flow
