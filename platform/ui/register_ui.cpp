/*
 * Registers the UI types by name, Widget and Graphic ahead of the types that name them as base.
 * UiCall::reflect() also runs inside InputField::reflect(), so it must tolerate repeated calls.
 */
#include "platform/ui/register_ui.h"

#include "platform/ui/button.h"
#include "platform/ui/button_shortcut.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bolt::ui {

void registerUiTypes() {
  Widget::reflect();
  RectTransform::reflect();
  Canvas::reflect();
  Graphic::reflect();
  Text::reflect();
  Image::reflect();
  UiCall::reflect();
  GuiStyle::reflect();
  GuiTexture::reflect();
  Button::reflect();
  InputField::reflect();
  ButtonShortcut::reflect();
}

}  // namespace bolt::ui
