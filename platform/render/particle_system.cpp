/*
 * Simulates particles on the CPU and works out the order in which systems are drawn. update first
 * ages and moves the living particles and then emits, so a new one stays at its birth place until
 * the next update. Play and update both create particles through emit, which enforces the cap.
 * isPlaying is a public field, and wasPlaying_ mirrors it so that update can spot an outside
 * write. A one-shot that has finished emitting still counts as playing until its last particle
 * dies.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/render_world.h"

namespace bolt::render {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kHardCap = 100000;  // what a scene file may ask for at most
}  // namespace

float ParticleSystem::random01() {
  // Its own generator, so effects never shift the game's seeded random sequence.
  if (rng_ == 0) rng_ = 0x9E3779B97F4A7C15ull ^ (object().serial() * 0xBF58476D1CE4E5B9ull) ^ 1;
  // A xorshift step. Zero would map to itself for ever, which is why zero can serve as the
  // unseeded mark.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 to just below 1.
  return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

// Calling this while already playing restarts the cycle and adds another burst; living particles
// stay.
void ParticleSystem::Play() {
  isPlaying = true;
  wasPlaying_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  emit(burstCount);
}

// Only emission ends here. Living particles go on ageing in update unless Clear removes them.
void ParticleSystem::Stop() {
  isPlaying = false;
  wasPlaying_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::onEnable() {
  RenderWorld::of(engine()).particles.add(this, worldSlot_);
  if (playOnAwake) Play();
}

void ParticleSystem::onDisable() {
  if (worldSlot_ >= 0) RenderWorld::of(engine()).particles.remove(worldSlot_);
  // An object switched off loses its effect, as the player would expect.
  Stop();
  Clear();
}

void ParticleSystem::emit(int count) {
  const int cap = std::clamp(maxParticles, 0, kHardCap);
  // Cuts the request to the free room: with a cap of 100 and 95 alive, asking for 10 gives 5. A
  // full system, or a cap lowered below the current count, gives zero or less and returns.
  count = std::min(count, cap - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  const Object& o = object();
  const Vec3 origin = o.position();
  const Quat rot = o.rotation();
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  for (int i = 0; i < count; ++i) {
    // A direction uniformly inside the cone around local up.
    const float cosT = 1 - random01() * (1 - std::cos(spread));
    // The cosine was drawn evenly between cos(spread) and 1, which spreads directions evenly over
    // the cap of the sphere; at 60 degrees it runs from 0.5 to 1. The max stops rounding from
    // putting a negative number under the root.
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = 2 * std::numbers::pi_v<float> * random01();
    const Vec3 dir = rot * Vec3(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
    Particle p;
    // The offset lies along the direction of flight, so particles start inside the radius and move
    // outwards.
    p.position = origin + dir * (shapeRadius * random01());
    p.velocity = dir * startSpeed;
    // The floor keeps age / lifetime finite in colorOf and sizeOf.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
  }
}

void ParticleSystem::update() {
  const float dt = engine().time().deltaTime();
  if (isPlaying != wasPlaying_) {  // the field was set from outside
    // Unlike Play, this resumes the cycle where it stood, with no burst.
    if (isPlaying) {
      emitting_ = true;
      wasPlaying_ = true;
    } else {
      Stop();
    }
  }

  const Vec3 fall(0, -gravity * kGravity * dt, 0);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Fills the gap with the last particle and leaves i alone, so the moved one is still aged in
      // this pass. Particle order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes before position, so the new speed already counts in this step: with gravity
    // 1 and dt 0.1, a particle at rest drops 0.0981.
    p.velocity += fall;
    p.position += p.velocity * dt;
    ++i;
  }

  if (emitting_) {
    float span = dt;
    // A one-shot emits only for the part of the step inside its duration: at 0.95 of 1 second, a
    // 0.1 step counts as 0.05.
    if (!loop) span = std::min(dt, std::max(0.0f, duration - cycleTime_));
    // Carries the fraction between frames: 25 per second over 0.05 s is 1.25, so one is emitted
    // and 0.25 is kept. Particles the cap refuses are not owed later.
    emitDebt_ += std::max(0.0f, emissionRate) * span;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
    cycleTime_ += dt;
    if (duration > 0 && cycleTime_ >= duration) {
      if (loop) {
        // Subtracting instead of zeroing carries the overshoot into the next cycle, so loops do
        // not drift.
        cycleTime_ -= duration;
        emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (isPlaying && !emitting_ && particles_.empty()) {
    isPlaying = false;
    wasPlaying_ = false;
  }
}

Color ParticleSystem::colorOf(const Particle& p) const {
  return glm::mix(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::sizeOf(const Particle& p) const {
  return glm::mix(startSize, endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

int sortingLayerIndex(std::string_view name) {
  for (size_t i = 0; i < std::size(kSortingLayers); ++i)
    if (kSortingLayers[i] == name) return static_cast<int>(i);
  // Names not in kSortingLayers share index 1.
  return 1;
}

int ParticleSystem::sortingLayer() const { return sortingLayerIndex(sortingLayerName); }

std::vector<const ParticleSystem*> particleDrawOrder(const RenderWorld& world) {
  std::vector<const ParticleSystem*> out(world.particles.items().begin(), world.particles.items().end());
  // The layer outranks the order: layer 0 with order 50 comes before layer 1 with order -5. The
  // stable sort keeps ties in roster order.
  std::stable_sort(out.begin(), out.end(), [](const ParticleSystem* a, const ParticleSystem* b) {
    const int la = a->sortingLayer(), lb = b->sortingLayer();
    return la != lb ? la < lb : a->sortingOrder < b->sortingOrder;
  });
  return out;
}

void ParticleSystem::reflect() {
  Registry::get()
      .type<ParticleSystem>("ParticleSystem")
      .field("sortingLayerName", &ParticleSystem::sortingLayerName)
      .field("sortingOrder", &ParticleSystem::sortingOrder)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("loop", &ParticleSystem::loop)
      .field("duration", &ParticleSystem::duration)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("gravity", &ParticleSystem::gravity)
      .field("spreadAngle", &ParticleSystem::spreadAngle)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("isPlaying", &ParticleSystem::isPlaying)
      .op("Play", &ParticleSystem::Play)
      .op("Stop", &ParticleSystem::Stop)
      .op("Clear", &ParticleSystem::Clear)
      .op("IsPlaying", &ParticleSystem::IsPlaying);
}

}  // namespace bolt::render
