#pragma once
// playerset: the transforming hero's two bodies and the timed switches between them.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace bolt::anim {
class Animator;
}
namespace bolt::ui {
class Image;
}

namespace bolt::combat {

/// The giant two-legged body (`transformer`) and the four-legged one (`tiger`) of the stored
/// hero, with their button groups and icons. Each switch hides the buttons of the body being
/// left, plays its animations and, at the right moment, hands the "Player" role (and its health,
/// by plain copy) to the other body and turns the orbit camera onto it. A hero whose two
/// entries are one object has a single body and never switches.
class playerset : public Component {
 public:
  static constexpr float kHealthFullAt = 200.0f;
  static constexpr float kGiantRises = 1.3f;
  static constexpr float kGiantSettles = 0.8f;
  static constexpr float kGiantSwings = 0.75f;
  static constexpr float kTigerLands = 1.5f;

  std::vector<ObjectRef> transformers;
  std::vector<ObjectRef> tigers;
  ObjectRef transformer;
  ObjectRef tiger;
  CompRef<anim::Animator> anim;
  CompRef<anim::Animator> anim1;
  ObjectRef Camerashemra;
  ObjectRef tiger_btn, tiger_btns, bane_btn, bane_btns;
  ObjectRef TransformerIcon, GorrilaIcon;
  CompRef<ui::Image> HealthImage;

  void start() override;
  void update() override;

  /// Four legs to the giant.
  void transform_tiger_bane();
  /// The giant to four legs.
  void transform_bane_tiger();
  /// A switch is under way (its buttons are hidden meanwhile).
  bool switching() const;

  static void reflect();

 private:
  bool canSwitch(const char* op) const;
  Sequence becomeGiant();
  Sequence becomeTiger();
  void handOver(Object& from, Object& to);

  SequenceHandle switch_;
};

}  // namespace bolt::combat
