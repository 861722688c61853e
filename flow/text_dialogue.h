#pragma once
// TextDialogue: four lines describing a character, for the dialogue screens to read.
#include <string>

#include "platform/core/component.h"

namespace bolt::flow {

class TextDialogue : public Component {
 public:
  std::string textLine1, textLine2, textLine3, textLine4;

  static void reflect();
};

}  // namespace bolt::flow
