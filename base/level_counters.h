#pragma once
// The class-wide state the rules of a level share across folders: the level counters and the
// objective flags. Each field stays registered on its own class under its own name
// (`GameHandler.NOK`, `level_setting.enemies_count`, `OneByOne.condition`,
// `BonmusLevelTimer.Time_Check`), which is how scenes and the driver reach it.

namespace bolt::base {

/// The level counters, one set per process. The level controller resets them when a level
/// starts, except `starsnumber`, which outlives the level for the result screens.
struct LevelCounters {
  /// GameHandler.NOK: kill and objective counter of the level.
  static inline int NOK = 0;
  /// GameHandler.Kill_Check: an enemy was just defeated; the per-frame check shows the kill
  /// indicator and clears it.
  static inline bool Kill_Check = false;
  /// GameHandler.PlayerDead: the hero has died in this level (the orbit camera stops
  /// re-targeting once it is set).
  static inline bool PlayerDead = false;
  /// GameHandler.Robot_Death: a hero death is waiting for the per-frame check.
  static inline bool Robot_Death = false;
  /// GameHandler.condition_checker: mission complete has been triggered by the per-frame check.
  static inline bool condition_checker = false;
  /// GameHandler.starsnumber: stars of the last mission complete, 1 to 3; survives the level reset.
  static inline int starsnumber = 0;
  /// level_setting.enemies_count: the value of NOK at which the current level is complete
  /// (copied from the level's `enemies` when its content starts).
  static inline int enemies_count = 0;
};

/// OneByOne's class-wide flag.
struct OneByOneShared {
  /// OneByOne.condition: an enemy was defeated since the wave activator last looked; raised by
  /// every fighter's defeat, kept across levels.
  static inline bool condition = false;
};

/// BonmusLevelTimer's class-wide flag.
struct BonmusLevelTimerShared {
  /// BonmusLevelTimer.Time_Check: set by the bomb defuser, the countdown stops where it is and
  /// never fails the level. Kept across levels; cleared when a countdown starts.
  static inline bool Time_Check = false;
};

}  // namespace bolt::base
