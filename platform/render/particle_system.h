#pragma once
// ParticleSystem: camera-facing billboards emitted, moved and faded on the CPU.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace bolt::render {

/// One live particle, in world space.
struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
};

/// Emits from its object's position along its up axis within `spreadAngle`. Simulated in its
/// update (scaled time), so headless runs keep the same state. `isPlaying` is true from Play
/// until Stop, or for a one-shot system until it has stopped emitting and every particle died.
class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  bool loop = true;
  float duration = 5;         ///< seconds of emission per cycle
  float emissionRate = 10;    ///< particles per second while emitting
  int burstCount = 0;         ///< particles emitted at once when a cycle starts
  int maxParticles = 1000;
  float startLifetime = 1;    ///< seconds
  float startSpeed = 5;       ///< units per second
  float startSize = 0.5f;     ///< world units across
  float endSize = 0.5f;       ///< size when it dies
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};  ///< colour when it dies (fades out by default)
  float gravity = 0;           ///< multiples of 9.81 units/s^2 downwards
  float spreadAngle = 25;      ///< degrees from the up axis; 180 emits all round
  float shapeRadius = 0;       ///< particles start within this distance of the origin
  /// The state the game reads; setting it from outside is Play (true) or Stop (false) without
  /// restarting the cycle.
  bool isPlaying = false;
  /// Which sorting layer draws it: systems on a later layer of `kSortingLayers` are drawn over
  /// those on an earlier one wherever they overlap, whatever their distance; an unknown name is
  /// "Default". Within a layer, a higher `sortingOrder` draws over a lower one.
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  /// Index of `sortingLayerName` in `kSortingLayers`.
  int sortingLayer() const;

  void Play();
  /// Stops emitting; particles already out live their lifetime.
  void Stop();
  /// Removes every particle now (emission goes on when playing).
  void Clear();
  bool IsPlaying() const { return isPlaying; }
  /// Particles alive now.
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Colour of a particle at its age.
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

  void onEnable() override;
  void onDisable() override;
  void update() override;
  static void reflect();

 private:
  void emit(int count);
  float random01();

  int worldSlot_ = -1;
  std::vector<Particle> particles_;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  bool emitting_ = false;
  bool wasPlaying_ = false;
  uint64_t rng_ = 0;
};

/// The sorting layers, back to front.
inline constexpr std::string_view kSortingLayers[] = {"Background", "Default", "Foreground", "Effects", "Overlay"};
/// Index of a sorting layer's name; "Default" for an unknown one.
int sortingLayerIndex(std::string_view name);

class RenderWorld;
/// The enabled particle systems in the order they are drawn: by sorting layer, then order,
/// then as they joined the world.
std::vector<const ParticleSystem*> particleDrawOrder(const RenderWorld& world);

}  // namespace bolt::render
