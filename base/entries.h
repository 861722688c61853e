#pragma once
// This run's hero and level, and the entries of per-hero and per-level arrays they pick.
// Per-hero arrays are indexed by the hero number directly, per-level ones by the level - 1.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace bolt::base {

inline constexpr int kLevelCount = 40;
inline constexpr int kHeroCount = 3;

/// The level (1-40) this run plays, from the store; an out-of-range value reads as level 1.
int storedLevel();
/// The hero (0-2) this run plays, from the store; an out-of-range value reads as hero 0.
int storedHero();
/// Logs which stored value, if any, is out of range and what plays instead. The level
/// controller calls it once when a level starts, so a damaged store shows up in the log.
void reportStoredChoice(Log& log);

/// This hero's entry of a per-hero array; null, with a log line naming `what`, when the scene
/// gives too few.
ObjectRef heroEntry(const Component& owner, const std::vector<ObjectRef>& perHero, std::string_view what);
/// As above, for arrays that may be left short on purpose: `fallback` (the component's own
/// single reference) stands in, without a log line.
ObjectRef heroEntry(const std::vector<ObjectRef>& perHero, ObjectRef fallback);
/// This level's entry of a per-level array; null, with a log line naming `what`, when the
/// scene gives too few.
ObjectRef levelEntry(const Component& owner, const std::vector<ObjectRef>& perLevel, std::string_view what);

}  // namespace bolt::base
