#include "combat/teleporter.h"

#include <filesystem>

#include "combat/status.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/global_conditions.h"

namespace bolt::combat {

void TeleporterC::onTriggerEnter(Component& other) {
  Object& entering = other.object();
  if (entering.tag() != "Player") return;
  if (!allowMountEnter && kits::combat::GlobalConditions::playerFrozen()) return;
  // The hero's sheet may sit on the root of a collider child.
  StatusC* sheet = entering.get<StatusC>();
  if (!sheet) sheet = entering.getInParent<StatusC>();
  if (sheet) sheet->spawnPointName = spawnPointName;
  ChangeMap();
}

// Checked before anything is torn down: a mistyped target must not cost the player the mounts.
// A scene is named plainly; a name with path steps ("../build") could reach another file.
bool TeleporterC::sceneExists() const {
  if (teleportToMap.empty() || teleportToMap.find_first_of("/\\:") != std::string::npos) return false;
  const auto* library = engine().service<data::SceneLibrary>();
  if (!library) return engine().scenes().buildIndexOf(teleportToMap) >= 0;
  auto file = library->contentFile("scenes/" + teleportToMap + ".json");
  std::error_code ec;
  return file && std::filesystem::is_regular_file(*file, ec);
}

void TeleporterC::ChangeMap() {
  if (!sceneExists()) {
    engine().log().print("TeleporterC {}: no scene \"{}\"; staying here", object().path(), teleportToMap);
    return;
  }
  for (Object* mount : engine().findAllWithTag("Mount")) mount->sendMessage("DestroySelf");
  engine().scenes().load(teleportToMap);
}

void TeleporterC::reflect() {
  Registry::get()
      .type<TeleporterC>("TeleporterC")
      .field("teleportToMap", &TeleporterC::teleportToMap)
      .field("spawnPointName", &TeleporterC::spawnPointName)
      .field("allowMountEnter", &TeleporterC::allowMountEnter)
      .op("ChangeMap", &TeleporterC::ChangeMap);
}

}  // namespace bolt::combat
