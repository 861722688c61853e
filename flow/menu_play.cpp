/*
 * Offers the menu's play operation, registered by name, which loads the "InappLoading" scene when
 * called.
 */
#include "flow/menu_play.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bolt::flow {

void MainMenuPlay::Play() { engine().scenes().load("InappLoading"); }

void MainMenuPlay::reflect() { Registry::get().type<MainMenuPlay>("MainMenuPlay").op("Play", &MainMenuPlay::Play); }

}  // namespace bolt::flow
