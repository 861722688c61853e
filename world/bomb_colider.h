#pragma once
// BombColider: the defusable bomb of the bonus level.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::anim {
class Animator;
}

namespace bolt::world {

/// The bomb the hero defuses by touching it: the bonus countdown stops at once, and two
/// seconds later the bomb counts as an objective and goes away, its countdown display a second
/// after that. The defusal counts once, however often the hero touches the bomb meanwhile.
class BombColider : public Component {
 public:
  TemplateRef Smoke_Particel;
  /// The heroes, indexed like the roster (stored "CurrentItemInPlay").
  std::vector<ObjectRef> Players;
  ObjectRef player;
  CompRef<anim::Animator> Player_Anim;
  ObjectRef Time_Canves;

  void start() override;
  void onTriggerEnter(Component& other) override;

  /// The hero has touched the bomb; the defusal is under way or done.
  bool defused() const { return defused_; }

  static void reflect();

 private:
  bool defused_ = false;
};

}  // namespace bolt::world
