/*
 * Runs the switch between a hero's two bodies as a timed sequence. start() picks the two bodies
 * and their animators; a transform call first passes canSwitch(), changes buttons and icons, and
 * starts becomeGiant() or becomeTiger(). After a delay the sequence activates the new body and
 * calls handOver(), which moves place, health and camera across and switches the old body off. The
 * handle in switch_ ties these together: while its sequence runs, further switches are refused.
 * update() refreshes the health bar throughout.
 */
#include "combat/playerset.h"

#include "base/entries.h"
#include "base/scene_refs.h"
#include "combat/hero_hud.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/combat/orbit_camera.h"
#include "platform/ui/image.h"

namespace bolt::combat {

namespace {
void play(CompRef<anim::Animator> animator, std::string_view state) {
  if (anim::Animator* a = animator.get()) a->Play(state);
}
}  // namespace

void playerset::start() {
  transformer = base::heroEntry(*this, transformers, "transformers");
  anim = base::animatorOf(transformer);
  tiger = base::heroEntry(*this, tigers, "tigers");
  anim1 = base::animatorOf(tiger);
}

void playerset::update() { showHeroHealth(engine(), HealthImage, kHealthFullAt); }

bool playerset::switching() const { return engine().sequences().running(switch_); }

// A press that arrives while a switch runs, or for a hero with one body, would leave two
// bodies tagged "Player" in play (or none), so it is refused.
bool playerset::canSwitch(const char* op) const {
  // A missing body counts as a single one too. The refusal comes before any button, icon or
  // animation is touched.
  if (!transformer.get() || !tiger.get() || transformer == tiger) {
    engine().log().info("playerset.{}: this hero has a single body", op);
    return false;
  }
  if (switching()) {
    engine().log().info("playerset.{}: a switch is already under way", op);
    return false;
  }
  return true;
}

void playerset::transform_tiger_bane() {
  if (!canSwitch("transform_tiger_bane")) return;
  play(anim1, "4LegsDeath");
  base::setShown(tiger_btns, false);
  base::setShown(tiger_btn, false);
  base::setShown(TransformerIcon, true);
  base::setShown(GorrilaIcon, false);
  // The handle must be stored, since switching() has nothing else to tell that a switch is
  // running.
  switch_ = startSequence(becomeGiant());
}

Sequence playerset::becomeGiant() {
  co_await wait(kGiantRises);
  // Both references are resolved again after the wait, because a body may have gone in the
  // meantime.
  Object* giant = transformer.get();
  Object* four = tiger.get();
  if (!giant || !four) co_return;
  // The giant is activated before its animation is played and before handOver() takes the other
  // body out of play.
  giant->setActive(true);
  play(anim, "Giant2HandGrab");
  handOver(*four, *giant);
  base::setShown(bane_btns, true);
  base::setShown(bane_btn, true);
  // The giant's buttons are already visible here, but this wait keeps the sequence running, so a
  // press on them is refused for another 0.8 s.
  co_await wait(kGiantSettles);
}

void playerset::transform_bane_tiger() {
  if (!canSwitch("transform_bane_tiger")) return;
  base::setShown(bane_btn, false);
  base::setShown(bane_btns, false);
  switch_ = startSequence(becomeTiger());
  // These buttons appear at once, ahead of the body they belong to; canSwitch() turns away a
  // switch back until becomeTiger() has ended.
  base::setShown(tiger_btns, true);
  base::setShown(tiger_btn, true);
  base::setShown(TransformerIcon, false);
  base::setShown(GorrilaIcon, true);
}

Sequence playerset::becomeTiger() {
  // The swing plays on the giant, which stays the body in play for the next 0.75 s.
  play(anim, "Giant2HandSlamSwing");
  co_await wait(kGiantSwings);
  Object* giant = transformer.get();
  Object* four = tiger.get();
  if (!giant || !four) co_return;
  four->setActive(true);
  play(anim1, "2LegsTo4Legs");
  handOver(*giant, *four);
  co_await wait(kTigerLands);
}

// The body taking over stands where the other stood, with its health; the other leaves play.
void playerset::handOver(Object& from, Object& to) {
  to.setPositionAndRotation(from.position(), from.rotation());
  auto* fromSheet = kits::combat::combatantOf(from);
  // Health points are passed on, not a share of the maximum. If either body has no sheet, only
  // this copy is skipped; the rest of the hand-over still happens.
  if (auto* toSheet = kits::combat::combatantOf(to); fromSheet && toSheet)
    toSheet->setCurrentHealth(fromSheet->currentHealth());
  // The old body leaves only after its place and health have been read and the new one is set up.
  from.setActive(false);
  if (Object* cam = Camerashemra.get())
    if (auto* orbit = cam->get<kits::combat::OrbitCamera>()) orbit->target = to.ref();
}

void playerset::reflect() {
  Registry::get()
      .type<playerset>("playerset")
      .field("transformers", &playerset::transformers)
      .field("tigers", &playerset::tigers)
      .field("transformer", &playerset::transformer)
      .field("tiger", &playerset::tiger)
      .field("anim", &playerset::anim)
      .field("anim1", &playerset::anim1)
      .field("Camerashemra", &playerset::Camerashemra)
      .field("tiger_btn", &playerset::tiger_btn)
      .field("tiger_btns", &playerset::tiger_btns)
      .field("bane_btn", &playerset::bane_btn)
      .field("bane_btns", &playerset::bane_btns)
      .field("TransformerIcon", &playerset::TransformerIcon)
      .field("GorrilaIcon", &playerset::GorrilaIcon)
      .field("HealthImage", &playerset::HealthImage)
      .op("transform_tiger_bane", &playerset::transform_tiger_bane)
      .op("transform_bane_tiger", &playerset::transform_bane_tiger)
      .op("switching", &playerset::switching);
}

}  // namespace bolt::combat
