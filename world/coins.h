#pragma once
// Coins: the collectors that take coins and coin heaps off the street and pay the balance two
// seconds later, and the coin re-spawn point.
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::audio {
class AudioSource;
}

namespace bolt::world {

/// How long the coin-collected picture and sound last; the coin is paid when they end.
inline constexpr float kCoinShownFor = 2.0f;
/// What a single coin ("coin") adds to "Score"; a heap ("coins") adds nothing.
inline constexpr int kCoinWorth = 20;

/// The rule both collectors share: a "coin" or "coins" object entering the collector's volume
/// is removed and its case runs. Each case's timer belongs to the collector, so a collector
/// that goes (or a level left) within the 2 s takes that coin's 20 with it.
class CoinCollector : public Component {
 public:
  CompRef<audio::AudioSource> Coin_Sound;

  void onTriggerEnter(Component& other) override;
  /// A single coin: shows, then pays `kCoinWorth` read from the store at that moment.
  void Coins();
  /// A heap: shows, pays nothing.
  void Coinss();

 protected:
  /// Shows the picture; returns what hides it again.
  virtual ObjectRef showPicture() = 0;
  virtual void hidePicture(ObjectRef shown) = 0;

 private:
  Sequence collected(ObjectRef shown, bool pays);
};

/// Spawns a copy of `Coin_picture` at its own position for each pick-up (kept in `obj`), removed 2 s later.
class Coins_Pick : public CoinCollector {
 public:
  TemplateRef Coin_picture;
  ObjectRef obj;

  static void reflect();

 protected:
  ObjectRef showPicture() override;
  void hidePicture(ObjectRef shown) override;
};

/// Shows the scene object `Coin_picture` (a HUD image) and hides it 2 s after each pick-up.
class Coins_Trig : public CoinCollector {
 public:
  ObjectRef Coin_picture;

  static void reflect();

 protected:
  ObjectRef showPicture() override;
  void hidePicture(ObjectRef shown) override;
};

/// A coin re-spawn point: when the class-wide `On_Conis` is raised it lowers it and, 5 s later,
/// spawns `Coni` at its own position. Nothing in the game raises the flag; the driver can.
class Coins : public Component {
 public:
  static constexpr float kRespawnAfter = 5.0f;
  static inline bool On_Conis = false;

  TemplateRef Coni;

  void start() override;
  void update() override;
  static void reflect();

 private:
  Sequence respawn();
};

}  // namespace bolt::world
