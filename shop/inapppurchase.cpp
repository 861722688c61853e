/*
 * Drives the hero shop: browsing the heroes, buying them and their colours, dressing the shown one
 * and leaving for play or the menu. currentItem is the hub: stepping changes it, and prices,
 * ownership, colour buying and dressing all follow it. Ownership and colours are kept as stored
 * keys, some built from the hero's name, so a purchase outlasts the scene. Each purchase checks
 * the price, stores the item and then takes the coins. The overlays and labels are only a view of
 * those keys, set up at start and adjusted by each action.
 */
#include "shop/inapppurchase.h"

#include <optional>

#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "base/shop_requests.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/ui/text.h"
#include "shop/rewarded_video.h"
#include "shop/showcase_effects.h"

namespace bolt::shop {

namespace keys = base::keys;
using base::element;
using base::setLabel;
using base::setShown;

namespace {

constexpr std::string_view kEquipped = "EQUIPPED";
constexpr std::string_view kPlayScene = "LevelManagerLoading";
constexpr std::string_view kMenuScene = "MainMenuLoading";
constexpr std::string_view kAdsManager = "AdsManager";
constexpr std::string_view kMusicTag = "BGSound";
constexpr int kColoursBought = 3;

void setNumber(CompRef<ui::Text> label, std::optional<int> value) {
  // With no value the label keeps its old text instead of showing a made-up number.
  if (value) setLabel(label, std::to_string(*value));
}

}  // namespace

std::string inapppurchase::heroName(int i) const {
  // The model's object name becomes part of the storage key, so renaming a model in the scene cuts
  // it off from purchases stored under the old name.
  if (Object* model = element(*this, items, i, "inapppurchase.items").get()) return model->name();
  // Without its model the hero keeps the name every scene gives it.
  if (i >= 0 && static_cast<size_t>(i) < std::size(base::kHeroNames)) return std::string(base::kHeroNames[i]);
  return {};
}

bool inapppurchase::owned(int i) const { return keys::item(heroName(i)).get() == 1; }

void inapppurchase::start() {
  setShown(element(*this, items, 0, "inapppurchase.items"), true);
  // Entry 0 of each list has no purchase key, as only colours 1 to 3 are sold, so its overlay is
  // always hidden.
  for (const auto* overlays : {&ColorList, &ColorList1, &ColorList2}) setShown(element(*this, *overlays, 0, "a colour lock list"), false);
  setShown(element(*this, Color_Panel_List, 0, "inapppurchase.Color_Panel_List"), true);

  setNumber(price, base::entry(*this, Prices, 0, "inapppurchase.Prices"));
  setNumber(C_Price, base::entry(*this, C_Prices, 0, "inapppurchase.C_Prices"));

  currentItem = 0;
  // The first hero is free: it is marked as owned at each start, which makes the write harmless
  // when repeated.
  keys::item(heroName(0)).set(1);

  // The list is tested before Animations[0] is read, and the animator reference before it is used,
  // so a partly filled scene still gets past this point to the colour locks.
  if (Animations.empty()) {
    engine().log().print("{}: inapppurchase has no showcase animation", object().path());
  } else if (auto animator = base::animatorOf(element(*this, items, 0, "inapppurchase.items")); animator.get()) {
    animator->Play(Animations[0]);
  }

  refreshColourLocks();
}

void inapppurchase::refreshColourLocks() {
  // Hero 0's colour keys combine a number with its name, while the other two heroes use plain
  // numbers: 4 to 6 and 7 to 9.
  const std::string firstHero = heroName(0);
  for (int k = 1; k <= kColoursBought; ++k)
    setShown(element(*this, ColorList, k, "inapppurchase.ColorList"), keys::color(k, firstHero).get() == 0);
  // Heroes 1 and 2 leave an overlay as the scene laid it out when its key holds neither 0 nor 1.
  const std::pair<int, const std::vector<ObjectRef>*> bareKeys[] = {{4, &ColorList1}, {7, &ColorList2}};
  for (const auto& [firstKey, overlays] : bareKeys) {
    for (int k = 1; k <= kColoursBought; ++k) {
      // The overlay index k starts at 1, hence the -1: for firstKey 7 and k 2 this reads key 8,
      // the one SecondColor2 writes.
      const int bought = keys::color(firstKey + k - 1).get();
      if (bought == 1 || bought == 0) setShown(element(*this, *overlays, k, "a colour lock list"), bought == 0);
    }
  }
}

void inapppurchase::lateUpdate() {
  // Read again each frame, so coins gained or spent anywhere show up without a call to this class.
  setLabel(TotalCoins, std::to_string(keys::Score.get()));
  setShown(left_B, currentItem != 0);
  setShown(right_B, currentItem != lastItem());
}

void inapppurchase::NextItem() { step(Step::Next); }
void inapppurchase::PreviousItem() { step(Step::Previous); }

void inapppurchase::step(Step direction) {
  // Ends the step before any flag or object is touched, so a press at either end of the list plays
  // no effect and leaves currentItem in range.
  if (direction == Step::Next ? currentItem >= lastItem() : currentItem <= 0) return;
  InappParticel::particel_play = true;
  DeerVoiceInaap::Voice_play = true;

  // Remembered before the index moves, because the old hero has to be hidden after currentItem
  // already names the new one.
  const int previous = currentItem;
  currentItem += direction == Step::Next ? 1 : -1;
  const bool isOwned = owned(currentItem);
  showHero(previous, false);
  showHero(currentItem, true);

  setShown(Buy_Color, true);
  // Exactly one of the two buttons is shown for the hero now on display; Buy() makes the same
  // switch after a purchase.
  setShown(PlayButton, isOwned);
  setShown(BuyButton, !isOwned);
  const std::optional<int> colourPrice = base::entry(*this, C_Prices, currentItem, "inapppurchase.C_Prices");
  if (isOwned) {
    setLabel(price, kEquipped);
    // Stepping right says the colours are equipped too; stepping left keeps their price up.
    if (direction == Step::Next)
      setLabel(C_Price, kEquipped);
    else
      setNumber(C_Price, colourPrice);
  } else {
    setNumber(price, base::entry(*this, Prices, currentItem, "inapppurchase.Prices"));
    setNumber(C_Price, colourPrice);
  }
}

void inapppurchase::showHero(int i, bool shown) {
  setShown(element(*this, items, i, "inapppurchase.items"), shown);
  setShown(element(*this, Color_Panel_List, i, "inapppurchase.Color_Panel_List"), shown);
}

// Compares with the purse stored under the key that PlayerPreference names. Exact money is enough:
// a cost of 500 passes with 500 coins, while 499 opens the Buy_canvas. The coin label reads Score,
// so it reflects spending only if PlayerPreference leads to that same stored value.
bool inapppurchase::affordable(int cost) {
  if (keys::ComposedIntKey{PlayerPreference}.get() >= cost) return true;
  setShown(Buy_canvas, true);
  return false;
}

void inapppurchase::Buy() {
  const std::optional<int> cost = base::entry(*this, Prices, currentItem, "inapppurchase.Prices");
  // A hero without a price entry cannot be bought; the missing price is caught first, so it does
  // not open the Buy_canvas.
  if (!cost || !affordable(*cost)) return;
  keys::item(heroName(currentItem)).set(1);
  // Subtracts by adding the negative: 1200 coins and a price of 500 leave 700. The affordable()
  // test above keeps the purse from going below zero.
  keys::ComposedIntKey{PlayerPreference}.add(-*cost);
  setShown(BuyButton, false);
  setShown(PlayButton, true);
  BuyItem = currentItem;
  setLabel(price, kEquipped);
}

// Shared by the nine colour buttons. keyNumber picks the stored key, `colour` the overlay to lift,
// and the key kind says whether the shown hero's name is part of the key. These must agree with
// refreshColourLocks, or a bought colour would look locked again at the next start.
void inapppurchase::buyColour(int keyNumber, ColourKey key, const std::vector<ObjectRef>& overlays, int colour) {
  // The price belongs to the hero, not the colour: each of a hero's three colours costs its one
  // C_Prices entry.
  const std::optional<int> cost = base::entry(*this, C_Prices, currentItem, "inapppurchase.C_Prices");
  if (!cost || !affordable(*cost)) return;
  (key == ColourKey::NamedAfterCurrentHero ? keys::color(keyNumber, heroName(currentItem)) : keys::color(keyNumber)).set(1);
  keys::ComposedIntKey{PlayerPreference}.add(-*cost);
  setShown(element(*this, overlays, colour, "a colour lock list"), false);
  // Remembers the hero of the latest purchase, which Play() falls back on.
  BuyItem = currentItem;
}

// These three use the shown hero's name in the key, which matches what refreshColourLocks reads
// when hero 0 is on display.
void inapppurchase::FirstColor() { buyColour(1, ColourKey::NamedAfterCurrentHero, ColorList, 1); }
void inapppurchase::SecondColor() { buyColour(2, ColourKey::NamedAfterCurrentHero, ColorList, 2); }
void inapppurchase::ThirdColor() { buyColour(3, ColourKey::NamedAfterCurrentHero, ColorList, 3); }
// Plain keys 4 to 6 go with ColorList1 and 7 to 9 with ColorList2; the last argument restarts at 1
// for each list because it indexes the overlays.
void inapppurchase::FirstColor1() { buyColour(4, ColourKey::Bare, ColorList1, 1); }
void inapppurchase::SecondColor1() { buyColour(5, ColourKey::Bare, ColorList1, 2); }
void inapppurchase::ThirdColor1() { buyColour(6, ColourKey::Bare, ColorList1, 3); }
void inapppurchase::FirstColor2() { buyColour(7, ColourKey::Bare, ColorList2, 1); }
void inapppurchase::SecondColor2() { buyColour(8, ColourKey::Bare, ColorList2, 2); }
void inapppurchase::ThirdColo2r() { buyColour(9, ColourKey::Bare, ColorList2, 3); }

void inapppurchase::choose(int colour) {
  // Must come before ColorChange(), which reads the choice back from this key. It also means the
  // choice is kept for the other scenes when the shown model has no dresser.
  keys::Material.set(colour);
  Object* model = element(*this, items, currentItem, "inapppurchase.items").get();
  // The search includes hidden children, so a dresser on a switched-off part is found too.
  material_change* dresser = model ? model->getInChildren<material_change>(true) : nullptr;
  if (!dresser) {
    engine().log().print("{}: the shown hero {} has no material_change to dress", object().path(), currentItem);
    return;
  }
  // A direct call recolours the shown hero only, whereas raising the shared Color1 flag would
  // reach other models as well.
  dresser->ColorChange();
}

// The numbers index material_change's newMaterial, so they must follow the order of that list.
void inapppurchase::red() { choose(0); }
void inapppurchase::yellow() { choose(1); }
void inapppurchase::blue() { choose(2); }
void inapppurchase::green() { choose(3); }

void inapppurchase::Play() {
  // A hero that is not owned is replaced by BuyItem, the one last bought or given a colour. Stored
  // before the load is requested, so the next scene can find it.
  keys::CurrentItemInPlay.set(owned(currentItem) ? currentItem : BuyItem);
  engine().scenes().load(std::string(kPlayScene));
}

void inapppurchase::WatchVideo() {
  Object* ads = engine().find(kAdsManager);
  // A missing object and a missing component end in the same log line, and the canvas closes
  // either way, so the player is not left behind it.
  if (videoAdManager* manager = ads ? ads->get<videoAdManager>() : nullptr)
    manager->ShowRewardedAd();
  else
    engine().log().print("{}: no \"AdsManager\" with a videoAdManager to show a video", object().path());
  setShown(Buy_canvas, false);
}

void inapppurchase::HideBuy() { setShown(Buy_canvas, false); }

void inapppurchase::back() {
  engine().scenes().load(std::string(kMenuScene));
  // Only this way out removes the tagged music object; Play() leaves it alone.
  if (Object* music = engine().findWithTag(kMusicTag)) engine().destroy(music);
}

// Color1 is registered as a static field because it is the one flag in base that material_change
// polls, not a value held by each shop object.
void inapppurchase::reflect() {
  Registry::get()
      .type<inapppurchase>("inapppurchase")
      .field("items", &inapppurchase::items)
      .field("Animations", &inapppurchase::Animations)
      .field("Prices", &inapppurchase::Prices)
      .field("price", &inapppurchase::price)
      .field("TotalCoins", &inapppurchase::TotalCoins)
      .field("C_Prices", &inapppurchase::C_Prices)
      .field("C_Price", &inapppurchase::C_Price)
      .field("BuyButton", &inapppurchase::BuyButton)
      .field("PlayButton", &inapppurchase::PlayButton)
      .field("WatchVideoButton", &inapppurchase::WatchVideoButton)
      .field("PlayerPreference", &inapppurchase::PlayerPreference)
      .field("Buy_canvas", &inapppurchase::Buy_canvas)
      .field("SceneName", &inapppurchase::SceneName)
      .field("left_B", &inapppurchase::left_B)
      .field("right_B", &inapppurchase::right_B)
      .field("currentItem", &inapppurchase::currentItem)
      .field("BuyItem", &inapppurchase::BuyItem)
      .field("color", &inapppurchase::color)
      .field("Color_lock", &inapppurchase::Color_lock)
      .field("ColorList", &inapppurchase::ColorList)
      .field("ColorList1", &inapppurchase::ColorList1)
      .field("ColorList2", &inapppurchase::ColorList2)
      .field("Color_Panel_List", &inapppurchase::Color_Panel_List)
      .field("Buy_Color", &inapppurchase::Buy_Color)
      .staticField("Color1", &base::inapppurchaseShared::Color1, Lifetime::Run)
      .op("NextItem", &inapppurchase::NextItem)
      .op("PreviousItem", &inapppurchase::PreviousItem)
      .op("Buy", &inapppurchase::Buy)
      .op("FirstColor", &inapppurchase::FirstColor)
      .op("SecondColor", &inapppurchase::SecondColor)
      .op("ThirdColor", &inapppurchase::ThirdColor)
      .op("FirstColor1", &inapppurchase::FirstColor1)
      .op("SecondColor1", &inapppurchase::SecondColor1)
      .op("ThirdColor1", &inapppurchase::ThirdColor1)
      .op("FirstColor2", &inapppurchase::FirstColor2)
      .op("SecondColor2", &inapppurchase::SecondColor2)
      .op("ThirdColo2r", &inapppurchase::ThirdColo2r)
      .op("red", &inapppurchase::red)
      .op("yellow", &inapppurchase::yellow)
      .op("blue", &inapppurchase::blue)
      .op("green", &inapppurchase::green)
      .op("Play", &inapppurchase::Play)
      .op("WatchVideo", &inapppurchase::WatchVideo)
      .op("HideBuy", &inapppurchase::HideBuy)
      .op("back", &inapppurchase::back);
}

}  // namespace bolt::shop
