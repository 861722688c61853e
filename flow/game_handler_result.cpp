// GameHandler: the result: mission complete, its pay, the stars and the double coins.
#include "flow/game_handler.h"

#include "base/entries.h"
#include "base/level_counters.h"
#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "base/shop_requests.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/kits/combat/combatant.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace bolt::flow {

using base::LevelCounters;

namespace {

constexpr int kCoinsPerCount = 100;
constexpr int kDoubleCoinsPerCount = 200;

/// Stars for the hero's remaining health out of 100; 0 when the health is negative (no stars
/// are written then).
int starsFor(int health) {
  if (health > 89) return 3;
  if (health > 44) return 2;
  if (health >= 0) return 1;
  return 0;
}

}  // namespace

void GameHandler::MissionComplete() {
  Engine& e = engine();
  // Coins and stars are paid once per level run, whoever calls first (the per-frame check, a
  // countdown, a delivery).
  if (paid_) {
    e.log().print("GameHandler: mission already complete; not paid again");
    return;
  }
  paid_ = true;
  const int level = base::storedLevel();

  base::keys::Score.add(LevelCounters::NOK * kCoinsPerCount);
  base::setLabel(CompleteScore, std::to_string(LevelCounters::NOK * kCoinsPerCount));
  if (auto* music = M_C.get()) music->Play();

  if (Object* hero = Player.get())
    if (auto* sheet = kits::combat::combatantOf(*hero))
      if (const int stars = starsFor(sheet->currentHealth()); stars > 0) {
        base::keys::Stars(level).set(stars);
        LevelCounters::starsnumber = stars;
      }

  if (auto* animator = Player_Anim.get()) animator->Play("1HandSmallWeaponVictory");
  base::setShown(Mc_P, true);
  startSequence(victory());
}

Sequence GameHandler::victory() {
  base::keys::Level(base::storedLevel()).set(1);
  co_await wait(0.5f);
  base::setShown(After_mc, false);
  base::setShown(MCText, true);
  co_await wait(2.0f);
  if (auto* music = M_C.get()) music->Stop();
  base::setShown(Main_Canves, true);
  base::setShown(VehicleCanvas, false);
  base::setShown(MinMap, false);
  base::setShown(MC_Canvas, true);
  base::setShown(Mc_P, true);
}

void GameHandler::DoubleCoins() { base::askRewardedVideo(engine(), base::kDoubleTheCoins); }

void GameHandler::RealDoubleCoins() {
  base::setShown(MC_Canvas, true);
  base::keys::Score.add(LevelCounters::NOK * kDoubleCoinsPerCount);
  base::setLabel(CompleteScore, std::to_string(LevelCounters::NOK * kDoubleCoinsPerCount));
  if (auto* button = DoubleCoin_Btn.get()) button->setInteractable(false);
}

}  // namespace bolt::flow
