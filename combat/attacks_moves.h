#pragma once
// The family of special moves as data: each move is a list of steps that one routine
// (Attacks::run) plays in order. The steps before the first wait happen at the press.
#include <span>
#include <string_view>

#include "combat/attacks.h"

namespace bolt::combat {

enum class AttackStepKind {
  Wait,         ///< `seconds` of scaled time
  Hide,         ///< `object` deactivated
  Show,         ///< `object` activated
  Disable,      ///< the Button on `object` stops reacting (it stays visible)
  Enable,       ///< ... and reacts again
  AnimState,    ///< `animator` plays `state`
  ButtonState,  ///< the animator on `object` (or below it) plays `state`
  Sound,        ///< `sound` plays
  Spawn,        ///< a copy of `effect` at `marker`; removed `seconds` later (0: by RemoveKept)
  RemoveKept,   ///< the copies kept so far are removed `seconds` from now
  PlaneOn,      ///< the hero's attack collider switched on
  PlaneOff,
};

struct AttackStep {
  AttackStepKind kind;
  float seconds = 0;
  ObjectRef Attacks::*object = nullptr;
  CompRef<anim::Animator> Attacks::*animator = nullptr;
  std::string_view state = {};
  CompRef<audio::AudioSource> Attacks::*sound = nullptr;
  TemplateRef Attacks::*effect = nullptr;
  ObjectRef Attacks::*marker = nullptr;
  bool heroRotation = false;
};

struct AttackMove {
  std::string_view name;
  std::span<const AttackStep> steps;
};

/// Every move, in the order the controller registers them.
std::span<const AttackMove> attackMoves();
/// The move of that name, or null.
const AttackMove* findAttackMove(std::string_view name);

}  // namespace bolt::combat
