/*
 * Runs a soccer goal that counts the ball's entries, speeds up the goalie, shows the score and
 * puts the ball back. A goal and a ball that strays too far both lead to the same resetBall
 * sequence. resettingBall is shared between them: while it is set, neither a new goal nor the
 * distance check is acted on. The parts are looked up by name again before each check, so ones
 * that appear late are still picked up.
 */
#include "world/soccer_game.h"

#include <string>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/world_text.h"
#include "platform/ui/text.h"
#include "world/ball_fade.h"

namespace bolt::world {

namespace {
constexpr float kWatchEvery = 1.0f;
constexpr float kResetDelay = 3.0f;
constexpr Vec3 kDropAbove{0, 7, 0};

ObjectRef refTo(Object* o) { return o ? o->ref() : ObjectRef{}; }
}  // namespace

void SoccerGame::findParts() {
  // The parts may be switched off when the goal starts; a later use looks again.
  if (!ball.get()) ball = refTo(engine().find("SoccerBall"));
  if (!goalie.get()) goalie = refTo(engine().find("SoccerGoalie"));
  if (!scoreboard.get()) scoreboard = refTo(engine().find("ScoreText"));
}

void SoccerGame::start() {
  findParts();
  // Without a ball at this moment, spawn keeps the value it already had.
  if (Object* b = ball.get()) spawn = b->position();
  startSequence(distanceWatch());
}

Sequence SoccerGame::distanceWatch() {
  for (;;) {
    co_await wait(kWatchEvery);
    findParts();
    Object* b = ball.get();
    // The distance is measured from this goal, not from the ball's starting point.
    if (b && !resettingBall && length(b->position() - object().position()) > maxDistance) startSequence(resetBall());
  }
}

void SoccerGame::onTriggerEnter(Component& other) {
  findParts();
  Object* b = ball.get();
  if (!b || resettingBall || &other.object() != b) return;
  // Only the ball's own collider scores, not a trigger it may carry beside it.
  if (&other != b->get<physics::Collider>()) return;
  scorePoint();
}

void SoccerGame::scorePoint() {
  ++score;
  if (Object* g = goalie.get()) {
    if (auto* clips = g->get<anim::Animation>(); clips && !clips->clip.empty()) {
      // Each goal adds 1 to the clip's speed: a goalie that starts at 1 plays at 3 after two
      // goals.
      if (anim::AnimationState* s = clips->state(anim::clipName(clips->clip))) s->setSpeed(s->speed() + 1);
    }
  }
  showScore();
  startSequence(resetBall());
}

void SoccerGame::showScore() {
  Object* board = scoreboard.get();
  if (!board) return;
  const std::string text = std::to_string(score);
  // The board may carry either kind of label, so both are tried.
  if (auto* label = board->get<ui::Text>()) label->text = text;
  if (auto* label = board->get<render::WorldText>()) label->text = text;
}

Sequence SoccerGame::resetBall() {
  // Set before the wait, so a ball still rolling in the goal during the delay scores nothing more.
  resettingBall = true;
  co_await wait(kResetDelay);
  Object* b = ball.get();
  auto* sparks = b ? b->get<render::ParticleSystem>() : nullptr;
  if (sparks) sparks->Play();
  while (true) {
    // The ball can vanish between frames, so it and its renderer are fetched anew on each pass.
    // The loop ends when either is missing or the fade reports that it is done.
    b = ball.get();
    auto* look = b ? b->get<render::MeshRenderer>() : nullptr;
    if (!look || !stepBallFade(*look, engine().time().deltaTime())) break;
    co_await nextFrame();
  }
  b = ball.get();
  if (b) {
    if (auto* s = b->get<render::ParticleSystem>()) s->Stop();
    if (auto* look = b->get<render::MeshRenderer>()) restoreBallLook(*look);
    // A ball that started at (2, 1, 3) is dropped from (2, 8, 3).
    b->setPosition(spawn + kDropAbove);
    if (auto* body = b->get<physics::Rigidbody>()) {
      // Without clearing both velocities the ball would carry the shot's motion and spin into the
      // drop.
      body->velocity = Vec3(0);
      body->angularVelocity = Vec3(0);
    }
  }
  // Reached even if the ball has gone, so a ball found later can score again.
  resettingBall = false;
}

void SoccerGame::reflect() {
  Registry::get()
      .type<SoccerGame>("SoccerGame")
      .field("score", &SoccerGame::score)
      .field("goalie", &SoccerGame::goalie)
      .field("scoreboard", &SoccerGame::scoreboard)
      .field("ball", &SoccerGame::ball)
      .field("maxDistance", &SoccerGame::maxDistance)
      .field("spawn", &SoccerGame::spawn)
      .field("resettingBall", &SoccerGame::resettingBall);
}

}  // namespace bolt::world
