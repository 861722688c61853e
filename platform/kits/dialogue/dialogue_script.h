#pragma once
// DialogueScript: a short scripted dialogue typed line by line by a typing component.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_call.h"

namespace bolt::kits::dialogue {

/// Hands `lines` one at a time to the typing component `typerComponent` on `typer`, through its
/// operation `StartAnimate(string)`, so the kit needs nothing of the game's typewriter but that
/// name. The typer calls `DialogueFinished` when the player has read a whole line: the script
/// starts the next line, or, after the last, ends: it shows `revealWhenDone` and runs
/// `onFinished`. A finish told while no line of this script is up (before `Play`, after the
/// end) changes nothing, so a stray key press never skips a line that was not shown.
class DialogueScript : public Component {
 public:
  std::vector<std::string> lines;
  ObjectRef typer;
  std::string typerComponent = "AnimateText";
  /// Plays from the first line each time the object is shown.
  bool playOnEnable = true;
  ObjectRef revealWhenDone;
  std::vector<ui::UiCall> onFinished;
  /// The line on screen, -1 before the first.
  int line = -1;
  bool finished = false;

  void onEnable() override;
  /// Starts over from the first line.
  void Play();
  /// The line on screen has been read.
  void DialogueFinished();

  bool playing() const { return line >= 0 && !finished; }

  static void reflect();

 private:
  void startLine();
  void end();
};

}  // namespace bolt::kits::dialogue
