#pragma once
// JsonScrollHandler: the scrolling list of banners, one entry per promoted game.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::crosspromo {

/// Starts disabled in the scene; a loader enables it once the banners are in, and the first
/// enabling builds the list under `ScrollViewContent` from copies of `Button_instantiate`,
/// named "0", "1", ... after the game they show.
class JsonScrollHandler : public Component {
 public:
  ObjectRef ScrollViewContent;
  ObjectRef Button_instantiate;
  ObjectRef CP_Panel;
  /// Room between two entries: each one sits below the one before.
  float spacing = 12;

  void onEnable() override;
  /// Opens the link of the entry that has the selection (the one just tapped).
  void ClickOnScrollView();
  void Hide_CP();

  static void reflect();

 private:
  Sequence build();
  void place(Object& entry, std::size_t index) const;
  void wire(Object& entry, std::size_t index);
  bool built_ = false;
};

}  // namespace bolt::crosspromo
