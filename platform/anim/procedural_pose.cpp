#include "platform/anim/procedural_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bolt::anim {

namespace {

// Signs of the rig: a hanging limb swings forward (+Z) with a negative X rotation, an upright
// one (the torso) leans forward with a positive one; the left arm lifts outwards with a
// negative Z rotation and the right with a positive one.
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// How high the rig's hips are (see procedural_pose.h), for moves that must keep the feet down.
constexpr float kHipHeight = 0.9f;

float smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

/// Progress through [from, to] of the phase, eased.
float span(float phase, float from, float to) { return smooth((phase - from) / (to - from)); }

/// Runs through `values` at the eased progress of each stage: stage i goes from values[i] to
/// values[i + 1] while the phase crosses [marks[i], marks[i + 1]].
template <size_t N>
float stages(float phase, const std::array<float, N>& marks, const std::array<float, N>& values) {
  if (phase <= marks[0]) return values[0];
  for (size_t i = 0; i + 1 < N; ++i)
    if (phase < marks[i + 1]) return values[i] + (values[i + 1] - values[i]) * span(phase, marks[i], marks[i + 1]);
  return values[N - 1];
}

struct Pose {
  PoseOffsets parts{};
  float amount = 1;

  Offset& at(PosePart p) { return parts[static_cast<size_t>(p)]; }
  void turn(PosePart p, float x, float y, float z) { at(p).rotation = eulerDegrees(Vec3(x, y, z) * amount); }
  void shift(PosePart p, float x, float y, float z) { at(p).position = Vec3(x, y, z) * amount; }
};

void idle(Pose& pose, float p) {
  const float s = std::sin(kTau * p);
  pose.shift(PosePart::Body, 0, 0.015f * s, 0);
  pose.turn(PosePart::Body, 1.5f * s, 0, 0);
  pose.turn(PosePart::Head, -2.0f * s, 0, 0);
  pose.turn(PosePart::ArmL, 0, 0, -(3.0f + 2.0f * s));
  pose.turn(PosePart::ArmR, 0, 0, 3.0f + 2.0f * s);
}

/// Walking and running differ in reach, bounce and lean.
void stride(Pose& pose, float p, float legs, float arms, float bounce, float lean) {
  const float s = std::sin(kTau * p);
  // Legs without knees: the hips come down as the legs spread, so the feet stay on the ground.
  const float spread = glm::radians(legs * std::fabs(s) * pose.amount);
  const float drop = -kHipHeight * (1.0f - std::cos(spread));
  // Highest when the legs pass each other, twice a pass.
  pose.at(PosePart::Body).position = Vec3(0, bounce * pose.amount * (1.0f - std::fabs(s)) + drop, 0);
  pose.at(PosePart::LegL).position = Vec3(0, drop, 0);
  pose.at(PosePart::LegR).position = Vec3(0, drop, 0);
  pose.turn(PosePart::Body, lean, 4.0f * s, 0);
  pose.turn(PosePart::Head, -lean * 0.5f, -3.0f * s, 0);
  pose.turn(PosePart::LegL, -legs * s, 0, 0);
  pose.turn(PosePart::LegR, legs * s, 0, 0);
  pose.turn(PosePart::ArmL, arms * s, 0, -4.0f);
  pose.turn(PosePart::ArmR, -arms * s, 0, 4.0f);
}

void attack(Pose& pose, float p) {
  // Wind up over the head, strike forward and down, recover.
  static constexpr std::array<float, 4> kMarks{0.0f, 0.3f, 0.5f, 1.0f};
  pose.turn(PosePart::ArmR, stages(p, kMarks, {0.0f, -160.0f, -70.0f, 0.0f}), 0, 0);
  pose.turn(PosePart::ArmL, stages(p, kMarks, {0.0f, -30.0f, -30.0f, 0.0f}), 0, 0);
  pose.turn(PosePart::Body, stages(p, kMarks, {0.0f, -5.0f, 12.0f, 0.0f}), stages(p, kMarks, {0.0f, 25.0f, -20.0f, 0.0f}), 0);
  pose.turn(PosePart::LegL, stages(p, kMarks, {0.0f, 0.0f, -20.0f, 0.0f}), 0, 0);
  pose.turn(PosePart::LegR, stages(p, kMarks, {0.0f, 0.0f, 15.0f, 0.0f}), 0, 0);
}

void victory(Pose& pose, float p) {
  const float pump = 15.0f * std::sin(2.0f * kTau * p);
  pose.turn(PosePart::ArmL, 0, 0, -150.0f - pump);
  pose.turn(PosePart::ArmR, 0, 0, 150.0f + pump);
  pose.shift(PosePart::Body, 0, 0.12f * std::fabs(std::sin(kTau * p)), 0);
  pose.turn(PosePart::Head, -10.0f, 0, 0);
}

void death(Pose& pose, float p) {
  // Falls on its back over the first 60 % and lies still: the hips drop almost to the ground
  // (the legs hang from the hips, so they drop with them) and the legs lie out in front.
  const float e = span(p, 0.0f, 0.6f);
  const float drop = -0.7f * e, back = -0.1f * e;
  pose.turn(PosePart::Body, -85.0f * e, 0, 0);
  pose.shift(PosePart::Body, 0, drop, back);
  pose.turn(PosePart::Head, -20.0f * e, 0, 0);
  pose.turn(PosePart::ArmL, 0, 0, -70.0f * e);
  pose.turn(PosePart::ArmR, 0, 0, 70.0f * e);
  pose.turn(PosePart::LegL, -80.0f * e, 0, -8.0f * e);
  pose.turn(PosePart::LegR, -75.0f * e, 0, 8.0f * e);
  pose.shift(PosePart::LegL, 0, drop, back);
  pose.shift(PosePart::LegR, 0, drop, back);
}

void hit(Pose& pose, float p) {
  const float e = std::sin(std::numbers::pi_v<float> * std::clamp(p, 0.0f, 1.0f));
  pose.turn(PosePart::Body, -15.0f * e, 0, 0);
  pose.shift(PosePart::Body, 0, 0, -0.05f * e);
  pose.turn(PosePart::Head, -20.0f * e, 0, 0);
  pose.turn(PosePart::ArmL, 0, 0, -25.0f * e);
  pose.turn(PosePart::ArmR, 0, 0, 25.0f * e);
}

void jump(Pose& pose, float p) {
  // Crouch, spring up with the arms raised, land.
  static constexpr std::array<float, 4> kMarks{0.0f, 0.25f, 0.6f, 1.0f};
  pose.shift(PosePart::Body, 0, stages(p, kMarks, {0.0f, -0.15f, 0.3f, 0.0f}), 0);
  pose.turn(PosePart::Body, stages(p, kMarks, {0.0f, 15.0f, -5.0f, 0.0f}), 0, 0);
  const float arms = stages(p, kMarks, {0.0f, 30.0f, -160.0f, 0.0f});
  pose.turn(PosePart::ArmL, arms, 0, 0);
  pose.turn(PosePart::ArmR, arms, 0, 0);
  const float legs = stages(p, kMarks, {0.0f, -25.0f, 10.0f, 0.0f});
  pose.turn(PosePart::LegL, legs, 0, 0);
  pose.turn(PosePart::LegR, legs, 0, 0);
}

void pickUp(Pose& pose, float p) {
  const float e = std::sin(std::numbers::pi_v<float> * std::clamp(p, 0.0f, 1.0f));
  pose.turn(PosePart::Body, 60.0f * e, 0, 0);
  pose.shift(PosePart::Body, 0, -0.2f * e, 0);
  pose.turn(PosePart::ArmR, -80.0f * e, 0, 0);
  pose.turn(PosePart::ArmL, -60.0f * e, 0, 0);
  pose.turn(PosePart::Head, 15.0f * e, 0, 0);
}

}  // namespace

PoseOffsets proceduralPose(PoseKind kind, float phase, float amount) {
  Pose pose;
  pose.amount = amount;
  switch (kind) {
    case PoseKind::None: break;
    case PoseKind::Idle: idle(pose, phase); break;
    case PoseKind::Walk: stride(pose, phase, 28.0f, 22.0f, 0.03f, 3.0f); break;
    case PoseKind::Run: stride(pose, phase, 50.0f, 45.0f, 0.07f, 12.0f); break;
    case PoseKind::Attack: attack(pose, phase); break;
    case PoseKind::Victory: victory(pose, phase); break;
    case PoseKind::Death: death(pose, phase); break;
    case PoseKind::Hit: hit(pose, phase); break;
    case PoseKind::Jump: jump(pose, phase); break;
    case PoseKind::PickUp: pickUp(pose, phase); break;
  }
  return pose.parts;
}

}  // namespace bolt::anim
