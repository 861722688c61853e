#pragma once
// CompanionAI: follows its master and fights the enemies that come near.
#include <string>

#include "platform/kits/combat/ai_fighter.h"

namespace bolt::kits::combat {

/// A companion's (pet's, ally's) behaviour. It walks after its master on its NavAgent and
/// stands once within `followDistance`; a master further than `teleportDistance` (left behind,
/// or gone through a door) brings it back to the master's side at once. An enemy within
/// `guardRadius` of the companion, and within `leashDistance` of the master, is fought with the
/// attack volume, which strikes for the hero's side (give the volume shooter side "Player";
/// the companion itself is tagged "Ally", which enemies strike).
class CompanionAI : public AiFighter {
 public:
  /// Who it follows; null: the kit's main player, else the object tagged "Player".
  ObjectRef master;
  float followDistance = 2.5f;
  float teleportDistance = 25.0f;
  float guardRadius = 8.0f;
  float leashDistance = 14.0f;
  std::string enemyTag = "Enemy";
  /// Seconds between two looks for enemies (and for a missing master).
  float lookInterval = 0.5f;

  /// Read: the enemy it fights now, or null.
  Object* foe() const { return foe_.get(); }
  /// Read: times it was brought back to its master.
  int teleports() const { return teleports_; }

  static void reflect();

 protected:
  void think() override;

 private:
  Object* findMaster();
  /// The enemy to fight: the current one while it is still in reach, else the nearest.
  Object* pickFoe(const Object* lead);
  bool fightable(Object& enemy, const Object* lead) const;
  void returnTo(Object& lead);

  ObjectRef foe_;
  SheetRef foeSheet_;
  double nextLook_ = 0;
  double nextMasterLook_ = 0;
  bool following_ = false;
  int teleports_ = 0;
};

}  // namespace bolt::kits::combat
