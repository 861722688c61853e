/*
 * Turns input into the hero's combo steps, skills, guard and dodge, runs the timers behind them,
 * then moves the hero and picks its animator state. The actions can also be called from outside
 * update, so each one checks for itself whether the hero may act. They leave their state in
 * members such as comboStep_, dodgeLeft_ and softLock_, which the later stages of the same update
 * read, with movement last because it depends on all three. Hit volumes go on and off by timers
 * kept here. Disabling ends a combo or dodge at once but leaves the volumes to the next update.
 */
#include "platform/kits/combat/player_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/data/scene_files.h"
#include "platform/input/input.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/physics/character_mover.h"

namespace bolt::kits::combat {

namespace {

constexpr int kComboLength = 3;
// Seconds off the ground during which the hero still counts as grounded and may jump, about six
// frames at 60 frames per second.
constexpr float kCoyoteTime = 0.1f;
constexpr float kStickSpeed = 2.0f;
// Only the number keys stop at nine; fireSkill takes any number up to the length of the skills
// list.
constexpr int kSkillKeys = 9;
// Turned this close to the locked enemy's bearing, the hero faces it and the lock ends.
constexpr float kFacedDegrees = 1.0f;
constexpr const char* kSkillKeyNames[kSkillKeys] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Every hit volume in a spawned skill strikes for the hero.
void armTree(Object& root, Object& shooter) {
  for (HitVolume* v : root.getAll<HitVolume>()) v->armFrom(&shooter);
  for (Object* child : root.children()) armTree(*child, shooter);
}

// Gives the horizontal direction at unit length, so (3, 5, 4) becomes (0.6, 0, 0.8). A vector
// pointing almost straight up or down has none, and dividing by its length would blow up, so the
// fallback is returned as it is; callers pass one that is already flat and of unit length.
Vec3 flatten(Vec3 v, Vec3 fallback) {
  v.y = 0;
  const float len = glm::length(v);
  return len > 1e-4f ? v / len : fallback;
}

}  // namespace

void PlayerController::start() {
  mover_ = object().get<physics::CharacterMover>();
  // Both timer lists run parallel to skills, with skill n at index n - 1. They must always be
  // resized together, because updateSkills indexes both by the length of one.
  cooldownLeft_.assign(skills.size(), 0.0f);
  skillActiveLeft_.assign(skills.size(), 0.0f);
  // Volumes saved as active in the scene would otherwise be on before the first attack.
  for (ObjectRef r : comboVolumes)
    if (Object* v = r.get()) v->setActive(false);
  for (const SkillSlot& s : skills)
    if (Object* v = s.hitVolume.get()) v->setActive(false);
  playState("idle");
}

// Of several controllers on objects tagged "Player", the one enabled last becomes the main player.
void PlayerController::onEnable() {
  if (object().tag() == "Player") GlobalConditions::mainPlayer = object().ref();
}

void PlayerController::onDisable() {
  // The Combatant was told that a dodge began and must be told that it ended, or it would stay in
  // its dodging state.
  if (dodgeLeft_ > 0) endDodge();
  // Volumes are switched off at the next update: changing a child's activity from inside the
  // activation pass that disables this component is not safe.
  comboStep_ = 0;
  volumesStale_ = comboVolumeOn_ || std::any_of(skillActiveLeft_.begin(), skillActiveLeft_.end(), [](float t) { return t > 0; });
}

// Finishes what onDisable put off. It works from comboVolume_ and the skill timers because
// comboStep_ is already 0 by then. It has to run before input is handled in update, or it would
// switch off the volume of a skill fired in that same frame.
void PlayerController::switchOffVolumes() {
  setVolume(comboVolume_.get(), false);
  comboVolumeOn_ = false;
  for (size_t i = 0; i < skillActiveLeft_.size() && i < skills.size(); ++i)
    if (skillActiveLeft_[i] > 0) {
      skillActiveLeft_[i] = 0;
      setVolume(skills[i].hitVolume.get(), false);
    }
  volumesStale_ = false;
}

// May be null. A hero without a Combatant has no mana, silence, freeze or death to check, and
// callers let it act.
Combatant* PlayerController::sheet() const { return combatantOf(object()); }

// A frozen sheet is not tested here: attack, dodge and fireSkill check it themselves, and
// updateMovement ignores the stick but keeps gravity going.
bool PlayerController::mayAct() const {
  if (GlobalConditions::playerFrozen()) return false;
  const Combatant* c = sheet();
  return !c || (c->isControllable() && !c->isDead());
}

Object* PlayerController::cameraObject() const {
  if (Object* c = camera.get()) return c;
  return engine().findWithTag("MainCamera");
}

// Steps count from 1. With a single volume listed, step 2 looks at index 1, finds nothing there
// and gets the first volume; an entry whose object is gone falls back the same way. The result can
// be null.
Object* PlayerController::volumeFor(int step) const {
  if (comboVolumes.empty()) return nullptr;
  const size_t i = static_cast<size_t>(step - 1);
  if (i < comboVolumes.size())
    if (Object* v = comboVolumes[i].get()) return v;
  return comboVolumes.front().get();
}

void PlayerController::playState(const std::string& state) {
  // Movement asks for a state every frame, so a repeated request is dropped here and does not
  // restart the animation. The same attack can still play twice in a row, because idle, walk or
  // another state comes between.
  if (state.empty() || state == anim_) return;
  anim_ = state;
  Object* m = model.get();
  if (auto* a = (m ? m : &object())->getInChildren<anim::Animator>()) a->Play(state);
}

void PlayerController::setVolume(Object* volume, bool on) {
  if (!volume) return;
  // Armed before it is activated, so the volume already knows its shooter when it starts to
  // strike.
  if (on)
    if (auto* hv = volume->get<HitVolume>()) hv->armFrom(&object());
  volume->setActive(on);
}

namespace {

/// A button the player has bound (it may be rebound) answers alone; without one, the fixed key
/// does, as does an on-screen button made under that name.
bool pressed(const input::Input& in, const std::string& button, const std::string& key) {
  if (in.bindings().button(button)) return in.buttonDown(button);
  return in.keyDown(key) || (in.hasButton(button) && in.buttonDown(button));
}

}  // namespace

void PlayerController::update() {
  const float dt = engine().time().deltaTime();
  // A mover added after start is picked up here; until then the hero moves without one.
  if (!mover_) mover_ = object().get<physics::CharacterMover>();
  if (cooldownLeft_.size() != skills.size()) {
    cooldownLeft_.resize(skills.size(), 0.0f);
    skillActiveLeft_.resize(skills.size(), 0.0f);
  }
  if (volumesStale_) switchOffVolumes();
  input::Input* in = engine().service<input::Input>();
  const bool act = mayAct();
  if (act && in) {
    for (int k = 0; k < kSkillKeys; ++k)
      if (pressed(*in, "Skill" + std::to_string(k + 1), kSkillKeyNames[k])) fireSkill(k + 1);
    // Interacting holds back only this button; skills, guard and dodge still answer.
    if (!GlobalConditions::interacting && in->buttonDown("Fire1")) attack();
    if (pressed(*in, guardButton, guardKey)) guard();
    if (pressed(*in, dodgeButton, dodgeKey)) dodge();
  }
  // The timers run before movement so that a combo step or dodge ending in this frame gives
  // walking back in the same frame. The soft lock follows the combo, which may just have picked a
  // new enemy, and precedes movement, which leaves turning to the lock while one is held.
  updateSkills(dt);
  updateCombo(dt);
  updateDodge(dt);
  updateSoftLock(dt);
  updateMovement(in, dt, act);
}

// Turns by at most maxDegrees along the shortest arc. With 90 degrees to go and a limit of 12, the
// slerp covers 12 / 90, about 0.13 of the way. The direction must be of unit length and not
// vertical; an angle near zero skips the division and takes the wanted rotation directly.
void PlayerController::turnTowards(Vec3 direction, float maxDegrees) {
  const Quat want = glm::quatLookAtLH(direction, Vec3(0, 1, 0));
  const Quat have = object().rotation();
  const float angle = glm::degrees(glm::angle(glm::inverse(have) * want));
  const float t = angle > 1e-3f ? std::min(1.0f, maxDegrees / angle) : 1.0f;
  object().setRotation(glm::slerp(have, want, t));
}

Object* PlayerController::pickSoftLock() const {
  if (softLockRange <= 0 || enemyTag.empty()) return nullptr;
  const Vec3 at = object().position();
  const Vec3 facing = flatten(object().forward(), Vec3(0, 0, 1));
  Object* best = nullptr;
  float bestD2 = 0;
  bool bestAhead = false;
  for (Object* e : engine().findAllWithTag(enemyTag)) {
    if (!e->activeInHierarchy() || e->pendingRemoval()) continue;
    const Combatant* foe = combatantOf(*e);
    if (!foe || foe->isDead()) continue;
    Vec3 to = e->position() - at;
    to.y = 0;
    // Squared horizontal distance, compared with the squared range to avoid a root. Height is
    // ignored, so an enemy on a ledge counts as if it stood level with the hero.
    const float d2 = glm::dot(to, to);
    if (d2 > softLockRange * softLockRange) continue;
    // One in front beats any behind; among equals the nearer wins.
    const bool ahead = glm::dot(to, facing) >= 0;
    // With a range of 4, an enemy 3.5 ahead is chosen over one 1 unit behind; one exactly to the
    // side counts as ahead.
    if (!best || (ahead && !bestAhead) || (ahead == bestAhead && d2 < bestD2)) {
      best = e;
      bestD2 = d2;
      bestAhead = ahead;
    }
  }
  return best;
}

void PlayerController::lockOn() {
  Object* foe = pickSoftLock();
  // The earlier lock is dropped even when no enemy is found.
  softLock_ = foe ? foe->ref() : ObjectRef{};
  updateSoftLock(0);  // a foe within the snap distance is faced at once
}

void PlayerController::updateSoftLock(float dt) {
  Object* foe = softLock_.get();
  if (!foe) return;
  Vec3 to = foe->position() - object().position();
  to.y = 0;
  const float len = glm::length(to);
  // An enemy at the hero's own spot gives no direction to turn to, and a dodge takes precedence
  // over facing.
  if (len < 1e-3f || !foe->activeInHierarchy() || dodgeLeft_ > 0) {
    softLock_ = {};
    return;
  }
  const Vec3 dir = to / len;
  // At 900 degrees per second and 60 frames per second a turn covers 15 degrees a frame, so an
  // enemy 40 degrees off is faced in three updates. The 360 covers any angle in one go.
  turnTowards(dir, len <= softLockSnapDistance ? 360.0f : softLockTurnSpeed * dt);
  // Rounding can push the dot product just past 1, where acos yields NaN; the comparison would
  // then fail and the lock would not end, hence the clamp.
  if (glm::degrees(std::acos(std::clamp(glm::dot(flatten(object().forward(), dir), dir), -1.0f, 1.0f))) <= kFacedDegrees)
    softLock_ = {};
}

void PlayerController::updateMovement(input::Input* in, float dt, bool act) {
  const Combatant* c = sheet();
  const bool frozen = c && c->isFrozen();
  // A step down a slope can leave the capsule a hair above ground for a frame; that is no fall.
  const bool grounded = !mover_ || airborne_ < kCoyoteTime;
  Vec3 horizontal{0};
  bool running = false;
  if (act && !frozen && in) {
    Object* cam = cameraObject();
    // The camera's pitch is taken out, so looking down at the hero does not shorten its steps.
    const Vec3 f = flatten(cam ? cam->forward() : Vec3(0, 0, 1), Vec3(0, 0, 1));
    const Vec3 r = flatten(cam ? cam->right() : Vec3(1, 0, 0), Vec3(1, 0, 0));
    Vec3 dir = f * in->axis("Vertical") + r * in->axis("Horizontal");
    const float len = glm::length(dir);
    // Only longer vectors are cut: a full diagonal of about 1.41 becomes 1, while a half-tilted
    // stick keeps 0.5 and walks at half speed.
    if (len > 1) dir /= len;
    if (len > 0.01f) {
      lastMoveDir_ = glm::normalize(dir);
      // The hero swings where it stands; it still turns toward the stick between hits.
      if (comboStep_ == 0) {
        running = in->key(runKey);
        horizontal = dir * (running ? runSpeed : walkSpeed);
      }
      // While an attack turns the hero to its enemy, the stick does not pull it away.
      if (!softLock_.get()) turnTowards(lastMoveDir_, turnSpeed * dt);
    }
    if (grounded && comboStep_ == 0 && in->buttonDown("Jump")) {
      verticalSpeed_ = jumpSpeed;
      // Uses up the grace period. Otherwise a second press just after take-off would still count
      // as grounded and jump again in the air.
      airborne_ = kCoyoteTime;
      playState("jump");
    }
  }
  // The dash replaces the stick's movement and carries on even if input is blocked midway. With
  // the defaults it covers less than 12 * 0.3 = 3.6 units.
  if (dodgeLeft_ > 0 && !frozen) horizontal = dodgeDir_ * dodgeSpeed;

  if (mover_) {
    // Grounded, a small push down keeps the capsule on slopes and steps.
    if (mover_->isGrounded && verticalSpeed_ <= 0) verticalSpeed_ = -kStickSpeed;
    else verticalSpeed_ -= gravity * dt;
  } else {
    // Without a mover nothing would stop a fall, so gravity is left out.
    verticalSpeed_ = 0;
  }
  const Vec3 displacement = (horizontal + Vec3(0, verticalSpeed_, 0)) * dt;
  const Vec3 before = object().position();
  if (mover_) {
    mover_->move(displacement);
    airborne_ = mover_->isGrounded ? 0.0f : airborne_ + dt;
    if (mover_->isGrounded && verticalSpeed_ < 0) verticalSpeed_ = -kStickSpeed;
  } else {
    object().translate(displacement);
  }
  // Measured from the change in position, so a hero pressed against a wall reports little or no
  // speed.
  velocity_ = dt > 0 ? (object().position() - before) / dt : Vec3(0);

  // The attack or dodge state stays until its timer ends; walking or idle would replace it at
  // once.
  if (comboStep_ > 0 || dodgeLeft_ > 0) return;
  if (!grounded || verticalSpeed_ > 0) playState("jump");
  else if (glm::length(horizontal) > 0.01f) playState(running ? "run" : "walk");
  else playState("idle");
}

// A press during step 1 or 2 is remembered for the next step, and further presses add nothing.
// During step 3 it is refused, and the combo can start again once that step ends.
bool PlayerController::attack() {
  if (!mayAct() || dodgeLeft_ > 0) return false;
  if (const Combatant* c = sheet(); c && c->isFrozen()) return false;
  if (comboStep_ > 0) {
    if (comboStep_ < kComboLength) comboQueued_ = true;
    return comboStep_ < kComboLength;
  }
  // Covers a press made after a step has fully ended. With a window of 0.5, a press 0.3 seconds
  // after step 1 starts step 2, and one after 0.6 seconds starts step 1 again; after step 3 it is
  // step 1 in either case.
  const bool continues = lastCombo_ > 0 && lastCombo_ < kComboLength && sinceCombo_ <= comboWindow;
  beginCombo(continues ? lastCombo_ + 1 : 1);
  return true;
}

// The volume flags are cleared without touching the volume itself, so the previous step's volume
// must already be off.
void PlayerController::beginCombo(int step) {
  comboStep_ = step;
  comboTime_ = 0;
  comboQueued_ = false;
  comboVolumeOn_ = comboVolumeDone_ = false;
  playState("attack" + std::to_string(step));
  lockOn();
}

// With the defaults, step 1 switches its volume on at 0.15 seconds and off at 0.35, and ends at
// 0.4. Between steps only the time since the last one is counted, which attack compares with the
// window.
void PlayerController::updateCombo(float dt) {
  if (comboStep_ == 0) {
    sinceCombo_ += dt;
    return;
  }
  const size_t i = static_cast<size_t>(comboStep_ - 1);
  const float delay = i < comboDelay.size() ? comboDelay[i] : 0.0f;
  const float length = i < comboDuration.size() ? comboDuration[i] : delay + comboActive;
  comboTime_ += dt;
  if (!comboVolumeOn_ && !comboVolumeDone_ && comboTime_ >= delay) {
    Object* v = volumeFor(comboStep_);
    // Remembered so that the volume switched off later is the one switched on here, even if
    // comboVolumes changes in between.
    comboVolume_ = v ? v->ref() : ObjectRef{};
    setVolume(v, true);
    comboVolumeOn_ = true;
  }
  if (comboVolumeOn_ && comboTime_ >= delay + comboActive) {
    setVolume(comboVolume_.get(), false);
    comboVolumeOn_ = false;
    // The delay has still passed on the next frame, so without this mark the volume would come on
    // again within the same step.
    comboVolumeDone_ = true;
  }
  if (comboTime_ < length) return;
  // A step whose duration is shorter than its delay plus active time ends with the volume still
  // on.
  if (comboVolumeOn_) setVolume(comboVolume_.get(), false);
  comboVolumeOn_ = false;
  const int finished = comboStep_;
  // The hero may have died or lost control since the press was queued; the combo then ends here.
  if (comboQueued_ && finished < kComboLength && mayAct()) {
    beginCombo(finished + 1);
    return;
  }
  comboStep_ = 0;
  lastCombo_ = finished;
  sinceCombo_ = 0;
}

bool PlayerController::dodge() {
  if (!mayAct() || dodgeLeft_ > 0 || dodgeCooldownLeft_ > 0) return false;
  if (const Combatant* c = sheet(); c && c->isFrozen()) return false;
  // A dodge cuts an attack short, and the volume must go off here because updateCombo does nothing
  // once the step is 0.
  if (comboStep_ > 0) {
    setVolume(comboVolume_.get(), false);
    comboStep_ = 0;
    comboVolumeOn_ = false;
  }
  // lastMoveDir_ keeps its value when the stick is released, so a dodge from a standstill goes the
  // way the hero last moved.
  dodgeDir_ = flatten(lastMoveDir_, flatten(object().forward(), Vec3(0, 0, 1)));
  dodgeLeft_ = dodgeTime;
  if (Combatant* c = sheet()) c->setDodging(true);
  playState("dodge");
  return true;
}

// The cooldown starts when the dash ends, not when it begins: 0.3 seconds of dash and 0.6 of
// cooldown leave about 0.9 between two dodges.
void PlayerController::endDodge() {
  dodgeLeft_ = 0;
  dodgeCooldownLeft_ = dodgeCooldown;
  if (Combatant* c = sheet()) c->setDodging(false);
}

void PlayerController::updateDodge(float dt) {
  // Counted down before the dash can end below, so a cooldown set in this frame starts at its full
  // length.
  if (dodgeCooldownLeft_ > 0) dodgeCooldownLeft_ = std::max(0.0f, dodgeCooldownLeft_ - dt);
  if (dodgeLeft_ <= 0) return;
  dodgeLeft_ -= dt;
  if (dodgeLeft_ <= 0) endDodge();
}

void PlayerController::guard() {
  if (!mayAct()) return;
  const Arg args[] = {Arg(guardAnim)};
  object().sendMessage("GuardUp", args);
}

bool PlayerController::fireSkill(int n) {
  if (n < 1 || static_cast<size_t>(n) > skills.size()) {
    engine().log().print("PlayerController {}: no skill {}", object().path(), n);
    return false;
  }
  // Can be called from outside update, when the skills list may have changed length since the
  // timers were last fitted to it.
  if (cooldownLeft_.size() != skills.size()) {
    cooldownLeft_.resize(skills.size(), 0.0f);
    skillActiveLeft_.resize(skills.size(), 0.0f);
  }
  const auto i = static_cast<size_t>(n - 1);
  if (!mayAct() || cooldownLeft_[i] > 0) return false;
  Combatant* c = sheet();
  if (c && (c->isSilenced() || c->isFrozen())) return false;
  const SkillSlot& s = skills[i];
  // Paying comes after every other check, so a skill refused for cooldown, silence or freezing
  // costs no mana.
  if (c && !c->spendMana(s.manaCost)) return false;
  cooldownLeft_[i] = s.cooldown;
  // Comes before the spawn because an enemy within the snap distance turns the hero at once, and
  // the position and rotation below are taken from the hero's new facing.
  lockOn();
  if (!s.animState.empty()) playState(s.animState);
  if (!s.spawn.empty()) {
    Object* at = s.spawnPoint.get();
    const Vec3 pos = at ? at->position() : object().transformPoint(s.spawnOffset);
    const Quat rot = at ? at->rotation() : object().rotation();
    if (Object* copy = data::spawn(engine(), s.spawn, pos, rot)) armTree(*copy, object());
  }
  if (Object* v = s.hitVolume.get()) {
    setVolume(v, true);
    skillActiveLeft_[i] = s.activeTime;
  }
  if (!s.afterMessage.empty()) object().sendMessage(s.afterMessage);
  return true;
}

void PlayerController::updateSkills(float dt) {
  for (size_t i = 0; i < cooldownLeft_.size(); ++i) {
    if (cooldownLeft_[i] > 0) cooldownLeft_[i] = std::max(0.0f, cooldownLeft_[i] - dt);
    if (skillActiveLeft_[i] > 0) {
      skillActiveLeft_[i] -= dt;
      // The outer test lets only a running timer in, so the volume is switched off once, in the
      // update where its time runs out.
      if (skillActiveLeft_[i] <= 0 && i < skills.size()) setVolume(skills[i].hitVolume.get(), false);
    }
  }
}

float PlayerController::skillCooldownLeft(int n) const {
  return n >= 0 && static_cast<size_t>(n) < cooldownLeft_.size() ? cooldownLeft_[static_cast<size_t>(n)] : 0.0f;
}

void PlayerController::reflect() {
  Registry::get()
      .record<SkillSlot>("SkillSlot")
      .field("name", &SkillSlot::name)
      .field("spawn", &SkillSlot::spawn)
      .field("spawnPoint", &SkillSlot::spawnPoint)
      .field("spawnOffset", &SkillSlot::spawnOffset)
      .field("hitVolume", &SkillSlot::hitVolume)
      .field("activeTime", &SkillSlot::activeTime)
      .field("manaCost", &SkillSlot::manaCost)
      .field("cooldown", &SkillSlot::cooldown)
      .field("animState", &SkillSlot::animState)
      .field("afterMessage", &SkillSlot::afterMessage);
  // The private timers, combo flags and soft lock are not registered; comboStep and dodging give a
  // view of that state.
  Registry::get()
      .type<PlayerController>("PlayerController")
      .field("walkSpeed", &PlayerController::walkSpeed)
      .field("runSpeed", &PlayerController::runSpeed)
      .field("jumpSpeed", &PlayerController::jumpSpeed)
      .field("gravity", &PlayerController::gravity)
      .field("turnSpeed", &PlayerController::turnSpeed)
      .field("camera", &PlayerController::camera)
      .field("model", &PlayerController::model)
      .field("runKey", &PlayerController::runKey)
      .field("guardKey", &PlayerController::guardKey)
      .field("guardButton", &PlayerController::guardButton)
      .field("guardAnim", &PlayerController::guardAnim)
      .field("dodgeKey", &PlayerController::dodgeKey)
      .field("dodgeButton", &PlayerController::dodgeButton)
      .field("comboVolumes", &PlayerController::comboVolumes)
      .field("comboDelay", &PlayerController::comboDelay)
      .field("comboActive", &PlayerController::comboActive)
      .field("comboWindow", &PlayerController::comboWindow)
      .field("comboDuration", &PlayerController::comboDuration)
      .field("dodgeSpeed", &PlayerController::dodgeSpeed)
      .field("dodgeTime", &PlayerController::dodgeTime)
      .field("dodgeCooldown", &PlayerController::dodgeCooldown)
      .field("skills", &PlayerController::skills)
      .field("pet", &PlayerController::pet)
      .field("enemyTag", &PlayerController::enemyTag)
      .field("softLockRange", &PlayerController::softLockRange)
      .field("softLockTurnSpeed", &PlayerController::softLockTurnSpeed)
      .field("softLockSnapDistance", &PlayerController::softLockSnapDistance)
      .op("fireSkill", &PlayerController::fireSkill)
      .op("attack", &PlayerController::attack)
      .op("dodge", &PlayerController::dodge)
      .op("guard", &PlayerController::guard)
      .op("comboStep", &PlayerController::comboStep)
      .op("dodging", &PlayerController::dodging);
}

}  // namespace bolt::kits::combat
