#include "app/register_types.h"

#include "app/samples/register_samples.h"
#include "combat/register_combat.h"
#include "flow/register_flow.h"
#include "platform/anim/register_anim.h"
#include "platform/audio/register_audio.h"
#include "platform/input/touch_kit.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register_render.h"
#include "platform/ui/register_ui.h"

namespace bolt::app {

void registerAllTypes() {
  // Each folder of game components adds its own registration call here.
  registerSampleTypes();
  render::registerRenderTypes();
  physics::registerPhysicsTypes();
  nav::registerNavTypes();
  ui::registerUiTypes();
  input::registerTouchTypes();
  audio::registerAudioTypes();
  anim::registerAnimTypes();
  kits::combat::registerCombatKitTypes();
  flow::registerFlowTypes();
  combat::registerCombatTypes();
}

}  // namespace bolt::app
