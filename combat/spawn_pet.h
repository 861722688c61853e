#pragma once
// SpawnPetC: the short-lived object a summoning skill leaves, which calls up the summoner's companion.
#include "combat/status_param.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::combat {

/// At start: the summoner (the shooter of the hit volume on this object) loses the companion it
/// had, if any, and gets a copy of `petTemplate` here, raised by `additionY`, turned as the
/// summoner is; the copy's companion AI follows the summoner. With `autoSetLvStatus` the
/// companion's stats are those of the summoner's level. The summoning object then goes.
class SpawnPetC : public Component {
 public:
  TemplateRef petTemplate;
  float additionY = 0.3f;
  bool autoSetLvStatus = false;
  int currentLv = 1;
  /// The level at which `maxStatus` is reached; 2 or more.
  int maxLevel = 100;
  StatusParam minStatus;
  StatusParam maxStatus;
  /// The two parts of the last stat computed.
  int min = 0;
  int max = 0;

  void start() override;
  /// Sets the companion's stats between `minStatus` (level 1) and `maxStatus` (`maxLevel`) for
  /// `currentLv`, cutting both parts towards zero. A `maxLevel` below 2 has no such line: it is
  /// logged and the companion keeps its template's stats.
  void CalculateStatLv(Object* pet);
  static void reflect();

 private:
  /// One stat: `min` + `max` as the interpolation's two cut parts.
  int levelled(int low, int high);
};

}  // namespace bolt::combat
