/*
 * Builds the level select from the progress store, then lets its buttons change that store, switch
 * pages or load another scene. Level numbers are one-based in the store and zero-based in the
 * lists, so level 1 uses element 0. MadClick records the chosen level under CurrentLevel, the key
 * LevelCompleted reads to decide which level to mark as passed.
 */
#include "flow/level_manager.h"

#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"

namespace bolt::flow {

namespace {

constexpr int kLockChild = 1;

// A missing icon or lock child gives an empty reference, which MadClick treats as unlocked.
ObjectRef lockOf(ObjectRef icon) {
  Object* o = icon.get();
  Object* lock = o ? o->child(kLockChild) : nullptr;
  return lock ? lock->ref() : ObjectRef{};
}

}  // namespace

void LevelManager::start() {
  // levelChecker assigns NextLevel only for marked levels, so without this reset an old value
  // would survive when none is marked.
  NextLevel = 0;
  base::setShown(prevbtn, false);
  // The count must be set before levelChecker and showStars, which both loop up to it.
  TotalNumberOfLevels = static_cast<int>(MadIcons.size());
  // Every level can be played from the first start; the overlays stay for a later lock rule.
  for (ObjectRef icon : MadIcons) base::setShown(lockOf(icon), false);
  levelChecker();
  showStars();
}

void LevelManager::levelChecker() {
  for (int i = 1; i <= TotalNumberOfLevels; ++i) {
    // Gaps do not stop the search: with levels 1, 2 and 5 marked, NextLevel ends at 5.
    if (base::keys::Level(i).get() != 1) continue;
    base::setShown(lockOf(MadIcons[static_cast<size_t>(i - 1)]), false);
    NextLevel = i;
  }
  // The highest marked number is also the index of the icon after it: 5 selects element 5, which
  // is level 6, and 0 selects level 1. When the last level is marked there is no later icon, so
  // nothing is highlighted.
  if (NextLevel >= TotalNumberOfLevels) return;
  Object* icon = MadIcons[static_cast<size_t>(NextLevel)].get();
  if (!icon) {
    engine().log().print("LevelManager: the icon of level {} is missing", NextLevel + 1);
    return;
  }
  if (auto animator = base::animatorOf(icon->ref()); animator.get()) animator.get()->setEnabled(true);
  if (auto* image = icon->get<ui::Image>()) image->material = Blinkbtn;
  base::setShown(lockOf(icon->ref()), false);
  // This turns the index back into a level number, 5 into 6. A missing icon returns earlier and
  // leaves the highest marked level.
  ++NextLevel;
}

void LevelManager::showStars() {
  for (int i = 1; i <= TotalNumberOfLevels; ++i) {
    const int stars = base::keys::Stars(i).get();
    // Values outside 1 to 3 show no stars, which also keeps the index into rows within its three
    // lists.
    if (stars < 1 || stars > 3) continue;
    const std::vector<ObjectRef>* rows[] = {&Star1, &Star2, &Star3};
    // Stars add up across the lists: level 4 with 2 stars shows element 3 of Star1 and of Star2.
    for (int s = 0; s < stars; ++s) base::setShown(base::element(*this, *rows[s], i - 1, "LevelManager star list"), true);
  }
}

void LevelManager::MadClick(int i) {
  if (i < 1 || i > static_cast<int>(MadIcons.size())) {
    engine().log().print("LevelManager: no icon for level {} (the scene gives {})", i, MadIcons.size());
    return;
  }
  if (Object* lock = lockOf(MadIcons[static_cast<size_t>(i - 1)]).get(); lock && lock->activeSelf()) return;
  // The choice is stored before the load is requested, so the next scene can read it.
  base::keys::CurrentLevel.set(i);
  engine().scenes().load(SceneToNavigate);
}

void LevelManager::Next_levels() {
  base::setShown(Levels40, true);
  base::setShown(Levels20, false);
  base::setShown(prevbtn, true);
  base::setShown(nextbtn, false);
}

void LevelManager::Pre_levels() {
  base::setShown(Levels20, true);
  base::setShown(Levels40, false);
  base::setShown(prevbtn, false);
  base::setShown(nextbtn, true);
}

void LevelManager::Reset() {
  // Only the level marks are cleared; CurrentLevel keeps its value too.
  for (int i = 1; i <= TotalNumberOfLevels; ++i) base::keys::Level(i).set(0);
  engine().scenes().load("LevelManager");
}

void LevelManager::Back() { engine().scenes().load("InappLoading"); }
void LevelManager::Inapp_Function() { engine().scenes().load("InappScene"); }
// Unlike MadClick, this leaves CurrentLevel as stored.
void LevelManager::Skip() { engine().scenes().load(SceneToNavigate); }
void LevelManager::Level6Ini() { base::setShown(Level6, true); }

// Being static, this needs no level select instance, but CurrentLevel must still hold the level
// just finished.
void LevelManager::LevelCompleted() { base::keys::Level(base::keys::CurrentLevel.get()).set(1); }

void LevelManager::reflect() {
  Registry::get()
      .type<LevelManager>("LevelManager")
      .field("TotalNumberOfLevels", &LevelManager::TotalNumberOfLevels)
      .field("SceneToNavigate", &LevelManager::SceneToNavigate)
      .field("MadIcons", &LevelManager::MadIcons)
      .field("NextLevel", &LevelManager::NextLevel)
      .field("Star1", &LevelManager::Star1)
      .field("Star2", &LevelManager::Star2)
      .field("Star3", &LevelManager::Star3)
      .field("Levels20", &LevelManager::Levels20)
      .field("Levels40", &LevelManager::Levels40)
      .field("nextbtn", &LevelManager::nextbtn)
      .field("prevbtn", &LevelManager::prevbtn)
      .field("Blinkbtn", &LevelManager::Blinkbtn)
      .field("Level6", &LevelManager::Level6)
      .field("Bonus_text", &LevelManager::Bonus_text)
      .field("particel", &LevelManager::particel)
      .field("p_particel", &LevelManager::p_particel)
      .op("MadClick", &LevelManager::MadClick)
      .op("Next_levels", &LevelManager::Next_levels)
      .op("Pre_levels", &LevelManager::Pre_levels)
      .op("Reset", &LevelManager::Reset)
      .op("Back", &LevelManager::Back)
      .op("Inapp_Function", &LevelManager::Inapp_Function)
      .op("Skip", &LevelManager::Skip)
      .op("Level6Ini", &LevelManager::Level6Ini)
      .staticOp("LevelCompleted", &LevelManager::LevelCompleted);
}

}  // namespace bolt::flow
