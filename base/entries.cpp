/*
 * Reads the level and hero from the store on every call and uses them to pick array entries.
 * Values out of range are replaced on reading, while the store itself keeps them.
 */
#include "base/entries.h"

#include "base/progress_keys.h"
#include "base/scene_refs.h"

namespace bolt::base {

namespace {
bool validLevel(int level) { return level >= 1 && level <= kLevelCount; }
bool validHero(int hero) { return hero >= 0 && hero < kHeroCount; }
}  // namespace

int storedLevel() {
  const int level = keys::CurrentLevel.get(1);
  return validLevel(level) ? level : 1;
}

int storedHero() {
  const int hero = keys::CurrentItemInPlay.get();
  return validHero(hero) ? hero : 0;
}

void reportStoredChoice(Log& log) {
  // Reads the key directly, since `storedLevel` would already have turned a stored 41 into 1.
  if (const int raw = keys::CurrentLevel.get(1); !validLevel(raw))
    log.print("GameHandler: stored level {} is not 1-{}; playing level 1", raw, kLevelCount);
  if (const int raw = keys::CurrentItemInPlay.get(); !validHero(raw))
    log.print("GameHandler: stored hero {} is not 0-{}; playing hero 0", raw, kHeroCount - 1);
}

ObjectRef heroEntry(const Component& owner, const std::vector<ObjectRef>& perHero, std::string_view what) {
  return element(owner, perHero, storedHero(), what);
}

ObjectRef heroEntry(const std::vector<ObjectRef>& perHero, ObjectRef fallback) {
  const auto hero = static_cast<size_t>(storedHero());
  // With two entries, hero 2 gets the fallback; `storedHero` is never negative, so the cast keeps
  // its value.
  return hero < perHero.size() ? perHero[hero] : fallback;
}

ObjectRef levelEntry(const Component& owner, const std::vector<ObjectRef>& perLevel, std::string_view what) {
  // Level 1 is entry 0 and level 40 entry 39.
  return element(owner, perLevel, storedLevel() - 1, what);
}

}  // namespace bolt::base
