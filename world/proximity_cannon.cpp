/*
 * Aims a cannon at a target and shoells it on a timer of its own. resolve fills in missing
 * references at creation and again at start. update turns the barrel and sounds the alert frame by
 * frame, while firingLoop, begun once in start, decides at intervals whether to shoot. The two
 * share the target, the range and the distance measure but do not wait for each other, so a shot
 * leaves along the muzzle's present direction even if the barrel is still turning.
 */
#include "world/proximity_cannon.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/kits/drone/drone_controller.h"
#include "platform/physics/rigidbody.h"

namespace bolt::world {

namespace {

// Firing starts this much inside the tracking range: with a range of 40, the cannon tracks below
// 40 and shoots below 35.
constexpr float kFiringMargin = 5;
constexpr float kFiringPeriod = 2;
constexpr float kMuzzlePush = 5000;
constexpr float kShaftTurn = 10;
constexpr float kHeadTurn = 5;

// Searches depth first, so a match deep under the first child wins over one directly under the
// second. The starting object itself is not tested.
Object* findBelow(Object& o, std::string_view name) {
  for (Object* child : o.children()) {
    if (child->name() == name) return child;
    if (Object* deeper = findBelow(*child, name)) return deeper;
  }
  return nullptr;
}

// The pitch is applied first and the yaw after it, so the barrel tilts about its own sideways axis
// and gains no roll.
Quat yawPitch(float pitchDegrees, float yawDegrees) {
  return glm::angleAxis(glm::radians(yawDegrees), Vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(pitchDegrees), Vec3(1, 0, 0));
}

}  // namespace

// At creation the cannon's own children may not be built yet; a scene-wide search then would
// find another cannon's parts, so that waits for start.
void ProximityCannon::created() { resolve(false); }

void ProximityCannon::start() {
  resolve(true);
  startSequence(firingLoop());
}

void ProximityCannon::resolve(bool sceneWide) {
  auto part = [&](ObjectRef& ref, std::string_view name) {
    // A reference that still resolves is kept, so repeated calls only fill gaps and never replace
    // a part set in the scene.
    if (ref.get()) return;
    Object* found = findBelow(object(), name);
    if (!found && sceneWide) found = engine().find(name);
    if (found) ref = found->ref();
  };
  part(shaft, "Shaft");
  part(head, "Head");
  part(spawn, "Spawn");
  if (!cannonTarget.get())
    if (Object* drone = kits::drone::findDrone(engine())) cannonTarget = drone->ref();
  if (audioSources.empty())
    for (audio::AudioSource* s : object().getAll<audio::AudioSource>()) audioSources.emplace_back(s);
}

float ProximityCannon::distanceTo(const Object& target) const {
  return glm::length(target.position() - object().position());
}

void ProximityCannon::playClip(size_t index) {
  // A missing source means silence: a cannon with one source sounds the alert but fires without a
  // sound.
  if (index >= audioSources.size()) return;
  if (audio::AudioSource* s = audioSources[index].get()) s->PlayOneShot(s->clip, 1.0f);
}

void ProximityCannon::update() {
  Object* target = cannonTarget.get();
  if (!target) return;
  if (distanceTo(*target) >= range) {
    // Leaving the range arms the alert again, so the next approach sounds it once more.
    enteredRange = true;
    return;
  }
  Object* h = head.get();
  if (h) {
    const Vec3 to = target->position() - h->position();
    // Zero yaw faces +Z: a target 10 to the side and 10 ahead gives 45 degrees. Pitch is negated
    // because a positive turn about X tips +Z downwards, so a target 10 up and 10 ahead gives -45.
    const float yaw = glm::degrees(std::atan2(to.x, to.z));
    const float pitch = -glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)));
    const float dt = engine().time().deltaTime();
    // Each frame covers a share of the remaining turn, 0.2 for the shaft at 0.02 s. The cap at 1
    // keeps a long frame from overshooting.
    if (Object* s = shaft.get())
      s->setRotation(glm::slerp(s->rotation(), yawPitch(0, yaw), std::min(1.0f, dt * kShaftTurn)));
    // The head's present yaw is fed back into its goal, so only the pitch is steered here.
    h->setRotation(glm::slerp(h->rotation(), yawPitch(pitch, h->eulerAngles().y), std::min(1.0f, dt * kHeadTurn)));
  }
  if (enteredRange) playClip(0);
  enteredRange = false;
}

Sequence ProximityCannon::firingLoop() {
  for (;;) {
    if (cannonTarget.isNull()) resolve(true);  // the drone may come with content that loads later
    if (Object* target = cannonTarget.get(); target && distanceTo(*target) < range - kFiringMargin) fire();
    // The pause follows whether or not a shot was fired, so a target that comes close just after a
    // check can wait about two seconds for the first ball.
    co_await wait(kFiringPeriod);
  }
}

void ProximityCannon::fire() {
  Object* muzzle = spawn.get();
  if (!muzzle || cannonBall.empty()) return;
  Object* ball = data::spawn(engine(), cannonBall, muzzle->position(), Quat(1, 0, 0, 0));
  if (!ball) return;
  // Multiplying by mass gives balls of any weight the same launch: mass 2 gets a push of 10000,
  // mass 1 gets 5000.
  if (auto* body = ball->get<physics::Rigidbody>()) body->addForce(muzzle->forward() * kMuzzlePush * body->mass);
  playClip(1);
  engine().destroyAfter(ball, cannonBallLife);
}

void ProximityCannon::SwapCannonBall(std::string address) {
  // "Ball" becomes "template:Ball", an address that already has the prefix is unchanged, and an
  // empty one stays empty.
  if (!address.empty() && !address.starts_with("template:")) address = "template:" + address;
  cannonBall.path = std::move(address);
}

void ProximityCannon::reflect() {
  Registry::get()
      .type<ProximityCannon>("ProximityCannon")
      .field("cannonTarget", &ProximityCannon::cannonTarget)
      .field("shaft", &ProximityCannon::shaft)
      .field("head", &ProximityCannon::head)
      .field("spawn", &ProximityCannon::spawn)
      .field("cannonBall", &ProximityCannon::cannonBall)
      .field("cannonBallLife", &ProximityCannon::cannonBallLife)
      .field("range", &ProximityCannon::range)
      .field("enteredRange", &ProximityCannon::enteredRange)
      .field("audioSources", &ProximityCannon::audioSources)
      .op("SwapCannonBall", &ProximityCannon::SwapCannonBall);
}

}  // namespace bolt::world
