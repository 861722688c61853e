/*
 * Puts the shared registry into a known state around one test: types are registered, class fields
 * reset and then the services installed, with a second reset on teardown.
 */
#include "tests/support/game_services.h"

#include <gtest/gtest.h>

#include <utility>

#include "app/register_types.h"
#include "platform/core/registry.h"

#ifndef BOLT_CONTENT_DIR
#error "BOLT_CONTENT_DIR must name the source tree's content folder"
#endif

namespace bolt::test {

app::ServiceChoices GameServices::headless() {
  app::ServiceChoices c;
  c.contentDir = BOLT_CONTENT_DIR;
  return c;
}

GameServices::GameServices(Engine& engine, app::ServiceChoices choices) {
  app::registerAllTypes();
  Registry::get().resetAllClassFields();
  // A failed install fails the test without stopping it, so the body still runs.
  auto installed = app::installGameServices(engine, std::move(choices));
  EXPECT_TRUE(installed) << installed.error();
}

GameServices::~GameServices() { Registry::get().resetAllClassFields(); }

}  // namespace bolt::test
