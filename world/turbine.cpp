#include "world/turbine.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/colliders.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace bolt::world {

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRedGlow{0.5f, 0, 0, 1};
constexpr Color kGreenGlow{0, 0.5f, 0, 1};
// Euler angles come back from a quaternion a few millionths off; a lever set to 70° reads 70°.
constexpr float kAngleGrain = 1000.0f;

/// A yard may hold more than one turbine: its own parts first, then the scene's by name.
ObjectRef part(Object& turbine, const char* name) {
  if (Object* own = turbine.findChild(name)) return own->ref();
  if (Object* found = turbine.engine().find(name)) return found->ref();
  return {};
}

void paint(Object& lever, Color color, Color glow) {
  if (auto* r = lever.getInChildren<render::MeshRenderer>(true)) {
    r->setColor("_Color", color);
    r->setColor("_EmissionColor", glow);
  }
}
}  // namespace

void Turbine::start() {
  FanSwitch = part(object(), "FanSwitch");
  Motor = part(object(), "Motor");
  Fan = part(object(), "Fan");
}

void Turbine::update() {
  runFan();
  readLever();
}

void Turbine::runFan() {
  if (Object* fan = Fan.get())
    if (auto* hinge = fan->get<physics::HingeJoint>()) hinge->SetMotor(active);
  Object* motor = Motor.get();
  auto* wind = motor ? motor->get<render::ParticleSystem>() : nullptr;
  if (!wind) return;
  if (active && !wind->isPlaying) wind->Play();
  if (!active && wind->isPlaying) wind->Stop();
}

void Turbine::readLever() {
  Object* lever = FanSwitch.get();
  if (!lever) return;
  const float y = std::round(toEulerDegrees(lever->localRotation()).y * kAngleGrain) / kAngleGrain;
  if (y > kOffAbove) {
    paint(*lever, kRed, kRedGlow);
    active = false;
  } else if (y < kOnBelow) {
    paint(*lever, kGreen, kGreenGlow);
    active = true;
  }
}

void Turbine::onTriggerStay(Component& other) {
  if (!active) return;
  auto* collider = dynamic_cast<physics::Collider*>(&other);
  physics::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
  if (!body) return;
  const float distance = length(object().position() - other.object().position());
  // A body at the turbine's very centre has no distance to divide by; it gets no push.
  if (distance <= 1e-4f) return;
  body->addForce(object().forward() * (kPush / distance));
}

void Turbine::reflect() {
  Registry::get()
      .type<Turbine>("Turbine")
      .field("active", &Turbine::active)
      .field("FanSwitch", &Turbine::FanSwitch)
      .field("Motor", &Turbine::Motor)
      .field("Fan", &Turbine::Fan);
}

}  // namespace bolt::world
