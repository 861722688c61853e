#pragma once
// MissonStatements: types the level's mission text on the instruction panel.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bolt::ui {
class Text;
}
namespace bolt::audio {
class AudioSource;
}

namespace bolt::flow {

/// When the instruction panel starts it types `missionStatements`["CurrentLevel" - 1] into the
/// first text among its children one character per `letterPause` (scaled time), ticking each,
/// then shows the play button and `Rec`. The mini-map stays hidden while the panel is up and
/// comes back when it goes; `objectiveLine`, a HUD text shown after the briefing, keeps the
/// statement for the player to read again.
class MissonStatements : public Component {
 public:
  int currentLevel = 0;
  std::vector<std::string> missionStatements;
  float letterPause = 0.1f;
  CompRef<ui::Text> textcomp;
  CompRef<audio::AudioSource> tik;
  ObjectRef Play_Btn, Rec, Minmap;
  CompRef<ui::Text> objectiveLine;

  void start() override;
  void onDisable() override;

  static void reflect();

 private:
  Sequence typeStatement(std::string statement);
};

}  // namespace bolt::flow
