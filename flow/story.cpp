/*
 * Interrupts play for a story panel in two polled steps. `Story::update` compares the shared kill
 * counter with a threshold and swaps `mobile_control` for the panel; `story_continue` hides the
 * panel and raises the static `active_enemies`, which `Story::update` answers by showing the new
 * group and the controls. The two components never call each other: that flag is their link.
 */
#include "flow/story.h"

#include "base/level_counters.h"
#include "base/scene_refs.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/ui/text.h"

namespace bolt::flow {

// Overwrites whatever a scene set for these two fields: the group is still to be released and the
// panel still to be opened.
void Story::start() {
  conditiion_checker = true;
  check = false;
}

void Story::update() {
  // Reached or passed: a blast that scores two at once must not step over the story moment and
  // keep its group locked away for the rest of the run.
  if (!check && base::LevelCounters::NOK >= story_start_on_enemies) {
    base::setShown(story_canvas, true);
    base::setShown(mobile_control, false);
    check = true;
  }
  // Does not look at `check`, so continuing from a panel that `story_things` opened releases the
  // group too, even below the kill threshold.
  if (story_can_enem_contr::active_enemies && conditiion_checker) {
    base::setShown(new_enemies_on, true);
    base::setShown(mobile_control, true);
    conditiion_checker = false;
  }
}

void Story::story_things() { startSequence(typeStory()); }

Sequence Story::typeStory() {
  co_await wait(2.0f);
  base::setShown(story_canvas, true);
  // A copy, so the offsets stay valid if the field changes during a wait.
  const std::string statement = missionStatements;
  // Steps by whole letters: one of two bytes at i = 3 is appended in one piece and the next starts
  // at 5.
  for (size_t i = 0; i < statement.size();) {
    const size_t n = ui::letterBytes(statement, i);
    // Looked up again for each letter, because the text may go away between waits.
    if (ui::Text* t = story_statement_text.get()) t->text += statement.substr(i, n);
    i += n;
    co_await wait(letterPause);
  }
}

void Story::reflect() {
  Registry::get()
      .type<Story>("Story")
      .field("story_canvas", &Story::story_canvas)
      .field("mobile_control", &Story::mobile_control)
      .field("story_statement_text", &Story::story_statement_text)
      .field("tik", &Story::tik)
      .field("missionStatements", &Story::missionStatements)
      .field("story_start_on_enemies", &Story::story_start_on_enemies)
      .field("new_enemies_on", &Story::new_enemies_on)
      .field("vehicle_canvas", &Story::vehicle_canvas)
      .field("conditiion_checker", &Story::conditiion_checker)
      .field("check", &Story::check)
      .field("letterPause", &Story::letterPause)
      .op("story_things", &Story::story_things);
}

// Static, so not tied to one component: left true, it would make `Story` release its group without
// a continue.
void story_can_enem_contr::start() { active_enemies = false; }

void story_can_enem_contr::story_continue() {
  base::setShown(story_canvas, false);
  active_enemies = true;
}

void story_can_enem_contr::reflect() {
  Registry::get()
      .type<story_can_enem_contr>("story_can_enem_contr")
      .field("story_canvas", &story_can_enem_contr::story_canvas)
      .staticField("active_enemies", &story_can_enem_contr::active_enemies, Lifetime::Level)
      .op("story_continue", &story_can_enem_contr::story_continue);
}

}  // namespace bolt::flow
