#pragma once
// The flight rules of a drone as plain functions of its state, so the controller stays a thin
// layer over the rigid body and the rules can be read (and tested) on their own.
#include "platform/core/types.h"

namespace bolt::kits::drone {

struct FlightTuning {
  float maxSpeed = 8;
  float acceleration = 3;  ///< 1/s: how fast the horizontal velocity closes on the wanted one
  float liftStiffness = 6;  ///< 1/s²: vertical pull per unit of height error
  float liftDamping = 4;    ///< 1/s: vertical speed taken out
  float maxTilt = 18;       ///< degrees of lean at full speed
};

/// The horizontal velocity that brings the drone to `goal` (flat), slowing inside `arrive`
/// units so it settles instead of overshooting; capped at the top speed.
Vec3 wantedVelocity(Vec3 from, Vec3 goal, float arrive, float maxSpeed);

/// The force (world axes, newtons) that carries a body of `mass` towards `wanted` horizontally
/// and holds `height` vertically against `gravity`.
Vec3 flightForce(const FlightTuning& t, float mass, Vec3 gravity, Vec3 position, Vec3 velocity, Vec3 wanted,
                 float height);

/// The drone's pose rotation: yaw `yawDegrees`, leaning into its horizontal velocity by up to
/// `maxTilt` at top speed.
Quat flightAttitude(float yawDegrees, Vec3 velocity, float maxSpeed, float maxTilt);

/// Turns `current` towards `target` (degrees) by at most `step`, the short way round.
float turnTowards(float current, float target, float step);

}  // namespace bolt::kits::drone
