#pragma once
// The level-number rules: which levels have which special rule. One table, read by the rules
// and by the content checker, which makes sure the level files carry the set pieces it names.
#include <span>
#include <string_view>

namespace bolt::base {

/// One rule that holds on a fixed set of levels.
struct LevelRule {
  std::string_view name;
  /// The component a level file carries for the rule, or empty when nothing in a level file
  /// belongs to it. Once any level file carries it, the content checker wants it exactly on
  /// `levels`; until then (the set piece has not landed) the rule is not checked.
  std::string_view setPiece;
  std::span<const int> levels;

  bool holdsOn(int level) const;
};

namespace rules {
inline constexpr int kBombCountdownLevels[] = {1, 18, 33};
inline constexpr int kBonusCountdownLevels[] = {14, 30};
inline constexpr int kTargetCarLevels[] = {3, 15, 38};
inline constexpr int kAmbulanceLevels[] = {10, 20};
inline constexpr int kQuestionBoxLevels[] = {2, 19, 35};
inline constexpr int kSecondQuestionBoxLevels[] = {5, 22, 38};

/// The bomb to defuse against a countdown shown from the briefing on.
inline constexpr LevelRule BombCountdown{"bomb countdown", "BombColider", kBombCountdownLevels};
/// The countdown that ends in success when the hero holds out.
inline constexpr LevelRule BonusCountdown{"countdown to success", "Timer", kBonusCountdownLevels};
/// The target car hit again and again.
inline constexpr LevelRule TargetCar{"target car", "car_destroy_mission", kTargetCarLevels};
/// The ambulance hit again and again.
inline constexpr LevelRule Ambulance{"ambulance", "ambulansedetroy", kAmbulanceLevels};
/// The question-and-answer boxes.
inline constexpr LevelRule QuestionBox{"question-and-answer box", "Dialogue_Box", kQuestionBoxLevels};
inline constexpr LevelRule SecondQuestionBox{"second question-and-answer box", "Dialogue_Box_1", kSecondQuestionBoxLevels};

inline constexpr LevelRule kAll[] = {BombCountdown, BonusCountdown, TargetCar, Ambulance, QuestionBox, SecondQuestionBox};
}  // namespace rules

/// Every rule of the table.
inline std::span<const LevelRule> levelRules() { return rules::kAll; }

/// Whether the instruction panel tells this hero that the level is hard (a stronger hero is
/// recommended): hero 0 on 11-39, hero 1 on 26-39.
bool showsHardNotice(int hero, int level);

}  // namespace bolt::base
