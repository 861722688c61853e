#pragma once
// LevelManager: the level select, with its icons, locks, stars, pages and highlighted level.
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::flow {

/// The controller of "LevelManager". When the scene starts it recomputes everything from the
/// progress store: every icon unlocked, the level after the highest one marked as passed
/// highlighted (its animator on, its image in `Blinkbtn`), each level's stored stars shown.
/// Its button operations choose a level, turn the pages, reset progress and leave.
class LevelManager : public Component {
 public:
  int TotalNumberOfLevels = 0;
  /// The scene a chosen level leads to: the pre-gameplay loading scene.
  std::string SceneToNavigate;
  /// One icon per level, in level order: an Image, an Animator that is off, and the lock
  /// overlay as the second child.
  std::vector<ObjectRef> MadIcons;
  /// After the scene started: the highlighted level (1-based), or the last level when the
  /// last one is marked.
  int NextLevel = 0;
  std::vector<ObjectRef> Star1, Star2, Star3;
  ObjectRef Levels20, Levels40;
  ObjectRef nextbtn, prevbtn;
  MaterialRef Blinkbtn;
  ObjectRef Level6;
  ObjectRef Bonus_text, particel, p_particel;

  void start() override;

  /// The icon of level `i` (1-based): stores "CurrentLevel" and loads `SceneToNavigate`,
  /// unless the icon's lock overlay is shown.
  void MadClick(int i);
  void Next_levels();
  void Pre_levels();
  /// Unmarks every level and shows the level select again; stars and coins stay.
  void Reset();
  void Back();
  void Inapp_Function();
  void Skip();
  void Level6Ini();

  /// Marks the stored "CurrentLevel" as passed.
  static void LevelCompleted();

  static void reflect();

 private:
  void levelChecker();
  void showStars();
};

}  // namespace bolt::flow
