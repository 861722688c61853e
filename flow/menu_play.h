#pragma once
// MainMenuPlay: the main menu's play button, until the menu controller takes it over.
#include "platform/core/component.h"

namespace bolt::flow {

/// `Play` leads to the hero shop through "InappLoading".
class MainMenuPlay : public Component {
 public:
  void Play();

  static void reflect();
};

}  // namespace bolt::flow
