/*
 * Runs the timed question and answer as a sequence, while the per-frame update answers hide
 * requests that other code raises through the static `Check_Box`.
 */
#include "flow/dialogue_box.h"

#include "base/entries.h"
#include "base/scene_refs.h"
#include "platform/core/registry.h"

namespace bolt::flow {

template <class Self>
void SpeechBox<Self>::start() {
  // The flag has run lifetime, so a request left from an earlier level is dropped before the
  // question shows.
  Check_Box = false;
  if (Self::rule.holdsOn(base::storedLevel())) startSequence(speak());
}

template <class Self>
void SpeechBox<Self>::update() {
  if (!Check_Box) return;
  base::setShown(Question, false);
  base::setShown(Answer, false);
  // Left set, the flag would hide the answer again on every frame.
  Check_Box = false;
}

template <class Self>
Sequence SpeechBox<Self>::speak() {
  base::setShown(Question, true);
  co_await wait(5.0f);
  base::setShown(Question, false);
  base::setShown(Answer, true);
  co_await wait(5.0f);
  base::setShown(Answer, false);
}

template <class Self>
void SpeechBox<Self>::reflectAs(const char* name) {
  Registry::get()
      .type<Self>(name)
      .field("Question", &Self::Question)
      .field("Answer", &Self::Answer)
      .staticField("Check_Box", &Self::Check_Box, Lifetime::Run);
}

// The template bodies live in this source file, so both boxes must be instantiated here to link.
template class SpeechBox<Dialogue_Box>;
template class SpeechBox<Dialogue_Box_1>;

}  // namespace bolt::flow
