/*
 * Runs the reflection of both animation components, Animator first, then Animation.
 */
#include "platform/anim/register_anim.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"

namespace bolt::anim {

void registerAnimTypes() {
  Animator::reflect();
  Animation::reflect();
}

}  // namespace bolt::anim
