#pragma once
// JsonOffline: the static copy of the feed, showing one promoted game on the button.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/net/picture.h"

namespace bolt::crosspromo {

/// What JsonOffline keeps of the static feed: every game, the app's own included.
struct parseJSON1 {
  std::string title;
  std::vector<std::string> icon;
  std::vector<std::string> link;
  std::vector<net::Picture> sprite;
};

class JsonOffline : public Component {
 public:
  int count = 0;
  int countlocal = 0;
  parseJSON1 parsejson;
  bool DataLoaded = false;

  void start() override;
  void CrossPromotionClick();

  static void reflect();

 private:
  Sequence visit();
  Sequence load();
  bool parse(const std::string& text);
};

}  // namespace bolt::crosspromo
