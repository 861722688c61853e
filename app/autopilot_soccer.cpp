/*
 * Kicks only when three checks pass in one frame: a button that takes a tap, a ball that is shown,
 * opaque and slow, and something solid just below it. The checks run afresh on each call and
 * nothing is remembered, so the scene as it stands decides.
 */
#include "app/autopilot_soccer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/world_text.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace bolt::app {

namespace {

// Slower than this, and this close above the ground, the ball reads as lying on the spot (a
// ball just put back hangs still in the air for a moment before it drops).
constexpr float kStillSpeed = 0.15f;
constexpr float kLyingGap = 0.25f;

// The ray starts at the ball's centre, so it must cross the radius before the gap counts: a
// largest scale of 0.4 gives 0.2 + 0.25 = 0.45 units. Without a physics world the test passes.
bool lyingOnGround(Engine& engine, Object& ball) {
  auto* world = physics::worldOf(engine);
  if (!world) return true;
  const float radius = 0.5f * std::max({ball.lossyScale().x, ball.lossyScale().y, ball.lossyScale().z});
  // The ball's own collider can be among the hits and must not pass for ground.
  for (const physics::RaycastHit& hit :
       world->raycastAll(ball.position(), Vec3(0, -1, 0), radius + kLyingGap, physics::kDefaultQueryMask,
                         physics::QueryTriggers::Ignore))
    if (&hit.collider->object() != &ball) return true;
  return false;
}

bool ballWaits(Engine& engine) {
  Object* ball = engine.find("SoccerBall");
  if (!ball || !ball->activeInHierarchy()) return false;
  auto* look = ball->get<render::MeshRenderer>();
  if (look && look->getColor("_Color").w < 0.99f) return false;
  auto* body = ball->get<physics::Rigidbody>();
  if (body && glm::length(body->velocity) >= kStillSpeed) return false;
  return lyingOnGround(engine, *ball);
}

std::string boardReads(Engine& engine) {
  Object* board = engine.find("ScoreText");
  if (!board) return "nothing";
  if (auto* label = board->get<render::WorldText>()) return label->text;
  if (auto* label = board->get<ui::Text>()) return label->text;
  return "nothing";
}

}  // namespace

void kickBallWhenStill(Engine& engine) {
  auto* ui = engine.service<ui::UiSystem>();
  if (!ui) return;
  std::vector<Object*> named;
  engine.activeScene().findAllByName("Kick_btn", named);
  for (Object* o : named) {
    auto* button = o->activeInHierarchy() ? o->get<ui::Button>() : nullptr;
    if (!button || !button->acceptsPointer()) continue;
    if (!ballWaits(engine)) return;
    // Read before the click, so the log holds the score from before the kick.
    const std::string score = boardReads(engine);
    if (ui->click(*button)) engine.log().info("autoplay: pressed Kick_btn, the score board reads {}", score);
    return;
  }
}

}  // namespace bolt::app
