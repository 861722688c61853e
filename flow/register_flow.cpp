/*
 * Enters the flow component types in the registry by calling the static reflect() of one type
 * after another. Those calls do all the work: this code keeps no state and passes nothing on. A
 * new component needs both its header above and a line in the list, or this function will not
 * register it.
 */
#include "flow/register_flow.h"

#include "flow/game_handler.h"
#include "flow/level_setting.h"
#include "flow/mission_comp.h"
#include "flow/one_by_one.h"
#include "flow/death_icon.h"
#include "flow/enemy_waves.h"
#include "flow/env_again.h"
#include "flow/fire_hit_objectives.h"
#include "flow/global_condition.h"
#include "flow/guidance.h"
#include "flow/level_timers.h"
#include "flow/mission_statements.h"
#include "flow/player_activate_event.h"
#include "flow/set_pieces.h"
#include "flow/trigger_objectives.h"
#include "flow/keep_alive.h"
#include "flow/level_completion.h"
#include "flow/level_decider.h"
#include "flow/level_manager.h"
#include "flow/loading_handler.h"
#include "flow/loading_level.h"
#include "flow/handling.h"
#include "flow/main_menu_animation.h"
#include "flow/menu_widgets.h"
#include "flow/profile_picture.h"
#include "flow/settings_panel.h"
#include "flow/show_tip.h"
#include "flow/story_mode_handler.h"
#include "flow/story.h"
#include "flow/dialogue_box.h"
#include "flow/animate_text.h"
#include "flow/text_dialogue.h"

namespace bolt::flow {

// The explicit list gives a fixed order, from SettingsPanel to TextDialogue, that does not depend
// on static initialisation across source files. There is no guard against a second run here, so
// repeated calls rely on each reflect() tolerating them.
void registerFlowTypes() {
  SettingsPanel::reflect();
  GameHandler::reflect();
  missionComp::reflect();
  level_setting::reflect();
  OneByOne::reflect();
  Timer::reflect();
  BonmusLevelTimer::reflect();
  MissonStatements::reflect();
  level4rem::reflect();
  // Levelcondition3, LevelCondition2, Level_Condition and LevelConditio4 are four separate types
  // despite the uneven spelling.
  Levelcondition3::reflect();
  LevelCondition2::reflect();
  Level_Condition::reflect();
  LevelConditio4::reflect();
  level1::reflect();
  mission_portal::reflect();
  Player_Trig::reflect();
  car_destroy_mission::reflect();
  ambulansedetroy::reflect();
  killbigenemise::reflect();
  nextenemy::reflect();
  IconDestroy::reflect();
  detecion_car::reflect();
  Find_Distance::reflect();
  Find_Distance_2::reflect();
  deathicon::reflect();
  ENV_Again::reflect();
  GlobalConditionC::reflect();
  PlayerActivateEvent::reflect();
  LoadingLevel::reflect();
  loading_handler::reflect();
  LevelManager::reflect();
  LevelDecider::reflect();
  LevelManagerFunctions::reflect();
  missionComplete::reflect();
  // These five are distinct types too, some differing only by letter case, as DontDestroyonload
  // and DontDestroyOnLoad do. Removing one as a duplicate would drop its registration.
  DontDestroOnload::reflect();
  DontDestroySound::reflect();
  DontDestroyonload::reflect();
  Dontdestroyonload_sound::reflect();
  DontDestroyOnLoad::reflect();
  Handling::reflect();
  MainMenuAnimation::reflect();
  exit_setting::reflect();
  MoveImage::reflect();
  ShowTip::reflect();
  LockMouseC::reflect();
  Wellcome::reflect();
  CPon::reflect();
  MenuLoadingBar::reflect();
  MenuPanel::reflect();
  Profile_Picture::reflect();
  StoryModeHandler::reflect();
  Story::reflect();
  story_can_enem_contr::reflect();
  Dialogue_Box::reflect();
  Dialogue_Box_1::reflect();
  AnimateText::reflect();
  TextDialogue::reflect();
}

}  // namespace bolt::flow
