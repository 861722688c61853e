/*
 * Applies settings once, at start, to the animation states of a model, finding each state by its
 * clip's name. Clips the player has no state for are skipped. The two components treat empty list
 * entries differently: one stops at the first, the other passes over it.
 */
#include "combat/clip_setup.h"

#include "combat/status.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

void UpperBodyAnimationMixC::start() {
  // A local ref, so falling back to the status sheet's model leaves the mainModel field as it was
  // set.
  ObjectRef modelRef = mainModel;
  if (!modelRef.get())
    if (const StatusC* sheet = object().get<StatusC>()) modelRef = sheet->mainModel;
  Object* model = modelRef.get();
  Object* upper = upperBody.get();
  anim::Animation* player = model ? model->get<anim::Animation>() : nullptr;
  if (!player || !upper) return;
  for (const ClipRef& clip : animationFile) {
    // An empty entry ends the list: with clips A, empty, B only A is mixed. The default list is
    // one empty entry, so it changes nothing.
    if (clip.empty()) break;
    if (anim::AnimationState* state = player->state(anim::clipName(clip))) state->AddMixingTransform(upper);
  }
}

void UpperBodyAnimationMixC::reflect() {
  Registry::get()
      .type<UpperBodyAnimationMixC>("UpperBodyAnimationMixC")
      .field("mainModel", &UpperBodyAnimationMixC::mainModel)
      .field("upperBody", &UpperBodyAnimationMixC::upperBody)
      .field("animationFile", &UpperBodyAnimationMixC::animationFile);
}

void SetAnimationSpeedC::start() {
  Object* target = model.get();
  if (!target) {
    engine().log().info("Please assign the model");
    return;
  }
  anim::Animation* player = target->get<anim::Animation>();
  if (!player) return;
  for (const ClipRef& clip : animations) {
    // Here A, empty, B sets the speed of both A and B.
    if (clip.empty()) continue;
    if (anim::AnimationState* state = player->state(anim::clipName(clip))) state->setSpeed(speed);
  }
}

void SetAnimationSpeedC::reflect() {
  Registry::get()
      .type<SetAnimationSpeedC>("SetAnimationSpeedC")
      .field("model", &SetAnimationSpeedC::model)
      .field("animations", &SetAnimationSpeedC::animations)
      .field("speed", &SetAnimationSpeedC::speed);
}

}  // namespace bolt::combat
