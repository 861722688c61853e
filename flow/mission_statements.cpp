/*
 * Presents the level's briefing: `start` picks the statement, hides the map and hands the text to
 * a typing sequence, which shows the buttons when it is done. Disabling the component brings the
 * map back.
 */
#include "flow/mission_statements.h"

#include "base/progress_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/ui/text.h"

namespace bolt::flow {

void MissonStatements::start() {
  currentLevel = base::keys::CurrentLevel.get(1);
  // Replaces whatever the registered `textcomp` field held before.
  textcomp = object().getInChildren<ui::Text>();
  if (Object* map = Minmap.get()) map->setActive(false);
  std::string statement;
  // Levels count from 1 and the list from 0, so level 1 reads entry 0. The lower bound keeps level
  // 0 from indexing before the list.
  if (currentLevel >= 1 && static_cast<size_t>(currentLevel) <= missionStatements.size())
    statement = missionStatements[static_cast<size_t>(currentLevel - 1)];
  else  // the buttons still come, so a level without a statement can be played
    engine().log().print("MissonStatements: no mission statement for level {} ({} given)", currentLevel,
                         missionStatements.size());
  if (ui::Text* line = objectiveLine.get()) line->text = statement;
  // The sequence takes the string by value and so owns it across its waits. The move comes last
  // because the objective line still needs the text above.
  startSequence(typeStatement(std::move(statement)));
}

void MissonStatements::onDisable() {
  // The briefing is over (the panel is closed): the map is part of play again.
  if (Object* map = Minmap.get()) map->setActive(true);
}

Sequence MissonStatements::typeStatement(std::string statement) {
  for (size_t i = 0; i < statement.size();) {
    // A letter may take several bytes; adding them together keeps a multi-byte character from
    // being shown half-written.
    const size_t n = ui::letterBytes(statement, i);
    // Looked up again for each letter, since the text may be gone after a wait. Letters are
    // appended to whatever the text already holds.
    if (ui::Text* t = textcomp.get()) t->text += statement.substr(i, n);
    if (audio::AudioSource* a = tik.get()) a->Play();
    i += n;
    co_await wait(letterPause);
  }
  // An empty statement skips the loop, so the buttons appear without any delay.
  if (Object* b = Play_Btn.get()) b->setActive(true);
  if (Object* r = Rec.get()) r->setActive(true);
}

void MissonStatements::reflect() {
  Registry::get()
      .type<MissonStatements>("MissonStatements")
      .field("currentLevel", &MissonStatements::currentLevel)
      .field("missionStatements", &MissonStatements::missionStatements)
      .field("letterPause", &MissonStatements::letterPause)
      .field("textcomp", &MissonStatements::textcomp)
      .field("tik", &MissonStatements::tik)
      .field("Play_Btn", &MissonStatements::Play_Btn)
      .field("Rec", &MissonStatements::Rec)
      .field("Minmap", &MissonStatements::Minmap)
      .field("objectiveLine", &MissonStatements::objectiveLine);
}

}  // namespace bolt::flow
