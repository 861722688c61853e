#pragma once
// The animation component types.

namespace bolt::anim {

/// Registers Animator and Animation (and their records); safe to call more than once.
void registerAnimTypes();

}  // namespace bolt::anim
