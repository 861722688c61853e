/*
 * Lists a text component in its engine's render world from enable to disable, and registers its
 * drawing fields by name; the slot number is left out of the registration.
 */
#include "platform/render/world_text.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace bolt::render {

void WorldText::onEnable() { RenderWorld::of(engine()).texts.add(this, worldSlot_); }

void WorldText::onDisable() {
  // The slot starts at -1, so a disable without a slot removes nothing.
  if (worldSlot_ >= 0) RenderWorld::of(engine()).texts.remove(worldSlot_);
}

void WorldText::reflect() {
  Registry::get()
      .type<WorldText>("WorldText")
      .field("text", &WorldText::text)
      .field("color", &WorldText::color)
      .field("size", &WorldText::size)
      .field("billboard", &WorldText::billboard)
      .field("bold", &WorldText::bold);
}

}  // namespace bolt::render
