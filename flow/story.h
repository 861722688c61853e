#pragma once
// Story and story_can_enem_contr: the story panel that interrupts play at a kill count and
// releases a new enemy group when the player continues.
#include <string>

#include "platform/core/component.h"

namespace bolt::ui {
class Text;
}
namespace bolt::audio {
class AudioSource;
}

namespace bolt::flow {

/// Opens `story_canvas` and hides `mobile_control` once the kill counter reaches
/// `story_start_on_enemies` (once per run: `check`); after the panel's continue, shows
/// `new_enemies_on` and the controls again (once: `conditiion_checker`). `story_things` is an
/// entry a scene may call: 2 s later it shows the panel and types `missionStatements`.
class Story : public Component {
 public:
  ObjectRef story_canvas, mobile_control;
  CompRef<ui::Text> story_statement_text;
  CompRef<audio::AudioSource> tik;
  std::string missionStatements;
  int story_start_on_enemies = 0;
  ObjectRef new_enemies_on, vehicle_canvas;
  bool conditiion_checker = false;
  bool check = false;
  float letterPause = 0.1f;

  void start() override;
  void update() override;
  void story_things();

  static void reflect();

 private:
  Sequence typeStory();
};

/// The story panel's continue button: hides `story_canvas` and tells `Story` to release its group.
class story_can_enem_contr : public Component {
 public:
  ObjectRef story_canvas;
  static inline bool active_enemies = false;

  void start() override;
  void story_continue();

  static void reflect();
};

}  // namespace bolt::flow
