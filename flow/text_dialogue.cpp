/*
 * Registers four plain strings by name so that scene data can fill them; the component has no
 * behaviour of its own.
 */
#include "flow/text_dialogue.h"

#include "platform/core/registry.h"

namespace bolt::flow {

void TextDialogue::reflect() {
  Registry::get()
      .type<TextDialogue>("TextDialogue")
      .field("textLine1", &TextDialogue::textLine1)
      .field("textLine2", &TextDialogue::textLine2)
      .field("textLine3", &TextDialogue::textLine3)
      .field("textLine4", &TextDialogue::textLine4);
}

}  // namespace bolt::flow
