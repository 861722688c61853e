#pragma once
// Level objectives that move on when the hero (tagged "Player") walks into their trigger volume.
#include <vector>

#include "platform/core/component.h"

namespace bolt::anim {
class Animator;
}

namespace bolt::flow {

class GameHandler;

/// A collectable: the hero picking it up scores one count and the item goes away.
class level4rem : public Component {
 public:
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool taken_ = false;  // two hero colliders entering in one step still score once
};

/// The delivery point (the hospital of the rescue chain): the hero arriving scores one count,
/// completes the mission and drops off the passenger `Man_Model`.
class Levelcondition3 : public Component {
 public:
  CompRef<GameHandler> Function;
  std::vector<ObjectRef> Man_Models;
  ObjectRef Man_Model;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();
};

/// The person to pick up: the hero plays its pick-up, the person's marker goes, and half a
/// second later the person rides along as `Inside_Man` and the hospital appears.
class LevelCondition2 : public Component {
 public:
  std::vector<ObjectRef> Inside_Mans;
  ObjectRef Inside_Man;
  std::vector<ObjectRef> Players;
  ObjectRef player;
  CompRef<anim::Animator> Player_Anim;
  ObjectRef Hospital_Location;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  Sequence pickUp();
};

/// A meeting point: its marker goes, and 0.2 s later whoever entered is hidden and `Enemy` shown.
class Level_Condition : public Component {
 public:
  ObjectRef Enemy;
  ObjectRef C_To_R;  ///< kept for the scenes that set it; no rule reads it

  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  Sequence swap(ObjectRef entered);
};

/// A portal: the hero jumps in, the enemies appear, and the hero comes out at the point tagged
/// "new_position3"; then the portal's marker goes.
class mission_portal : public Component {
 public:
  ObjectRef portal_position;
  ObjectRef Robot;
  std::vector<ObjectRef> Robots;
  CompRef<anim::Animator> portal_anim;
  std::vector<ObjectRef> Animators;
  ObjectRef Enemies;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  Sequence jump();
  bool jumping_ = false;  // the hero is hidden mid-jump; a second entry must not restart it
};

/// Shows the get-in-car button while the hero stands in its volume.
class Player_Trig : public Component {
 public:
  ObjectRef Car_On_Btn;

  void onTriggerEnter(Component& other) override;
  void onTriggerExit(Component& other) override;
  static void reflect();
};

}  // namespace bolt::flow
