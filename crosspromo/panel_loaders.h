#pragma once
// Two more loaders for panels of their own: CrossPromoDataCall fills its own catalogue stage by
// stage, CallForSliderImages only the banners of a slider. Both fetch at most once per run.
#include <string>

#include "crosspromo/catalogue.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::crosspromo {

class CrossPromoDataCall : public Component {
 public:
  ObjectRef CPShort;
  ObjectRef JSONHandler;
  ObjectRef CrossPromotionScroller;
  std::string CurrentAppPackageName;
  net::JsonValue jsonvale;

  static inline bool Fetched = false;
  static inline bool InterstitialAdsCP = false;
  static inline Catalogue catalogue;

  void start() override;
  static void reflect();

 private:
  Sequence loadFeed();
  Sequence stages();
  bool promoted(const net::JsonValue& game) const;
};

class CallForSliderImages : public Component {
 public:
  ObjectRef CrossPromotionSlider;
  ObjectRef JsonHandlerScript;
  std::string CurrentAppPackageName;
  net::JsonValue jsonvale;
  bool DataDone = false;

  static inline bool Fetched = false;
  static inline Catalogue catalogue;  ///< only title, BackImages and BackImageLink are used

  void start() override;
  static void reflect();

 private:
  Sequence loadFeed();
  Sequence banners();
};

/// A button that opens the address it is given.
class GotoUrl : public Component {
 public:
  void GoTuUrl(std::string url);
  static void reflect();
};

}  // namespace bolt::crosspromo
