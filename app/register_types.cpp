/*
 * Gathers the registration calls of the engine's own modules, the kits and the game's folders
 * behind one function. Nothing is kept here: each call adds its types to the registry that scene
 * loading draws on, which is why the runner calls this before it creates the engine. A new folder
 * of components takes effect only once its call is added to the list and its header included.
 */
#include "app/register_types.h"

#include "app/samples/register_samples.h"
#include "combat/register_combat.h"
#include "crosspromo/register_crosspromo.h"
#include "flow/register_flow.h"
#include "platform/anim/register_anim.h"
#include "platform/audio/register_audio.h"
#include "platform/kits/camerapath/register_camerapath.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/kits/dialogue/register_dialogue_kit.h"
#include "platform/kits/drone/register_drone_kit.h"
#include "platform/kits/minimap/register_minimap.h"
#include "platform/kits/touch/touch_kit.h"
#include "platform/kits/vehicle/register_vehicle_kit.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register_render.h"
#include "platform/ui/register_ui.h"
#include "presentation/register_presentation.h"
#include "shop/register_hero_shop.h"
#include "shop/register_shop.h"
#include "world/register_world.h"

namespace bolt::app {

void registerAllTypes() {
  // Each folder of game components adds its own registration call here.
  registerSampleTypes();
  render::registerRenderTypes();
  physics::registerPhysicsTypes();
  nav::registerNavTypes();
  ui::registerUiTypes();
  kits::touch::registerTouchTypes();
  audio::registerAudioTypes();
  anim::registerAnimTypes();
  kits::combat::registerCombatKitTypes();
  // The shop folder registers in two parts; the hero shop has its own call further down, and both
  // are needed.
  shop::registerShopTypes();
  flow::registerFlowTypes();
  combat::registerCombatTypes();
  kits::minimap::registerMiniMapTypes();
  kits::vehicle::registerVehicleKitTypes();
  kits::camerapath::registerCameraPathTypes();
  world::registerWorldTypes();
  shop::registerHeroShopTypes();
  kits::drone::registerDroneKitTypes();
  presentation::registerPresentationTypes();
  kits::dialogue::registerDialogueKitTypes();
  crosspromo::registerCrossPromoTypes();
}

}  // namespace bolt::app
