#pragma once
// inapppurchase: the hero shop's controller (showing heroes, buying heroes and colours,
// choosing the colour, taking a hero into play).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "shop/hero_colours.h"

namespace bolt::ui {
class Text;
}

namespace bolt::shop {

/// The controller of "InappScene". It keeps no state between visits: the shown hero starts at
/// index 0 and everything bought or chosen lives in the progress store. Its operations are
/// the scene's buttons; a missing scene reference ends only the step that needed it.
class inapppurchase : public Component {
 public:
  /// The hero showcase models in hero-index order, named after the heroes ("t1", "t2", "t3").
  std::vector<ObjectRef> items;
  std::vector<std::string> Animations;
  std::vector<int> Prices;
  CompRef<ui::Text> price;
  CompRef<ui::Text> TotalCoins;
  std::vector<int> C_Prices;
  CompRef<ui::Text> C_Price;
  ObjectRef BuyButton, PlayButton;
  ObjectRef WatchVideoButton;
  /// The key of the balance that purchases read and debit.
  std::string PlayerPreference = "Score";
  /// The not-enough-coins pop-up.
  ObjectRef Buy_canvas;
  std::string SceneName;
  ObjectRef left_B, right_B;
  int currentItem = 0;
  /// The hero shown at the last successful purchase; what `Play` takes for a hero not owned.
  int BuyItem = 0;
  CompRef<material_change> color;
  ObjectRef Color_lock;
  /// Colour lock overlays of heroes 0, 1 and 2, one per colour; each covers its choose button.
  std::vector<ObjectRef> ColorList, ColorList1, ColorList2;
  std::vector<ObjectRef> Color_Panel_List;
  ObjectRef Buy_Color;

  void start() override;
  void lateUpdate() override;

  void NextItem();
  void PreviousItem();
  void Buy();
  void FirstColor();
  void SecondColor();
  void ThirdColor();
  void FirstColor1();
  void SecondColor1();
  void ThirdColor1();
  void FirstColor2();
  void SecondColor2();
  void ThirdColo2r();
  void red();
  void yellow();
  void blue();
  void green();
  void Play();
  void WatchVideo();
  void HideBuy();
  void back();

  static void reflect();

 private:
  enum class Step { Next, Previous };
  /// Which key a colour purchase writes: hero 0's carry the current hero's name, the others are bare.
  enum class ColourKey { NamedAfterCurrentHero, Bare };

  int lastItem() const { return static_cast<int>(items.size()) - 1; }
  /// The showcase name of hero `i`: its model's name.
  std::string heroName(int i) const;
  bool owned(int i) const;
  int heroPrice(int i) const;
  int colourPrice(int i) const;
  void step(Step direction);
  void showHero(int i, bool shown);
  void buyColour(int keyNumber, ColourKey key, const std::vector<ObjectRef>& overlays, int colour);
  void choose(int colour);
  void refreshColourLocks();
  /// Shows the not-enough-coins pop-up unless the balance covers `cost`; true when it does.
  bool affordable(int cost);
};

}  // namespace bolt::shop
