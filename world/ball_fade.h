#pragma once
// The soccer ball's fade: colour towards transparent white, glossiness following the alpha.
#include "platform/render/mesh_renderer.h"

namespace bolt::world {

/// One frame of the fade. While the colour's alpha is above 0.01 it moves the colour towards
/// (1, 1, 1, 0) by 2 × dt and sets "_Glossiness" to the new alpha, answering true; once the
/// alpha is down it changes nothing and answers false.
bool stepBallFade(render::MeshRenderer& look, float dt);
/// Opaque white with glossiness 0.6, the ball as it rolls.
void restoreBallLook(render::MeshRenderer& look);

}  // namespace bolt::world
