/*
 * Registers the saved fields that graphics add to Widget's; the tint is left out.
 */
#include "platform/ui/graphic.h"

namespace bolt::ui {

void Graphic::reflect() {
  Registry::get()
      .type<Graphic>("Graphic")
      .base<Widget>()
      .field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace bolt::ui
