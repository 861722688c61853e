/*
 * Fades a renderer's colour and gloss without keeping any state: each call reads the current alpha
 * back from the renderer.
 */
#include "world/ball_fade.h"

#include <glm/common.hpp>

namespace bolt::world {

namespace {
constexpr float kGoneAlpha = 0.01f;
constexpr float kFadeRate = 2.0f;
constexpr float kRollingGloss = 0.6f;
constexpr Color kClearWhite{1, 1, 1, 0};
}  // namespace

bool stepBallFade(render::MeshRenderer& look, float dt) {
  const Color now = look.getColor("_Color");
  if (now.w <= kGoneAlpha) return false;
  // The clamp stops a long frame from overshooting: dt 0.6 gives 1.2, taken as 1.
  const Color next = glm::mix(now, kClearWhite, glm::clamp(kFadeRate * dt, 0.0f, 1.0f));
  look.setColor("_Color", next);
  look.setFloat("_Glossiness", next.w);
  return true;
}

void restoreBallLook(render::MeshRenderer& look) {
  look.setColor("_Color", Color{1, 1, 1, 1});
  look.setFloat("_Glossiness", kRollingGloss);
}

}  // namespace bolt::world
