// GameHandler: the level start, the intro and the briefing.
#include "flow/game_handler.h"

#include <limits>

#include "base/entries.h"
#include "base/level_counters.h"
#include "base/level_rules.h"
#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "flow/handling.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/kits/touch/touch_kit.h"
#include "platform/ui/text.h"

namespace bolt::flow {

using base::LevelCounters;

namespace {

/// The question-and-answer boxes register their hide flags themselves (flow/dialogue_box.*); the
/// level controller reaches them by name, as a build without them has nothing to hide.
void hideQuestionBoxes() {
  for (const char* box : {"Dialogue_Box", "Dialogue_Box_1"})
    if (const ComponentType* type = Registry::get().find(box))
      if (const FieldDesc* flag = type->findStaticField("Check_Box"))
        *static_cast<bool*>(flag->address(nullptr)) = true;
}

}  // namespace

void GameHandler::start() {
  Engine& e = engine();
  // A damaged or edited store must not index past the scene's arrays.
  base::reportStoredChoice(e.log());
  // The level counters (and the combat kit's freezes and hero in play) start afresh; what the game
  // keeps for the run (stars, switches, car slots, the pending reward) is left as it is.
  Registry::get().resetLevelFields();
  const int level = base::storedLevel();
  paid_ = false;
  dropStaleReward();
  // The level's own level_setting publishes the target when its content starts; until then
  // nothing completes.
  LevelCounters::enemies_count = std::numeric_limits<int>::max();

  base::setShown(RPG_camera, false);
  base::setShown(TouchCanvas, false);
  base::setShown(Pause_Btn, false);
  for (ObjectRef model : Players) base::setShown(model, false);

  base::setLabel(Score, std::to_string(base::keys::Score.get()));

  base::setShown(MF_Canvas, false);
  base::setShown(InstructionPanel, true);
  base::setShown(MobileInput, false);

  Player = base::heroEntry(*this, Players, "Players");
  base::setShown(Player, true);
  Player_Anim = base::animatorOf(Player);

  base::setShown(base::levelEntry(*this, Levels, "Levels"), true);
  Scense = base::levelEntry(*this, CutScene, "CutScene");
  base::setShown(Scense, true);
  Profile = base::heroEntry(*this, player_profile, "player_profile");

  if (auto* music = M_C.get()) music->Stop();
  if (auto* music = M_f.get()) music->Stop();
  base::setShown(After_mc, false);

  if (Object* pad = touch_pad.get())
    if (auto* trackPad = pad->get<kits::touch::TouchPad>()) trackPad->smoothing = Handling::touchsmooth;

  base::setShown(Mc_P, false);
  base::setShown(Profile, true);
  if (auto* voice = Death_voice.get()) voice->Stop();
  base::setLabel(Ambulanscounter, "");

  base::setShown(canvas, false);
  base::setShown(Player_health_restore, false);
  base::setShown(SkipCut, false);
  base::setShown(Bomb_Time, false);

  base::setShown(REC_Text, base::showsHardNotice(base::storedHero(), level));

  startSequence(introSkipButton());
  startSequence(introEnd());
}

Sequence GameHandler::introSkipButton() {
  co_await wait(3.0f);
  base::setShown(SkipCut, true);
}

Sequence GameHandler::introEnd() {
  co_await wait(10.0f);
  base::setShown(TouchCanvas, true);
  base::setShown(Pause_Btn, true);
  base::setShown(Cut_Scene_Camera, false);
  base::setShown(Scense, false);
  base::setShown(RPG_camera, true);
  base::setShown(SkipCut, false);
}

void GameHandler::SkipCutScene() {
  hideQuestionBoxes();
  base::setShown(SkipCut, false);
  base::setShown(Cut_Scene_Camera, false);
  base::setShown(Scense, false);
  base::setShown(RPG_camera, true);
  base::setShown(TouchCanvas, true);
}

void GameHandler::Continue() {
  base::setShown(InstructionPanel, false);
  base::setShown(MobileInput, true);
  const int level = base::storedLevel();
  if (base::rules::BombCountdown.holdsOn(level)) base::setShown(Bomb_Time, true);
  if (base::rules::BonusCountdown.holdsOn(level)) base::setShown(Bonus_Time, true);
}

}  // namespace bolt::flow
