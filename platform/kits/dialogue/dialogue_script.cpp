/*
 * Steps through a list of lines, waiting for the typer after each. Play resets the state and
 * startLine sends the first line out; each DialogueFinished then sends the next or calls end. The
 * fields line and finished hold all the progress, and playing() is worked out from them.
 */
#include "platform/kits/dialogue/dialogue_script.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::kits::dialogue {

void DialogueScript::onEnable() {
  if (playOnEnable) Play();
}

void DialogueScript::Play() {
  finished = false;
  line = 0;
  if (Object* r = revealWhenDone.get()) r->setActive(false);
  // With no lines the script ends at once, so revealWhenDone is still shown and onFinished still
  // runs.
  if (lines.empty()) return end();
  startLine();
}

void DialogueScript::DialogueFinished() {
  if (!playing()) return;
  // With three lines and line at 2, 3 >= 3 ends the script.
  if (static_cast<size_t>(line + 1) >= lines.size()) return end();
  // Advanced before the typer is called, so a typer that reports back at once finds the new line
  // current.
  ++line;
  startLine();
}

void DialogueScript::startLine() {
  const std::vector<ui::UiCall> call{{typer, typerComponent, "StartAnimate", lines[static_cast<size_t>(line)], {}}};
  ui::invokeCalls(call, object(), "DialogueScript typer");
}

void DialogueScript::end() {
  // Set before the calls go out, so a DialogueFinished raised by them is ignored and a Play among
  // them is not undone.
  finished = true;
  if (Object* r = revealWhenDone.get()) r->setActive(true);
  ui::invokeCalls(onFinished, object(), "DialogueScript onFinished");
}

void DialogueScript::reflect() {
  Registry::get()
      .type<DialogueScript>("DialogueScript")
      .field("lines", &DialogueScript::lines)
      .field("typer", &DialogueScript::typer)
      .field("typerComponent", &DialogueScript::typerComponent)
      .field("playOnEnable", &DialogueScript::playOnEnable)
      .field("revealWhenDone", &DialogueScript::revealWhenDone)
      .field("onFinished", &DialogueScript::onFinished)
      .field("line", &DialogueScript::line)
      .field("finished", &DialogueScript::finished)
      .op("Play", &DialogueScript::Play)
      .op("DialogueFinished", &DialogueScript::DialogueFinished);
}

}  // namespace bolt::kits::dialogue
