#pragma once
// The autopilot at the story moments: it reads the story panel and continues.
#include "platform/core/engine.h"

namespace bolt::app {

/// While a story panel ("StoryPanel") is shown, taps E every other frame, as a reader hurrying
/// through the typed lines would (each tap completes a line or moves on), and presses the
/// panel's "StoryContinue" once it is shown. Lets E go once no panel is up. The intro's speech
/// boxes need nothing: they come and go by themselves.
void continueStory(Engine& engine);

}  // namespace bolt::app
