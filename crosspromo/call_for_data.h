#pragma once
// CallForData: fetches the feed once per run into the class-wide catalogue and shows the
// cross-promotion button and banner list once their pictures are in.
#include <string>

#include "crosspromo/catalogue.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::crosspromo {

class CallForData : public Component {
 public:
  ObjectRef CPShort;
  ObjectRef JSONHandler;
  ObjectRef CrossPromotionScroller;
  std::string CurrentAppPackageName;
  net::JsonValue jsonvale;
  bool DataDone = false;
  bool IconImagesDone = false;
  bool BackImagesDone = false;
  bool InterstitialImagesDone = false;

  static inline Catalogue parseJSON;
  static inline bool Fetched = false;
  static inline bool InterstitialAdsCP = false;
  static inline int Banner = 1;
  static inline int interstitial = 1;
  static inline int slider = 1;

  void start() override;
  void hidePanel();

  /// Reads a feed text into the catalogue and starts the picture sequences; false when it is
  /// malformed (reading stopped where it went wrong).
  bool Processjson(const std::string& text);

  static void reflect();

 private:
  Sequence loadFeed();
  Sequence banners();
  Sequence icons();
  Sequence fullImages();
  void showPanel();
};

/// Enables the banner list on `holder` (its JsonScrollHandler builds itself when first enabled).
void enableScrollList(ObjectRef holder);

}  // namespace bolt::crosspromo
