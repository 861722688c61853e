#pragma once
// AnimateText: the typewriter of the scripted dialogues.
#include <string>

#include "platform/core/component.h"

namespace bolt::ui {
class Text;
}
namespace bolt::kits::dialogue {
class DialogueScript;
}

namespace bolt::flow {

/// Types `wordComplete` into `textUI` one letter per `delay` seconds of unscaled time, so it
/// types on while the game is frozen (time scale 0). E, Return, "Fire1" or "Jump" call
/// `DoneText`: during typing it shows the whole line at once; on a whole line it tells `source`,
/// the scripted dialogue that started the line, that the dialogue is finished.
class AnimateText : public Component {
 public:
  CompRef<kits::dialogue::DialogueScript> source;
  CompRef<ui::Text> textUI;
  float wait = 0;
  float delay = 0.05f;
  bool begin = false;
  std::string wordComplete;
  std::string showText;
  int i = 0;

  void start() override;
  void update() override;
  void StartAnimate(std::string strComplete);
  void DoneText();
  /// A button: time back to 1, and 1.5 s later typing stops.
  void Baga();

  static void reflect();

 private:
  void findText();
  bool skipPressed() const;
  void typeLetter();
  Sequence stopAfterUnfreeze();
};

}  // namespace bolt::flow
