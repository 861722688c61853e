#pragma once
// What the autopilot does beside a soccer goal: it kicks the ball whenever it lies still.
#include "platform/core/engine.h"

namespace bolt::app {

/// Presses the shown, interactable "Kick_btn" while the ball ("SoccerBall") is shown, opaque
/// (not fading out after a goal) and lying still, as a player who sees the ball waiting on
/// the spot would; each press logs what the score board ("ScoreText") reads at that moment.
void kickBallWhenStill(Engine& engine);

}  // namespace bolt::app
