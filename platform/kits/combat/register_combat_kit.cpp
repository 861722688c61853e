/*
 * Registers the combat kit's reflected types by calling their static reflect functions in turn, so
 * a new type needs its own call here. PointerCapture is not among them: it is an engine system,
 * added by installPointerCapture.
 */
#include "platform/kits/combat/register_combat_kit.h"

#include "platform/kits/combat/companion_ai.h"
#include "platform/kits/combat/enemy_ai.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/orbit_camera.h"
#include "platform/kits/combat/player_controller.h"
#include "platform/kits/combat/pointer_capture.h"
#include "platform/kits/combat/window_manager.h"

namespace bolt::kits::combat {

void registerCombatKitTypes() {
  GlobalConditions::reflect();
  HitVolume::reflect();
  DamagePopup::reflect();
  PlayerController::reflect();
  OrbitCamera::reflect();
  PointerPanel::reflect();
  WindowManager::reflect();
  EnemyAI::reflect();
  CompanionAI::reflect();
}

}  // namespace bolt::kits::combat
