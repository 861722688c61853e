#pragma once
// InputField: a one-line text box the player types into.
#include <string>
#include <vector>

#include "platform/ui/text.h"
#include "platform/ui/ui_call.h"

namespace bolt::input {
struct TextEvent;
}

namespace bolt::ui {

/// Focused by a press on it; typing goes through SDL text input (the phone's keyboard on a
/// phone). Return, Escape or a press elsewhere ends the edit and runs `onEndEdit` (operations
/// with one string parameter get the text). `text` is shown by `textComponent` (the child
/// Text that holds exactly what was typed), `placeholder` shows while it is empty;
/// `characterLimit` counts characters (UTF-8 code points), 0 for no limit.
class InputField : public Widget {
 public:
  std::string text;
  int characterLimit = 0;
  bool interactable = true;
  CompRef<Text> textComponent;
  CompRef<Text> placeholder;
  std::vector<UiCall> onEndEdit;
  Color caretColor{0.2f, 0.2f, 0.2f, 1};
  float caretBlinkRate = 0.85f;  ///< blinks per second, 0 for a steady caret

  /// Replaces the text (cut to the limit), keeps the Text components in step; the caret goes
  /// to the end.
  void setText(std::string value);
  bool focused() const { return focused_; }
  /// Byte offset of the caret in `text` (always on a character boundary).
  size_t caret() const { return caret_; }
  /// One editing event while focused: typed text, backspace, arrows ...; Submit and Cancel
  /// end the edit.
  void apply(const input::TextEvent& e);
  /// Runs the end-of-edit bindings with the text.
  void endEdit();

  void prepare(const WidgetPlace& place) override;
  void draw(render::Draw2D& d, const WidgetPlace& place) override;
  bool handlesPointer() const override { return true; }
  bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }
  bool selectable() const override { return true; }
  void onDisable() override;

  static void reflect();

 private:
  friend class UiSystem;
  void setFocused(bool on);
  void syncTexts();

  bool focused_ = false;
  size_t caret_ = 0;
  double focusedAt_ = 0;
  std::string shown_;  // what the text components were last given, to see outside edits
};

}  // namespace bolt::ui
