/*
 * Types a text onto a UI label letter by letter and lets the player skip ahead. StartAnimate
 * resets the text and raises begin; each update then adds at most one letter to showText and
 * copies it to the label, until the end of wordComplete clears begin. DoneText has two roles that
 * depend on begin: it completes a text still being typed, or tells the dialogue script that a
 * finished one is done.
 */
#include "flow/animate_text.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/kits/dialogue/dialogue_script.h"
#include "platform/ui/text.h"

namespace bolt::flow {

void AnimateText::findText() {
  // A label that is already set is kept; the lookup on the own object is only a fallback.
  if (!textUI.get()) textUI = object().get<ui::Text>();
}

void AnimateText::start() {
  findText();
  begin = true;
}

void AnimateText::StartAnimate(std::string strComplete) {
  findText();
  i = 0;
  begin = true;
  wordComplete = std::move(strComplete);
  showText.clear();
}

bool AnimateText::skipPressed() const {
  const input::Input* in = engine().service<input::Input>();
  return in && (in->keyDown("e") || in->keyDown("return") || in->buttonDown("Fire1") || in->buttonDown("Jump"));
}

void AnimateText::update() {
  ui::Text* text = textUI.get();
  if (!text) return;
  // Handled before typing and before the copy below, so a skip puts the whole text on the label in
  // the same frame.
  if (skipPressed()) DoneText();
  if (begin) {
    if (wait >= delay) {
      typeLetter();
      wait = 0;
    } else {
      // Unscaled time keeps the typing going while timeScale is 0. The sum is tested on the next
      // update: with delay 0.05 and frames of 0.02, wait goes 0.02, 0.04, 0.06, and the fourth
      // update types.
      wait += engine().time().unscaledDeltaTime;
    }
  }
  text->text = showText;
}

void AnimateText::typeLetter() {
  const size_t at = static_cast<size_t>(std::max(i, 0));
  if (at < wordComplete.size()) {
    // i counts bytes, not letters: a letter of 2 bytes moves it from 0 to 2 and is appended whole,
    // never split.
    const size_t n = ui::letterBytes(wordComplete, at);
    showText += wordComplete.substr(at, n);
    i = static_cast<int>(at + n);
  } else {
    // Reached with an empty text, for example when start raised begin before any StartAnimate; the
    // check below then ends the typing.
    i = static_cast<int>(at) + 1;
  }
  if (static_cast<size_t>(i) >= wordComplete.size()) begin = false;
}

void AnimateText::DoneText() {
  // The first press only completes the text; it takes a second one, with begin now false, to
  // finish the dialogue.
  if (begin) {
    showText = wordComplete;
    i = static_cast<int>(wordComplete.size());
    begin = false;
    return;
  }
  if (auto* script = source.get()) script->DialogueFinished();
}

void AnimateText::Baga() { startSequence(stopAfterUnfreeze()); }

Sequence AnimateText::stopAfterUnfreeze() {
  engine().time().timeScale = 1.0f;
  co_await bolt::wait(1.5f);  // the member `wait` hides the free function
  // Stops the typing where it stands: showText is not completed, and the next DoneText goes
  // straight to the script.
  begin = false;
}

void AnimateText::reflect() {
  Registry::get()
      .type<AnimateText>("AnimateText")
      .field("source", &AnimateText::source)
      .field("textUI", &AnimateText::textUI)
      .field("wait", &AnimateText::wait)
      .field("delay", &AnimateText::delay)
      .field("begin", &AnimateText::begin)
      .field("wordComplete", &AnimateText::wordComplete)
      .field("showText", &AnimateText::showText)
      .field("i", &AnimateText::i)
      .op("StartAnimate", &AnimateText::StartAnimate)
      .op("DoneText", &AnimateText::DoneText)
      .op("Baga", &AnimateText::Baga);
}

}  // namespace bolt::flow
