#pragma once
// JsonConvert: the cross-promotion button, showing the next promoted game every 2 s.
#include <string>

#include "platform/core/component.h"

namespace bolt::crosspromo {

/// Puts the catalogue's icon `count` on the object tagged "CPButton" every 2 s of game time
/// and remembers that game's link for a tap.
class JsonConvert : public Component {
 public:
  int count = 0;
  bool TurnOnStart = false;
  std::string CurrenLink;

  static constexpr float kTurnSeconds = 2.0f;

  void start() override;
  void CrossPromotionClick();
  void NAVIG(std::string name);

  static void reflect();

 private:
  Sequence rotate();
  void turn();
};

}  // namespace bolt::crosspromo
