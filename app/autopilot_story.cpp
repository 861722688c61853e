/*
 * With the panel up, a continue button that takes a tap is clicked; otherwise E is tapped to move
 * the text on. The input layer itself holds the state: whether E is down decides between letting
 * go and pressing.
 */
#include "app/autopilot_story.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace bolt::app {

namespace {

Object* firstShown(Engine& engine, std::string_view name) {
  std::vector<Object*> named;
  engine.activeScene().findAllByName(name, named);
  for (Object* o : named)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

bool pressContinue(Engine& engine) {
  Object* o = firstShown(engine, "StoryContinue");
  auto* button = o ? o->get<ui::Button>() : nullptr;
  auto* ui = engine.service<ui::UiSystem>();
  if (!button || !button->acceptsPointer() || !ui) return false;
  if (ui->click(*button)) engine.log().info("autoplay: pressed StoryContinue");
  return true;
}

}  // namespace

void continueStory(Engine& engine) {
  auto* in = engine.service<input::Input>();
  const input::KeyCode e = *input::keyFromName("e");
  if (!in) return;
  // The button is looked for only while the panel is shown, and in a frame where it takes the tap
  // E is not pressed.
  const bool reading = firstShown(engine, "StoryPanel") && !pressContinue(engine);
  // Held one frame, let go the next: every press is a fresh key-down.
  if (in->key(e))
    in->releaseKey(e);
  else if (reading)
    in->pressKey(e);
}

}  // namespace bolt::app
