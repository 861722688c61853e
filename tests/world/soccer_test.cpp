// The soccer goal against a real Bullet world: points, the reset and its fade, the distance
// watch, the dash's two timelines, and the aimed and breakable balls.
#include <filesystem>
#include <fstream>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animation.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/register_render.h"
#include "platform/render/world_text.h"
#include "platform/ui/button.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "tests/world/world_fixture.h"
#include "world/aimed_balls.h"
#include "world/ball_controls.h"
#include "world/ball_fade.h"
#include "world/soccer_game.h"

namespace bolt::world::test {
namespace {

// Scenes are built in code, driven by moving objects, setting input or calling a press method,
// then stepped at 1/60 s a frame before component fields are read back. SoccerTest wires a goal,
// ball, goalie and score board by object name, and its shoot and waitOutTheReset helpers carry the
// ball through one goal and its reset. DashTest hands the dash its parts directly and checks each
// timeline just before and just after it ends. The remaining tests use the plain world fixture for
// the joystick ball, the aimed balls and the breakable target.
constexpr float kGoalieStartSpeed = 1.5f;
const Vec3 kGoalAt{0, 1, 0};
const Vec3 kBallStart{0, 0.5f, -20};

class SoccerTest : public WorldTest {
 protected:
  SoccerTest() {
    render::registerRenderTypes();
    ui::registerUiTypes();
    std::filesystem::create_directories(dir / "animations");
    std::ofstream(dir / "animations" / "sway.json") << R"({"pose": "idle", "length": 1, "wrap": "loop"})";

    ball = engine.create("SoccerBall");
    ball->setPosition(kBallStart);
    ball->add<physics::SphereCollider>()->radius = 0.4f;
    body = ball->add<physics::Rigidbody>();
    body->useGravity = false;
    look = ball->add<render::MeshRenderer>();
    look->mesh = "sphere";
    sparks = ball->add<render::ParticleSystem>();
    // The particles must be silent at the start, because the reset test reads isPlaying as the
    // sign that the fade has begun.
    sparks->playOnAwake = false;
    sparks->Stop();

    Object* goalie = engine.create("SoccerGoalie");
    clips = goalie->add<anim::Animation>();
    clips->clip = ClipRef{{"clip:sway"}};

    Object* board = engine.create("ScoreText");
    uiLabel = board->add<ui::Text>();
    worldLabel = board->add<render::WorldText>();

    Object* goal = engine.create("Goal");
    goal->setPosition(kGoalAt);
    auto* mouth = goal->add<physics::BoxCollider>();
    mouth->size = Vec3(4, 2, 2);
    // As a trigger the mouth lets the ball through. The box covers x -2 to 2, y 0 to 2 and z -1 to
    // 1, so the ball's start at z -20 is well outside.
    mouth->isTrigger = true;
    game = goal->add<SoccerGame>();
    frames(2);
    // Set only after two frames, so the components have started and the state can be looked up.
    // Three goals must later bring this speed from 1.5 to 4.5.
    clips->state("sway")->setSpeed(kGoalieStartSpeed);
  }

  // Into the mouth and, one step later, out again to where it came from.
  void shoot() {
    // A 1/60 s frame is shorter than the 0.02 s fixed step, so one frame alone may run no physics.
    // Two frames last 0.033 s and hold at least one step.
    ball->setPosition(kGoalAt);
    frames(2);
    ball->setPosition(kBallStart);
    frames(1);
  }
  // From a goal to the ball back in play: 3 s, then the fade (about 2.3 s at 60 frames a second).
  void waitOutTheReset() {
    // The 600 frames are a 10 s limit, so a reset that never ends fails the assertion below
    // instead of hanging the run.
    for (int i = 0; i < 600 && game->resettingBall; ++i) frames(1);
    ASSERT_FALSE(game->resettingBall);
    // A reset leaves the ball 7 above its start, so it is put back for the next shot to begin from
    // the same place.
    ball->setPosition(kBallStart);
    frames(1);
  }

  Object* ball = nullptr;
  physics::Rigidbody* body = nullptr;
  render::MeshRenderer* look = nullptr;
  render::ParticleSystem* sparks = nullptr;
  anim::Animation* clips = nullptr;
  ui::Text* uiLabel = nullptr;
  render::WorldText* worldLabel = nullptr;
  SoccerGame* game = nullptr;
};

TEST_F(SoccerTest, StartFindsThePartsByNameAndTakesTheBallsSpawn) {
  EXPECT_EQ(game->ball.get(), ball);
  EXPECT_EQ(game->goalie.get(), engine.find("SoccerGoalie"));
  EXPECT_EQ(game->scoreboard.get(), engine.find("ScoreText"));
  EXPECT_EQ(game->spawn, kBallStart);
  EXPECT_EQ(game->score, 0);
}

TEST_F(SoccerTest, AGoalDuringTheResetDoesNotCount) {
  shoot();
  EXPECT_EQ(game->score, 1);
  EXPECT_TRUE(game->resettingBall);
  // With one second gone, about two of the three seconds' wait remain, so the second shot falls
  // inside the reset.
  play(1.0f);
  shoot();
  EXPECT_EQ(game->score, 1);
  EXPECT_EQ(uiLabel->text, "1");
}

TEST_F(SoccerTest, ThreeGoalsSpeedTheGoalieUpByThreeAndTheBoardShowsThem) {
  for (int goal = 1; goal <= 3; ++goal) {
    shoot();
    EXPECT_EQ(game->score, goal);
    EXPECT_EQ(uiLabel->text, std::to_string(goal));
    EXPECT_EQ(worldLabel->text, std::to_string(goal));
    // Goals during a reset are ignored, so each reset must finish before the next shot can score.
    waitOutTheReset();
  }
  EXPECT_FLOAT_EQ(clips->state("sway")->speed(), kGoalieStartSpeed + 3);
}

TEST_F(SoccerTest, AnotherObjectInTheMouthScoresNothing) {
  Object* other = walker("Hero", "Player", kGoalAt);
  frames(3);
  // Leaving the mouth is played too, so a point given on either entry or exit would show up below.
  other->setPosition({40, 1, 40});
  frames(1);
  EXPECT_EQ(game->score, 0);
  EXPECT_FALSE(game->resettingBall);
}

TEST_F(SoccerTest, TheDistanceWatchFetchesABallBeyondMaxDistanceWithinASecondWithoutAPoint) {
  // The two distances lie on either side of the limit, measured from the goal and not from the
  // ball's start. The near case goes first because it leaves no reset running; the far one would
  // spoil a case after it.
  const struct {
    float away;
    bool resets;
  } cases[] = {{99, false}, {101, true}};
  for (const auto& c : cases) {
    ball->setPosition(kGoalAt + Vec3(c.away, 0, 0));
    play(1.0f);
    EXPECT_EQ(game->resettingBall, c.resets) << c.away;
    EXPECT_EQ(game->score, 0) << c.away;
  }
}

TEST_F(SoccerTest, TheResetWaitsThreeSecondsFadesWithSparksThenDropsTheBallStillAndWhiteAboveItsStart) {
  look->setFloat("_Glossiness", 0.9f);
  body->velocity = Vec3(0, 0, 5);
  shoot();
  body->velocity = Vec3(3, 0, 0);
  // The shot has already used a few hundredths of a second, so this stops just short of the 3 s at
  // which the fade begins.
  play(2.9f);
  EXPECT_FALSE(sparks->isPlaying);
  EXPECT_FLOAT_EQ(look->getColor("_Color").w, 1);
  // Now about 0.45 s into the fade. Each frame keeps 1 - 2/60 of the alpha, so some 27 frames
  // leave about 0.4, between the two bounds below.
  play(0.5f);
  EXPECT_TRUE(sparks->isPlaying);
  const float alpha = look->getColor("_Color").w;
  EXPECT_GT(alpha, 0.01f);
  EXPECT_LT(alpha, 1);
  EXPECT_FLOAT_EQ(look->getFloat("_Glossiness"), alpha);

  // Stops on the first frame after the reset, so the position and speed are read as the reset left
  // them.
  for (int i = 0; i < 600 && game->resettingBall; ++i) frames(1);
  EXPECT_FALSE(game->resettingBall);
  EXPECT_FALSE(sparks->isPlaying);
  EXPECT_EQ(look->getColor("_Color"), Color(1, 1, 1, 1));
  // The gloss ends at 0.6, not at the 0.9 set at the top: the reset writes a fixed value and does
  // not restore the earlier one.
  EXPECT_FLOAT_EQ(look->getFloat("_Glossiness"), 0.6f);
  EXPECT_LT(length(ball->position() - (kBallStart + Vec3(0, 7, 0))), 0.05f);
  EXPECT_LT(length(body->velocity), 0.05f);
}

TEST_F(SoccerTest, EachFadeFrameMovesTowardsClearWhiteByTwiceTheFrameTimeAndGlossFollowsAlpha) {
  // Each channel moves by the fraction 2 * dt of its distance to (1, 1, 1, 0), capped at 1. In the
  // second row the fraction is 0.2, so green goes from 0 to 0.2 and alpha from 0.5 to 0.4.
  const struct {
    Color from;
    float dt;
    bool steps;
    Color to;
  } cases[] = {
      {{0, 0, 0, 1}, 0.25f, true, {0.5f, 0.5f, 0.5f, 0.5f}},
      {{1, 0, 0, 0.5f}, 0.1f, true, {1, 0.2f, 0.2f, 0.4f}},
      {{1, 1, 1, 1}, 1.0f, true, {1, 1, 1, 0}},           // a long frame does not overshoot
      {{1, 1, 1, 0.01f}, 0.1f, false, {1, 1, 1, 0.01f}},  // gone: nothing changes
  };
  for (const auto& c : cases) {
    look->setColor("_Color", c.from);
    look->setFloat("_Glossiness", 0.6f);
    EXPECT_EQ(stepBallFade(*look, c.dt), c.steps);
    const Color got = look->getColor("_Color");
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.to[i], 1e-5f) << c.dt << " channel " << i;
    // When no step is taken the gloss must keep the 0.6 set just before the call.
    EXPECT_NEAR(look->getFloat("_Glossiness"), c.steps ? c.to.w : 0.6f, 1e-5f);
  }
}

class DashTest : public WorldTest {
 protected:
  DashTest() {
    render::registerRenderTypes();
    ui::registerUiTypes();
    Object* ball = engine.create("Ball");
    ball->add<physics::SphereCollider>();
    body = ball->add<physics::Rigidbody>();
    body->useGravity = false;
    body->mass = 2;
    plane = engine.create("DashPlane");
    // Hidden at first, so finding it active after a press proves that the press switched it on.
    plane->setActive(false);
    button = engine.create("Dash")->add<ui::Button>();
    dash = engine.create("Dasher")->add<ballrotation>();
    dash->rb1 = body;
    dash->fast_button = button;
    dash->eplane = plane->ref();
    frames(1);
  }
  physics::Rigidbody* body = nullptr;
  Object* plane = nullptr;
  ui::Button* button = nullptr;
  ballrotation* dash = nullptr;
};

TEST_F(DashTest, APressPushesAlongZLocksTheButtonFourSecondsAndShowsTheDashObjectSix) {
  dash->fastmovefuncation();
  EXPECT_TRUE(plane->activeSelf());
  EXPECT_FALSE(button->interactable);
  frames(2);
  EXPECT_GT(body->velocity.z, 1.0f);
  EXPECT_NEAR(body->velocity.x, 0, 1e-4f);
  // The checks fall at about 3.83 and 4.23 s around the button's 4 s, then at 5.83 and 6.23 s
  // around the dash object's 6 s.
  play(3.8f);
  EXPECT_FALSE(button->interactable);
  play(0.4f);
  EXPECT_TRUE(button->interactable);
  play(1.6f);
  EXPECT_TRUE(plane->activeSelf());
  play(0.4f);
  EXPECT_FALSE(plane->activeSelf());
}

TEST_F(DashTest, ASecondPressAtFourSecondsHasTheDashObjectSwitchedOffAtSixAndAgainAtTen) {
  dash->fastmovefuncation();
  play(4.05f);
  ASSERT_TRUE(button->interactable);
  dash->fastmovefuncation();
  play(1.9f);  // 5.95 s
  EXPECT_TRUE(plane->activeSelf());
  play(0.1f);  // 6.05 s: the first press's timeline ends under the second dash
  EXPECT_FALSE(plane->activeSelf());
  // Switched on again by hand, since otherwise the second press's own switch-off, due six seconds
  // after 4.05 s, could not be seen.
  plane->setActive(true);
  play(3.9f);  // 9.95 s
  EXPECT_TRUE(plane->activeSelf());
  play(0.1f);  // 10.05 s
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_TRUE(button->interactable);
}

TEST_F(WorldTest, TheJoystickBallRollsWithTheAxesAndTheCameraKeepsItsOffset) {
  render::registerRenderTypes();
  Object* ball = engine.create("Ball");
  ball->add<physics::SphereCollider>();
  auto* body = ball->add<physics::Rigidbody>();
  body->useGravity = false;
  ball->add<ballrotate>()->speed = 30;
  Object* cam = engine.create("Cam");
  cam->setPosition({0, 5, -6});
  cam->add<cameraball>()->player = ball->ref();
  // This frame runs before any axis is set, while the ball is at the origin, so the camera starts
  // exactly (0, 5, -6) away from it.
  frames(1);
  auto* in = engine.service<input::Input>();
  ASSERT_NE(in, nullptr);
  in->setVirtualAxis("Horizontal", 1);
  in->setVirtualAxis("Vertical", -0.5f);
  play(0.5f);
  EXPECT_GT(body->velocity.x, 1.0f);
  EXPECT_NEAR(body->velocity.z, -0.5f * body->velocity.x, 0.05f * body->velocity.x);
  EXPECT_LT(length(cam->position() - ball->position() - Vec3(0, 5, -6)), 1e-4f);
}

TEST_F(WorldTest, AnAimedBallTakesItsAimsRotationAndGainsSpeedAlongItEveryFrame) {
  const struct {
    const char* tag;
    bool tank;
  } cases[] = {{"tank_direction", true}, {"Tank_direction_Ball", false}};
  for (const auto& c : cases) {
    Object* aim = engine.create("Aim");
    aim->setTag(c.tag);
    // A quarter turn about the vertical carries local +z onto world +x, which is why speed is
    // expected in x and none in z.
    aim->setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    Object* ball = engine.create("Ball");
    ball->add<physics::SphereCollider>();
    auto* body = ball->add<physics::Rigidbody>();
    body->useGravity = false;
    if (c.tank) ball->add<Tank_Move_Ball>();
    else ball->add<ball_direction>();
    play(0.25f);
    const float early = body->velocity.x;
    play(0.25f);
    EXPECT_GT(early, 1.0f) << c.tag;
    // A steady push doubles the speed when the time doubles, while a single push at the start
    // would leave the ratio near 1.
    EXPECT_GT(body->velocity.x, 1.9f * early) << c.tag;
    EXPECT_NEAR(body->velocity.z, 0, 0.01f * body->velocity.x) << c.tag;
    EXPECT_LT(glm::length(glm::dot(ball->rotation(), aim->rotation())) - 1, 1e-4f);
    engine.destroy(ball);
    engine.destroy(aim);
    frames(1);
  }
}

TEST_F(WorldTest, TheTwentiethFireContactBreaksTheTargetAndOtherTagsDoNotCount) {
  auto* target = pickup<ball_destroy>("Target", {0, 1, 0});
  // The target is destroyed by the last contact, so its end is checked through this reference and
  // not through the raw pointer.
  const ObjectRef targetRef = target->object().ref();
  Object* fire = walker("Flame", "fire", {20, 1, 0});
  Object* stone = walker("Stone", "Untagged", {20, 1, 4});
  // Two frames inside and two away give physics a step in each place, so every call is one
  // separate contact.
  auto touch = [&](Object* o, Vec3 away) {
    o->setPosition({0, 1, 0});
    frames(2);
    o->setPosition(away);
    frames(2);
  };
  for (int hit = 1; hit <= 19; ++hit) touch(fire, {20, 1, 0});
  // Three contacts on top of nineteen would pass twenty if this tag counted, and the target would
  // already be gone.
  for (int i = 0; i < 3; ++i) touch(stone, {20, 1, 4});
  ASSERT_NE(targetRef.get(), nullptr);
  EXPECT_EQ(target->count, 19);
  touch(fire, {20, 1, 0});
  EXPECT_EQ(targetRef.get(), nullptr);
}

}  // namespace
}  // namespace bolt::world::test
