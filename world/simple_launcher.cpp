/*
 * Polls "Fire1" every frame and spawns the template with the launcher's own position and rotation,
 * doing nothing without an input service or a template.
 */
#include "world/simple_launcher.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/input/input.h"

namespace bolt::world {

void SimpleLauncher::update() {
  input::Input* in = engine().service<input::Input>();
  if (!in || !in->buttonDown("Fire1") || proyectile.empty()) return;
  data::spawn(engine(), proyectile, object().position(), object().rotation());
}

void SimpleLauncher::reflect() {
  Registry::get().type<SimpleLauncher>("SimpleLauncher").field("proyectile", &SimpleLauncher::proyectile);
}

}  // namespace bolt::world
