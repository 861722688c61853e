/*
 * Handles coin pick-ups and a coin respawn point. A trigger contact removes the coin and starts a
 * timed sequence that shows a picture, plays the sound, and after the wait hides the picture and
 * pays if it was a single coin. The two collectors differ only in how the picture appears and
 * goes: one spawns and destroys copies, the other toggles a scene object.
 */
#include "world/coins.h"

#include "base/progress_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"

namespace bolt::world {

namespace {
const Quat kNoRotation(1, 0, 0, 0);
}  // namespace

void CoinCollector::onTriggerEnter(Component& other) {
  Object& coin = other.object();
  if (coin.pendingRemoval()) return;  // a coin touching two colliders of the collector in one step
  if (coin.tag() == "coin") {
    coin.destroy();
    Coins();
  } else if (coin.tag() == "coins") {
    coin.destroy();
    Coinss();
  }
}

// The picture is shown before the sequence starts, and its reference travels with that sequence,
// so each timer hides the picture it was given.
void CoinCollector::Coins() { startSequence(collected(showPicture(), true)); }
void CoinCollector::Coinss() { startSequence(collected(showPicture(), false)); }

Sequence CoinCollector::collected(ObjectRef shown, bool pays) {
  if (audio::AudioSource* s = Coin_Sound.get()) {
    // Stopping first makes a sound still playing from an earlier coin start over.
    s->Stop();
    s->Play();
  }
  co_await wait(kCoinShownFor);
  hidePicture(shown);
  if (audio::AudioSource* s = Coin_Sound.get()) s->Stop();
  if (pays) base::keys::Score.add(kCoinWorth);
}

// obj holds only the latest copy. Pick-ups at 0 s and 1 s still lose their pictures at 2 s and 3
// s, because each sequence keeps its own reference.
ObjectRef Coins_Pick::showPicture() {
  if (Object* copy = data::spawn(engine(), Coin_picture, object().position(), kNoRotation)) obj = copy->ref();
  else obj = {};
  return obj;
}

void Coins_Pick::hidePicture(ObjectRef shown) {
  if (Object* picture = shown.get()) picture->destroy();
}

ObjectRef Coins_Trig::showPicture() {
  if (Object* picture = Coin_picture.get()) picture->setActive(true);
  return Coin_picture;
}

void Coins_Trig::hidePicture(ObjectRef shown) {
  if (Object* picture = shown.get()) picture->setActive(false);
}

void Coins_Pick::reflect() {
  Registry::get()
      .type<Coins_Pick>("Coins_Pick")
      .field("Coin_picture", &Coins_Pick::Coin_picture)
      .field("Coin_Sound", &Coins_Pick::Coin_Sound)
      .field("obj", &Coins_Pick::obj)
      .op("Coins", &Coins_Pick::Coins)
      .op("Coinss", &Coins_Pick::Coinss);
}

void Coins_Trig::reflect() {
  Registry::get()
      .type<Coins_Trig>("Coins_Trig")
      .field("Coin_picture", &Coins_Trig::Coin_picture)
      .field("Coin_Sound", &Coins_Trig::Coin_Sound)
      .op("Coins", &Coins_Trig::Coins)
      .op("Coinss", &Coins_Trig::Coinss);
}

// The flag is shared by the whole class, so a starting instance lowers it for all of them.
void Coins::start() { On_Conis = false; }

void Coins::update() {
  if (!On_Conis) return;
  // Lowered before the sequence starts, so one raise gives one coin; with several respawn points,
  // the first to update takes it.
  On_Conis = false;
  startSequence(respawn());
}

Sequence Coins::respawn() {
  co_await wait(kRespawnAfter);
  data::spawn(engine(), Coni, object().position(), kNoRotation);
}

void Coins::reflect() {
  Registry::get().type<Coins>("Coins").field("Coni", &Coins::Coni).staticField("On_Conis", &Coins::On_Conis, Lifetime::Level);
}

}  // namespace bolt::world
