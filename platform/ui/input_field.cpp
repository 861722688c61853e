/*
 * Edits a UTF-8 string one event at a time and keeps a byte-offset caret in it. apply() changes
 * `text` and `caret_`, restarts the blink timer, then hands the string to the text and placeholder
 * components through syncTexts(). prepare() compares `text` with `shown_` to catch writes that
 * went round this path. draw() paints just the caret, because the letters belong to the Text
 * component. Ending an edit goes through the UI system when this field holds its focus there.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bolt::ui {

namespace {

// UTF-8 continuation bytes look like 10xxxxxx: in "é" (C3 A9) the A9 matches and the C3 does not.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back one byte, then on over continuation bytes to the start of the character: in "aé",
// from 3 to 2 to 1. At the start it returns 0, so Backspace there erases nothing.
size_t previousBoundary(const std::string& s, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && continuation(s[at])) --at;
  return at;
}

size_t nextBoundary(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && continuation(s[at])) ++at;
  return at;
}

}  // namespace

void InputField::setText(std::string value) {
  text = characterLimit > 0 ? firstCodePoints(value, static_cast<size_t>(characterLimit)) : std::move(value);
  caret_ = text.size();
  syncTexts();
}

void InputField::syncTexts() {
  if (Text* t = textComponent.get()) t->text = text;
  // setEnabled() is called only when the state must flip, so typing a second letter leaves the
  // placeholder alone.
  if (Text* p = placeholder.get(); p && p->enabled() != text.empty()) p->setEnabled(text.empty());
  shown_ = text;
}

void InputField::apply(const input::TextEvent& e) {
  using K = input::TextEvent::Kind;
  // `text` is public and may have been shortened since the last event; insert() and erase() throw
  // on a position past the end.
  if (caret_ > text.size()) caret_ = text.size();
  switch (e.kind) {
    case K::Text: {
      std::string add = e.text;
      if (characterLimit > 0) {
        // The min keeps the unsigned subtraction from wrapping when `text` is already over the
        // limit: limit 5 with 3 characters leaves room for 2, with 7 it leaves 0.
        const size_t room = static_cast<size_t>(characterLimit) - std::min(codePoints(text), static_cast<size_t>(characterLimit));
        add = firstCodePoints(add, room);
      }
      text.insert(caret_, add);
      caret_ += add.size();
      break;
    }
    case K::Backspace: {
      const size_t from = previousBoundary(text, caret_);
      text.erase(from, caret_ - from);
      caret_ = from;
      break;
    }
    case K::Delete: text.erase(caret_, nextBoundary(text, caret_) - caret_); break;
    case K::Left: caret_ = previousBoundary(text, caret_); break;
    case K::Right: caret_ = nextBoundary(text, caret_); break;
    case K::Home: caret_ = 0; break;
    case K::End: caret_ = text.size(); break;
    case K::Submit:
    case K::Cancel:
      // The UI system has to end an edit it is tracking, so that its focus changes too; a field
      // driven without focus runs its bindings directly.
      if (auto* ui = engine().service<UiSystem>(); ui && ui->focusedField() == this) ui->endEditing();
      else endEdit();
      return;
  }
  focusedAt_ = engine().time().unscaledTime;  // the caret shows steadily while typing
  syncTexts();
}

void InputField::endEdit() {
  syncTexts();
  // `text` is copied into a temporary optional here, so a binding that changes the field does not
  // alter what later bindings receive.
  invokeCalls(onEndEdit, object(), "on-end-edit", text);
}

void InputField::setFocused(bool on) {
  focused_ = on;
  if (on) {
    caret_ = text.size();
    focusedAt_ = engine().time().unscaledTime;
  }
}

void InputField::prepare(const WidgetPlace&) {
  // An edit of `text` from outside (a field set in code or by the driver) shows too.
  if (text != shown_) {
    if (caret_ > text.size()) caret_ = text.size();
    syncTexts();
  }
}

void InputField::draw(render::Draw2D& d, const WidgetPlace& place) {
  if (!focused_) return;
  if (caretBlinkRate > 0) {
    // Counts blinks since the last edit or focus; the caret shows in the first half of each. At
    // 0.85 per second a blink lasts about 1.18 s, 0.59 s of it visible.
    const double phase = (engine().time().unscaledTime - focusedAt_) * static_cast<double>(caretBlinkRate);
    if (phase - std::floor(phase) >= 0.5) return;
  }
  // The caret stands after the typed characters, in the text component's rectangle and style.
  Rect area = place.rect;
  FittedText shown{text, {}};
  shown.style.size = 14 * place.scale.y;
  if (const Text* t = textComponent.get()) {
    // A text component that has not been laid out has a zero width; the field's own rectangle then
    // stands in.
    if (auto* rt = t->object().get<RectTransform>(); rt && rt->screenRect().w > 0) area = rt->screenRect();
    shown = t->fit(d, area, place.scale.y);
  }
  const render::TextStyle& style = shown.style;
  // A long text may show shrunk or cut with an ellipsis: the caret stands in what is shown,
  // after the ellipsis when it is in the cut part.
  size_t kept = 0;
  while (kept < shown.text.size() && kept < text.size() && shown.text[kept] == text[kept]) ++kept;
  // With "abcdef" shown as "abc…", `kept` is 3: a caret at 2 is measured after "ab", one at 5
  // after the whole "abc…".
  const std::string_view beforeCaret = caret_ <= kept ? std::string_view(text).substr(0, caret_) : std::string_view(shown.text);
  const float before = d.measureText(beforeCaret, style.size, 0, style.bold).x;
  const float all = d.measureText(shown.text, style.size, 0, style.bold).x;
  // Measured on fixed letters so that an empty field still gets a caret of full height.
  const float lineHeight = std::max(d.measureText("Ag", style.size, 0, style.bold).y, style.size);
  float x = area.x + before;
  if (style.align == render::HAlign::Center) x += (area.w - all) * 0.5f;
  if (style.align == render::HAlign::Right) x += area.w - all;
  float y = area.y;
  if (style.valign == render::VAlign::Middle) y += (area.h - lineHeight) * 0.5f;
  if (style.valign == render::VAlign::Bottom) y += area.h - lineHeight;
  d.fillRect({x, y, std::max(1.0f, 2 * place.scale.y), lineHeight}, caretColor);
}

void InputField::onDisable() {
  if (auto* ui = engine().service<UiSystem>(); ui && ui->focusedField() == this) ui->endEditing();
  focused_ = false;
}

void InputField::reflect() {
  UiCall::reflect();
  Registry::get()
      .type<InputField>("InputField")
      .base<Widget>()
      .field("text", &InputField::text)
      .field("characterLimit", &InputField::characterLimit)
      .field("interactable", &InputField::interactable)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .field("onEndEdit", &InputField::onEndEdit)
      .field("caretColor", &InputField::caretColor)
      .field("caretBlinkRate", &InputField::caretBlinkRate)
      .op("SetText", &InputField::setText);
}

}  // namespace bolt::ui
