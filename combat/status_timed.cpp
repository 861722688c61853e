// StatusC's timed parts: ailments, buffs and the guard, each an engine sequence.
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "combat/status.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/global_conditions.h"

namespace bolt::combat {

namespace {

// The end of a timed state runs from a local's destructor, so it also runs when the sequence is
// cut short (the character's object deactivated, the scene unloaded): a hero form switched off
// mid-guard must not come back guarding for ever.
template <class F>
class AtEnd {
 public:
  explicit AtEnd(F f) : f_(std::move(f)) {}
  // A copy would run the end action a second time, so copying is barred and the action runs once
  // per sequence.
  AtEnd(const AtEnd&) = delete;
  AtEnd& operator=(const AtEnd&) = delete;
  ~AtEnd() { f_(); }

 private:
  F f_;
};

// Poison's duration is a count of ticks this far apart: a duration of 5 gives 5 ticks and lasts
// about 3.5 seconds, not 5.
constexpr float kPoisonTickWait = 0.7f;
constexpr float kGuardWithoutClip = 0.75f;
constexpr int kAilmentClipLayer = 25;
constexpr int kGuardClipLayer = 10;

// A poison's duration counts whole ticks, cut down; nonsense durations (negative, NaN, huge) stay in range.
int wholeTicks(float dur) {
  // Written as a negated test so that NaN, which fails every comparison, lands here together with
  // zero and negatives.
  if (!(dur > 0)) return 0;
  // The largest int rounds up to 2147483648 as a float, so this test catches every value the cast
  // below could not hold.
  if (dur >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  // For example 3.9 gives 3 ticks and 0.5 gives none, in which case poisonRun sets its flag but
  // its loop never turns.
  return static_cast<int>(std::floor(dur));
}

}  // namespace

// Rolls against what resistance leaves of 100: resist 30 gives a chance of 70, and the ailment
// takes hold on a roll of 70 or less. The subtraction is done in 64 bits so that an extreme
// negative resistance cannot overflow.
bool StatusC::takesHold(int resist) {
  const int64_t chance = int64_t{100} - resist;
  // The first test matters at resist 100 or more: a roll of 0 would otherwise pass against a
  // chance of 0, and full resistance would not be full.
  return chance >= 1 && engine().random().range(0, 100) <= chance;
}

// A null `rotation` means the copy keeps the rotation its template was made with; otherwise it
// takes the one given. An empty ref comes back when there is nothing to show, and callers carry on
// with the ailment without a picture.
ObjectRef StatusC::attachEffect(const TemplateRef& effect, const Quat* rotation) {
  if (effect.empty()) return {};
  Object& self = object();
  Quat turn = self.rotation();
  if (!rotation) {
    // The template's own rotation: read it from its prototype.
    auto* library = engine().service<data::SceneLibrary>();
    if (!library) return {};
    auto proto = library->prototype(engine(), effect.path);
    if (!proto) {
      engine().log().print("{}: cannot show {}: {}", self.path(), effect.path, proto.error());
      return {};
    }
    turn = (*proto)->rotation();
  } else {
    turn = *rotation;
  }
  Object* copy = data::spawn(engine(), effect, self.position(), turn, &self);
  return copy ? copy->ref() : ObjectRef{};
}

// Accepts a ref that is empty or whose object has gone, and leaves an object already on its way
// out alone, so end actions can call it without checking.
void StatusC::removeEffect(ObjectRef effect) {
  if (Object* o = effect.get(); o && !o->pendingRemoval()) o->destroy();
}

// A frozen player takes no new ailment of any kind; those already running are not touched. The
// number picks the ailment, 0 to 3, and others do nothing. Only poison turns its duration into a
// tick count; the other three pass it on as seconds.
void StatusC::ApplyAbnormalStat(int statId, float dur) {
  if (kits::combat::GlobalConditions::freezePlayer) return;
  switch (statId) {
    case 0:
      OnPoison(wholeTicks(dur));
      break;
    case 1:
      OnSilence(dur);
      break;
    case 2:
      OnStun(dur);
      break;
    case 3:
      OnWebbedUp(dur);
      break;
    default:
      break;
  }
}

void StatusC::OnPoison(int ticks) { startSequence(poisonRun(ticks)); }
void StatusC::OnSilence(float seconds) { startSequence(silenceRun(seconds)); }
void StatusC::OnStun(float seconds) {
  // Stun and web share holdRun and differ in the members they name. The `true` here keeps the
  // effect template's own rotation, while web passes `false` to line its effect up with the
  // character.
  startSequence(holdRun(&StatusC::stun, &StatusC::stunEffect, true, &StatusC::stunAnimation, "stun", seconds));
}
void StatusC::OnWebbedUp(float seconds) {
  startSequence(
      holdRun(&StatusC::web, &StatusC::webbedUpEffect, false, &StatusC::webbedUpAnimation, "struggle", seconds));
}

Sequence StatusC::poisonRun(int ticks) {
  // A character already poisoned is turned away before any roll, so a second dose neither stacks
  // nor restarts the ticks.
  if (poison || !takesHold(totalResist.poisonResist)) co_return;
  poison = true;
  // Two percent of full health, cut down: 1250 gives 25 a tick. The product is taken in 64 bits so
  // a very large maximum cannot overflow. It is worked out once, so later changes to the maximum
  // do not alter this poison.
  const int tickDamage = static_cast<int>(int64_t{maxHealth} * 2 / 100);
  // Declared before `end`, which holds it by reference: locals are destroyed in reverse order, so
  // the ref is still alive when the end action reads it. The other sequences here keep the same
  // order.
  ObjectRef effect;
  AtEnd end([&] {
    removeEffect(effect);
    poison = false;
  });
  // Clearing `poison` from elsewhere stops the run at this test, after the tick being waited for
  // has landed.
  while (poison && ticks > 0) {
    effect = attachEffect(poisonEffect, nullptr);
    co_await wait(kPoisonTickWait);
    // Poison wears health down to 1 and no further; it never lifts a fallen character's 0.
    const int64_t left = std::max<int64_t>(int64_t{health} - tickDamage, 1);
    // With 25 a tick, health 60 goes to 35, then 10, then 1. At health 0 `left` is 1, which is not
    // lower, so nothing is written.
    if (left < health) health = static_cast<int>(left);
    // The ref is emptied as the effect is removed, so the end action has nothing left to remove if
    // the loop stops here.
    removeEffect(std::exchange(effect, {}));
    --ticks;
  }
}

Sequence StatusC::silenceRun(float seconds) {
  if (silence || !takesHold(totalResist.silenceResist)) co_return;
  silence = true;
  const Quat turn = object().rotation();
  ObjectRef effect = attachEffect(silenceEffect, &turn);
  AtEnd end([&] {
    removeEffect(effect);
    silence = false;
  });
  co_await wait(seconds);
}

// Holds the character still for a time, for stun or web. The member pointers say which flag,
// effect and clip to use, so both take the same path: roll, set flags, start effect and animation,
// wait, then undo it all in the end action.
Sequence StatusC::holdRun(bool StatusC::*flag, TemplateRef StatusC::*effectTemplate, bool ownRotation,
                          ClipRef StatusC::*clip, const char* animatorBool, float seconds) {
  const int resist = flag == &StatusC::stun ? totalResist.stunResist : totalResist.webResist;
  if (this->*flag || !takesHold(resist)) co_return;
  this->*flag = true;
  freeze = true;
  const Quat turn = object().rotation();
  ObjectRef effect = attachEffect(this->*effectTemplate, ownRotation ? nullptr : &turn);
  // Taken before the wait, so the end action stops the same clip that was started even if the
  // member has been given another since.
  const std::string clipName = anim::clipName(this->*clip);
  const bool withClip = !(this->*clip).empty();
  if (withClip) {
    if (Object* model = mainModel.get()) {
      if (useStateAnimator) {
        if (auto* animator = model->get<anim::Animator>()) animator->SetBool(animatorBool, true);
      } else if (auto* player = model->get<anim::Animation>()) {
        if (auto* state = player->state(clipName)) state->setLayer(kAilmentClipLayer);
        player->Play(clipName);
      }
    }
  }
  AtEnd end([&] {
    removeEffect(effect);
    // The model is looked up afresh because it may have been removed during the wait.
    if (Object* model = mainModel.get()) {
      if (!withClip || useStateAnimator) {
        if (auto* animator = model->get<anim::Animator>()) animator->SetBool(animatorBool, false);
      } else if (auto* player = model->get<anim::Animation>()) {
        player->Stop(clipName);
      }
    }
    this->*flag = false;
    freeze = false;
  });
  co_await wait(seconds);
}

// Buffs are numbered from 1, unlike ailments, and 0 does nothing. Note that the handlers take the
// amount first and the duration second.
void StatusC::ApplyBuff(int statId, float dur, int amount) {
  switch (statId) {
    case 1:
      OnBarrier(amount, dur);
      break;
    case 2:
      OnMagicBarrier(amount, dur);
      break;
    case 3:
      OnBrave(amount, dur);
      break;
    case 4:
      OnFaith(amount, dur);
      break;
    default:
      break;
  }
}

void StatusC::OnBarrier(int amount, float seconds) {
  startSequence(buffRun(&StatusC::barrier, &StatusC::buffDef, amount, seconds));
}
void StatusC::OnMagicBarrier(int amount, float seconds) {
  startSequence(buffRun(&StatusC::mbarrier, &StatusC::buffMdef, amount, seconds));
}
void StatusC::OnBrave(int amount, float seconds) {
  startSequence(buffRun(&StatusC::brave, &StatusC::buffAtk, amount, seconds));
}
void StatusC::OnFaith(int amount, float seconds) {
  startSequence(buffRun(&StatusC::faith, &StatusC::buffMatk, amount, seconds));
}

// Runs one buff: `flag` marks it as active and `field` holds its bonus. While it is active a
// further one of the same kind is dropped, even if stronger or longer; different kinds run side by
// side.
Sequence StatusC::buffRun(bool StatusC::*flag, int StatusC::*field, int amount, float seconds) {
  if (this->*flag) co_return;
  this->*flag = true;
  this->*field = amount;
  CalculateStatus();
  AtEnd end([&] {
    // The bonus must be zeroed before CalculateStatus runs, or the recalculation would still find
    // it in the field.
    this->*field = 0;
    this->*flag = false;
    CalculateStatus();
  });
  co_await wait(seconds);
}

void StatusC::GuardUp(std::string anim) { startSequence(guardRun(std::move(anim))); }

// Guards for as long as the animation lasts, or 0.75 seconds when no name is given or there is no
// model or player to play it. A second call while guarding is ignored and does not lengthen the
// guard.
Sequence StatusC::guardRun(std::string anim) {
  if (block) co_return;
  block = true;
  AtEnd end([&] { block = false; });
  float hold = kGuardWithoutClip;
  Object* model = anim.empty() ? nullptr : mainModel.get();
  if (model && !useStateAnimator) {
    if (auto* player = model->get<anim::Animation>())
      if (auto* state = player->state(anim)) {
        state->setLayer(kGuardClipLayer);
        player->PlayQueued(anim, anim::QueueMode::PlayNow);
        // Read from the state just started, so the guard and its clip end together.
        hold = state->length();
      }
  } else if (model) {
    if (auto* animator = model->get<anim::Animator>()) {
      animator->Play(anim);
      hold = animator->clipLength();
    }
  }
  co_await wait(hold);
}

}  // namespace bolt::combat
