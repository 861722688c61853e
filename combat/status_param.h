#pragma once
// StatusParam: a plain stat line (a summoned pet's numbers at its lowest and highest level).
namespace bolt::combat {

/// One line of base stats.
struct StatusParam {
  int atk = 5;
  int def = 5;
  int matk = 5;
  int mdef = 5;
  int maxHealth = 100;
  int maxMana = 100;

  /// Registers the record under its name, so component fields of this type read and write by name.
  static void reflect();
};

}  // namespace bolt::combat
