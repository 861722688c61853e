#pragma once
// Procedural poses: the moves the game names (walk, run, attack, victory, death ...) made from
// a clip's phase for models built of primitives with standard part names.
#include <array>
#include <string_view>

#include "platform/anim/anim_clip.h"

namespace bolt::anim {

/// The parts a procedural pose moves, found by name below the animated object. The rig they
/// expect: Body (the torso, pivot at the hips) carrying Head (pivot at the neck) and ArmL /
/// ArmR (pivots at the shoulders, hanging down -Y); LegL / LegR pivot at the hips, which are
/// about 0.9 units above the model's origin (its feet). The model faces +Z with +Y up. A
/// missing part is simply not moved. content/templates/RigFigure.json is such a model.
enum class PosePart { Body, Head, ArmL, ArmR, LegL, LegR };
inline constexpr size_t kPosePartCount = 6;
inline constexpr std::array<std::string_view, kPosePartCount> kPosePartNames{"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

using PoseOffsets = std::array<Offset, kPosePartCount>;

/// The offsets of `kind` at `phase` (0 to 1 over the clip's pass), with angles and distances
/// scaled by `amount`. Loops (idle, walk, run, victory) end where they start.
PoseOffsets proceduralPose(PoseKind kind, float phase, float amount);

}  // namespace bolt::anim
