#include "app/autopilot_hero.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "app/autopilot_blast.h"
#include "app/autopilot_boss.h"
#include "app/autopilot_buttons.h"
#include "app/autopilot_heal.h"
#include "app/autopilot_pets.h"
#include "app/autopilot_pickups.h"
#include "app/autopilot_soccer.h"
#include "app/autopilot_story.h"
#include "app/autopilot_tanks.h"
#include "combat/attacks.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/combat/player_controller.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/nav/nav_world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace bolt::app {

namespace {

// A facing error holds for this long, as a player's hand settles on a wrong angle for a while.
constexpr double kAimHolds = 0.6;
// A special move now and then between strikes, not one on every frame the button is back.
constexpr double kSpecialEvery = 1.0;
// A target the hero has not come 0.3 units closer to for this long is left for a while.
constexpr double kStuckJumpAfter = 1.0;
constexpr double kStuckGiveUpAfter = 4.0;
constexpr double kShunStuck = 10.0;
// An objective still there this long after the hero stood on it did not want to be touched.
constexpr double kArrivedGiveUpAfter = 4.0;
constexpr double kShunArrived = 20.0;
constexpr float kArrived = 0.6f;
constexpr float kCornerReached = 0.5f;
// Fire-hit targets are solid cars inside a larger trigger: strikes land from a step away.
constexpr float kFireTargetExtraReach = 2.0f;
// The level power is worth its one use only with an enemy this close (its blasts reach about 5 m).
constexpr float kPowerRange = 4.0f;
// The level's one-use power buttons; whichever the level shows is pressed.
constexpr std::array<std::string_view, 2> kPowerButtons{"Power_btn_1", "Power_btn_2"};
const Vec3 kPathSnap{3.0f, 6.0f, 3.0f};
// Game seconds between two body switches of a hero with two bodies (the first comes after one
// such stretch in play).
constexpr double kSwitchBodyEvery = 12.0;
// The switch buttons of the giant body and of the four-legged one.
constexpr std::array<std::string_view, 2> kBodySwitchButtons{"bane_btn", "tiger_btn"};

// The components whose trigger volume counts the hero's strikes (level objectives).
constexpr std::array<std::string_view, 2> kFireHitTypes{"car_destroy_mission", "ambulansedetroy"};

float flatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

Vec3 flatten(Vec3 v) {
  v.y = 0;
  const float len = glm::length(v);
  return len > 1e-4f ? v / len : Vec3(0);
}

bool hasFireHitComponent(const Object& o) {
  for (const auto& c : o.components())
    for (std::string_view name : kFireHitTypes)
      if (c->type().name == name) return true;
  return false;
}

// The counting volume may sit on the marked object, above it or on a child.
bool isFireTarget(Object& o) {
  for (Object* p = &o; p; p = p->parent())
    if (hasFireHitComponent(*p)) return true;
  for (Object* child : o.children())
    if (hasFireHitComponent(*child)) return true;
  return false;
}

bool isLiveEnemy(Object& o) {
  if (!o.activeInHierarchy() || o.pendingRemoval()) return false;
  const kits::combat::Combatant* c = kits::combat::combatantOf(o);
  return c && !c->isDead();
}

}  // namespace

void HeroPilot::useLevelPower() {
  if (powerUsed_) return;
  for (std::string_view name : kPowerButtons) {
    Object* o = engine_.find(name);
    auto* button = o && o->activeInHierarchy() ? o->get<ui::Button>() : nullptr;
    if (!button || !button->acceptsPointer()) continue;
    powerUsed_ = true;
    button->click();
    return;
  }
}

void HeroPilot::restStick() {
  if (auto* in = engine_.service<input::Input>(); in && stickSet_) {
    in->setVirtualAxis("Horizontal", 0);
    in->setVirtualAxis("Vertical", 0);
  }
  stickSet_ = false;
}

void HeroPilot::release() {
  restStick();
  target_ = {};
  kind_ = Kind::None;
}

bool HeroPilot::shunned(const Object& o, double now) const {
  auto it = shunnedUntil_.find(o.serial());
  return it != shunnedUntil_.end() && it->second > now;
}

void HeroPilot::shun(ObjectRef ref, double now, double seconds) {
  if (Object* o = ref.get()) shunnedUntil_[o->serial()] = now + seconds;
  target_ = {};
  kind_ = Kind::None;
  path_.clear();
}

void HeroPilot::collectObjectives(Object& o, Object& hero, std::vector<Candidate>& out) const {
  if (!o.activeInHierarchy()) return;
  if (auto* marker = o.get<kits::minimap::MiniMapMarker>(); marker && marker->enabled()) {
    Object* t = marker->target.get();
    // The hero's own marker and enemies' markers are not objectives (enemies are found by tag).
    if (t && t->activeInHierarchy() && !t->pendingRemoval() && t != &hero && !t->isChildOf(hero) && t->tag() != "Enemy" &&
        t->tag() != "Player")
      out.push_back({t, isFireTarget(*t) ? Kind::FireTarget : Kind::Objective, flatDistance(hero.position(), t->position())});
  }
  for (Object* child : o.children()) collectObjectives(*child, hero, out);
}

void HeroPilot::choose(Object& hero, double now) {
  std::vector<Candidate> candidates;
  for (Object* e : engine_.findAllWithTag("Enemy"))
    if (isLiveEnemy(*e)) candidates.push_back({e, Kind::Enemy, flatDistance(hero.position(), e->position())});
  for (Object* root : engine_.activeScene().roots()) collectObjectives(*root, hero, candidates);

  const Candidate* best = nullptr;
  for (const Candidate& c : candidates)
    if (!shunned(*c.object, now) && (!best || c.distance < best->distance)) best = &c;
  Candidate heal;
  if (Object* pickup = healPickupWanted(engine_, hero, hand_.skill().healBelow); pickup && !shunned(*pickup, now)) {
    heal = {pickup, Kind::Objective, flatDistance(hero.position(), pickup->position())};
    best = &heal;
  }
  if (!best) {
    target_ = {};
    kind_ = Kind::None;
    path_.clear();
    return;
  }
  if (best->object->ref() != target_) {
    target_ = best->object->ref();
    bestDistance_ = best->distance;
    lastProgress_ = now;
    arrivedAt_ = -1;
    actAfter_ = now + hand_.reactionTime();
  }
  kind_ = best->kind;
  replan(hero, *best->object);
}

void HeroPilot::replan(Object& hero, Object& target) {
  path_.clear();
  auto* nav = engine_.service<nav::NavWorld>();
  if (!nav || !nav->mesh()) return;
  nav::NavPath p = nav->mesh()->findPath(hero.position(), target.position(), kPathSnap);
  path_ = std::move(p.corners);
}

Vec3 HeroPilot::nextCorner(Object& hero, Vec3 goal) const {
  for (const Vec3& c : path_)
    if (flatDistance(hero.position(), c) > kCornerReached) return c;
  return goal;
}

void HeroPilot::steer(Object& hero, Vec3 direction, float magnitude) {
  direction = blastCarsAndKeepDry(engine_, hero, direction);
  auto* in = engine_.service<input::Input>();
  if (!in) return;
  Object* cam = nullptr;
  if (auto* pc = hero.get<kits::combat::PlayerController>()) cam = pc->camera.get();
  if (!cam) cam = engine_.findWithTag("MainCamera");
  // The controller walks along camera forward * Vertical + camera right * Horizontal, both
  // flattened; projecting the wanted direction on those two gives it back.
  Vec3 f = cam ? flatten(cam->forward()) : Vec3(0, 0, 1);
  Vec3 r = cam ? flatten(cam->right()) : Vec3(1, 0, 0);
  if (glm::length(f) < 0.5f) f = Vec3(0, 0, 1);
  if (glm::length(r) < 0.5f) r = Vec3(1, 0, 0);
  const Vec3 d = flatten(direction) * magnitude;
  in->setVirtualAxis("Vertical", std::clamp(glm::dot(d, f), -1.0f, 1.0f));
  in->setVirtualAxis("Horizontal", std::clamp(glm::dot(d, r), -1.0f, 1.0f));
  stickSet_ = true;
}

void HeroPilot::aimAt(Object& hero, Vec3 toTarget, double now) {
  if (now >= nextAim_) {
    nextAim_ = now + kAimHolds;
    aimOffset_ = hand_.aimOffset();
  }
  const float c = std::cos(aimOffset_), s = std::sin(aimOffset_);
  steer(hero, Vec3(c * toTarget.x - s * toTarget.z, 0, s * toTarget.x + c * toTarget.z), 0.05f);
}

void HeroPilot::tapFire(double now) {
  if (now < nextFire_) return;
  nextFire_ = now + hand_.skill().fireEvery;
  if (auto* in = engine_.service<input::Input>()) {
    in->pressVirtualButton("Fire1");
    in->releaseVirtualButton("Fire1");
  }
}

namespace {

// The shown buttons of the hero's moves that would react to a tap, in the scene's order.
void collectMoveButtons(Object& o, std::vector<ui::Button*>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* b = o.get<ui::Button>(); b && b->interactable && b->enabled()) out.push_back(b);
  for (Object* child : o.children()) collectMoveButtons(*child, out);
}

}  // namespace

void HeroPilot::useSpecialMove(double now) {
  if (now < nextSpecial_) return;
  nextSpecial_ = now + kSpecialEvery;
  Object* holder = engine_.find("Attacks");
  auto* attacks = holder ? holder->get<combat::Attacks>() : nullptr;
  if (!attacks) return;
  std::vector<ui::Button*> buttons;
  for (const ObjectRef& group : attacks->Attack_btns)
    if (Object* g = group.get()) collectMoveButtons(*g, buttons);
  if (buttons.empty()) return;
  buttons[nextMove_++ % buttons.size()]->click();
}

float HeroPilot::reachOf(Object& hero) const {
  // The first combo volume sits in front of the hero; a strike lands a little beyond it.
  float reach = 1.8f;
  if (auto* pc = hero.get<kits::combat::PlayerController>(); pc && !pc->comboVolumes.empty())
    if (Object* v = pc->comboVolumes.front().get()) {
      const Vec3 local = v->localPosition();
      reach = glm::length(Vec2(local.x, local.z)) + 0.9f;
    }
  return std::clamp(reach, 1.2f, 3.0f);
}

// Presses whichever switch button is shown; while a switch runs both are hidden, so the
// press waits for the next stretch.
void HeroPilot::switchBodyNowAndThen(double now) {
  if (nextSwitch_ < 0) nextSwitch_ = now + kSwitchBodyEvery;
  if (now < nextSwitch_) return;
  nextSwitch_ = now + kSwitchBodyEvery;
  for (std::string_view name : kBodySwitchButtons)
    if (pressShownButton(engine_, name)) return;
}

void HeroPilot::tick(double now) {
  continueStory(engine_);
  Object* hero = engine_.findWithTag("Player");
  if (!hero) {
    release();
    return;
  }
  if (cars_.tick(*hero, now)) return;
  switchBodyNowAndThen(now);
  callTankWave(engine_);
  summonCompanionWhenNeeded(engine_, *hero, now);
  pressPickButton(engine_);
  kickBallWhenStill(engine_);
  turret_.tick(now);
  if (const Vec3 away = awayFromBossSlam(engine_, *hero); away != Vec3(0)) return steer(*hero, away, 1.0f);
  Object* t = target_.get();
  const bool lost = !target_.isNull() && (!t || !t->activeInHierarchy() || t->pendingRemoval() || (kind_ == Kind::Enemy && !isLiveEnemy(*t)));
  if (lost || now >= nextChoice_) {
    nextChoice_ = now + hand_.skill().choiceEvery;
    choose(*hero, now);
    t = target_.get();
  }
  if (!t) {
    release();
    return;
  }
  if (now < actAfter_) {
    // The new target is not yet taken in: the stick rests a moment.
    restStick();
    lastProgress_ = now;
    return;
  }

  const Vec3 here = hero->position();
  const Vec3 goal = t->position();
  const float distance = flatDistance(here, goal);
  const float reach = reachOf(*hero) + (kind_ == Kind::FireTarget ? kFireTargetExtraReach : 0.0f);
  const bool strikes = kind_ == Kind::Enemy || kind_ == Kind::FireTarget;

  if (kind_ == Kind::Enemy && distance <= kPowerRange) useLevelPower();
  if (strikes && distance <= reach) {
    // Face it with the lightest touch of the stick (the controller turns toward the stick and
    // barely steps), and swing.
    aimAt(*hero, goal - here, now);
    tapFire(now);
    if (kind_ == Kind::Enemy) useSpecialMove(now);
    lastProgress_ = now;
    bestDistance_ = distance;
    return;
  }
  if (distance < bestDistance_ - 0.3f) {
    bestDistance_ = distance;
    lastProgress_ = now;
  }
  if (kind_ == Kind::Objective && distance <= kArrived) {
    if (arrivedAt_ < 0) arrivedAt_ = now;
    if (now - arrivedAt_ > kArrivedGiveUpAfter) {
      shun(target_, now, kShunArrived);
      release();
      return;
    }
    steer(*hero, goal - here, 0.1f);
    return;
  }
  const double stuckFor = now - lastProgress_;
  if (stuckFor > kStuckGiveUpAfter) {
    shun(target_, now, kShunStuck);
    release();
    return;
  }
  if (stuckFor > kStuckJumpAfter && now >= nextJump_) {
    nextJump_ = now + 1.5;
    if (auto* in = engine_.service<input::Input>()) {
      in->pressVirtualButton("Jump");
      in->releaseVirtualButton("Jump");
    }
  }
  steer(*hero, nextCorner(*hero, goal) - here, 1.0f);
}

}  // namespace bolt::app
