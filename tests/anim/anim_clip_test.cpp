// Clip definitions: what they mean, and the message a bad one gets.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/anim/anim_clip.h"
#include "platform/anim/procedural_pose.h"
#include "tests/anim/anim_fixture.h"

namespace bolt::anim {
namespace {

using data::Json;
using test::sameRotation;

// Parses a definition given as text; the path is only the label that error messages carry. A
// refused definition records a failure and yields an empty clip, so the test runs on instead of
// dereferencing an absent value.
AnimClip parse(const char* text) {
  auto c = parseAnimClip(Json::parse(text), "animations/t.json");
  EXPECT_TRUE(c) << c.error();
  return c ? *c : AnimClip{};
}

TEST(AnimClip, DefinitionsReadAsWritten) {
  // No length is given, so it has to come from the keys: the latest stands at 0.8 s, in both the
  // rotation and the scale track.
  const AnimClip wave = parse(R"({"wrap": "loop", "tracks": {
      "Body/ArmR": {"rotation": [[0, [0, 0, 0]], [0.4, [0, 0, 90]], [0.8, [0, 0, 0]]]},
      ".": {"position": [[0.2, [0, 1, 0]]], "scale": [[0, 1], [0.8, [2, 2, 2]]]}},
    "events": [{"time": 0.5, "op": "Hit", "arg": 3}, {"time": 0.1, "op": "Step"}]})");
  EXPECT_EQ(wave.wrap, Wrap::Loop);
  EXPECT_FLOAT_EQ(wave.length, 0.8f) << "the last key sets the length";
  // The indexing below needs two entries. Hit at 0.5 s is written before Step at 0.1 s, so Step at
  // index 0 proves the sorting.
  ASSERT_EQ(wave.events.size(), 2u);
  EXPECT_EQ(wave.events[0].op, "Step") << "events are kept in time order";
  EXPECT_EQ(std::get<int>(wave.events[1].arg), 3);

  const AnimClip walk = parse(R"({"pose": "walk", "amount": 1.5})");
  EXPECT_EQ(walk.pose, PoseKind::Walk);
  EXPECT_FLOAT_EQ(walk.length, 1.0f) << "a pose alone lasts a second";
  EXPECT_EQ(walk.wrap, Wrap::Once);
  EXPECT_FLOAT_EQ(parse(R"({"length": 3, "events": [{"time": 3, "op": "Done"}]})").length, 3.0f);
}

TEST(AnimClip, TracksInterpolateBetweenKeysAndHoldOutside) {
  const AnimClip c = parse(R"({"length": 2, "tracks": {"ArmR": {
      "rotation": [[0.5, [0, 0, 0]], [1.5, [0, 0, 90]]], "position": [[0.5, [0, 0, 0]], [1.5, [2, 0, 0]]],
      "scale": [[0, 1], [1, 3]]}}})");
  const Track& t = c.tracks[0];
  // Pairs of time and expected fraction of the way between the keys at 0.5 and 1.5 s. At 1.25 s
  // that is 0.75, so 67.5 degrees and x = 1.5; 0 and 2 s lie outside the keys and must hold the
  // nearer one's value.
  const std::pair<float, float> at[] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.5f}, {1.25f, 0.75f}, {2.0f, 1.0f}};
  for (auto [time, f] : at) {
    const Offset o = t.sample(time);
    EXPECT_TRUE(sameRotation(o.rotation, eulerDegrees({0, 0, 90 * f}))) << time;
    EXPECT_NEAR(o.position.x, 2 * f, 1e-5f) << time;
  }
  // Scale runs from 1 at 0 s to 3 at 1 s: halfway gives 2, and 1.7 s, past the last key, holds 3.
  EXPECT_NEAR(t.sample(0.5f).scale.y, 2.0f, 1e-5f) << "scale keys of one number are uniform";
  EXPECT_NEAR(t.sample(1.7f).scale.z, 3.0f, 1e-5f);
}

TEST(AnimClip, ProceduralPosesLoopSeamlesslyAndNameTheirParts) {
  for (PoseKind k : {PoseKind::Idle, PoseKind::Walk, PoseKind::Run, PoseKind::Victory}) {
    // Phases 0 and 1 are the two ends of one cycle, so a difference between them would show as a
    // jump at each repeat.
    const PoseOffsets a = proceduralPose(k, 0.0f, 1.0f), b = proceduralPose(k, 1.0f, 1.0f);
    for (size_t p = 0; p < kPosePartCount; ++p) {
      EXPECT_TRUE(sameRotation(a[p].rotation, b[p].rotation)) << static_cast<int>(k) << " " << kPosePartNames[p];
      EXPECT_NEAR(glm::length(a[p].position - b[p].position), 0.0f, 1e-5f);
    }
  }
  // Once-only moves start and end at rest, so the state before and after blends cleanly.
  for (PoseKind k : {PoseKind::Attack, PoseKind::Hit, PoseKind::Jump, PoseKind::PickUp})
    for (float phase : {0.0f, 1.0f})
      for (const Offset& o : proceduralPose(k, phase, 1.0f)) EXPECT_TRUE(sameRotation(o.rotation, Quat(1, 0, 0, 0)));
  // Same pose and phase at half and at full amount: the half angle doubled has to match the full
  // one. Only the size of the swing is compared, not its direction.
  const PoseOffsets half = proceduralPose(PoseKind::Walk, 0.25f, 0.5f), full = proceduralPose(PoseKind::Walk, 0.25f, 1.0f);
  EXPECT_NEAR(glm::angle(half[static_cast<size_t>(PosePart::LegL)].rotation) * 2,
              glm::angle(full[static_cast<size_t>(PosePart::LegL)].rotation), 1e-4f)
      << "amount scales the swing";
}

TEST(AnimClipErrors, NameTheFileThePointerAndTheProblem) {
  // Each row pairs a definition with the whole message expected. Where one value is to blame, a
  // JSON pointer leads to it; a slash inside a key is written ~1 there, so the track Body/Arm
  // appears as Body~1Arm. Key times must rise strictly: 0.5 after 0.5 is refused.
  const std::pair<const char*, const char*> cases[] = {
      {R"({})", "animations/t.json: a clip needs a \"length\", a \"pose\" or keyed \"tracks\""},
      {R"({"pose": "dance"})",
       "animations/t.json: /pose: expected one of idle, walk, run, attack, victory, death, hit, jump, pickup, got \"dance\""},
      {R"({"pose": "walk", "wrap": "forever"})", "animations/t.json: /wrap: expected \"once\", \"loop\" or \"clamp\", got \"forever\""},
      {R"({"length": 1, "amount": 2})", "animations/t.json: /amount: \"amount\" scales a \"pose\"; this clip has none"},
      {R"({"tracks": {"ArmR": {"rotation": [[0.5, [0, 0, 0]], [0.5, [1, 0, 0]]]}}})",
       "animations/t.json: /tracks/ArmR/rotation/1/0: key times must rise: 0.5 comes after 0.5"},
      {R"({"tracks": {"Body/Arm": {"position": [[0, [0, 0]]]}}})",
       "animations/t.json: /tracks/Body~1Arm/position/0/1: expected [x, y, z], got [0,0]"},
      {R"({"tracks": {"ArmR": {"spin": []}}})",
       "animations/t.json: /tracks/ArmR/spin: unknown key \"spin\" in a track (it may have: position, rotation, scale)"},
      {R"({"tracks": {"ArmR": {}}})", "animations/t.json: /tracks/ArmR: a track needs at least one of position, rotation, scale"},
      {R"({"length": 0.5, "tracks": {"ArmR": {"scale": [[1, 2]]}}})",
       "animations/t.json: /length: a key at 1 s lies past the length 0.5 s"},
      {R"({"length": 1, "events": [{"time": 2, "op": "Hit"}]})", "animations/t.json: /events/0/time: 2 is out of range (0 to 1)"},
      {R"({"length": 1, "events": [{"time": 0.5}]})",
       "animations/t.json: /events/0/op: an event needs \"op\": the name of the operation to call"},
      {R"({"length": 1, "events": [{"time": 0.5, "op": "Hit", "arg": [1]}]})",
       "animations/t.json: /events/0/arg: an event argument is a number, a string or true/false, got a list"},
  };
  for (auto [text, message] : cases) {
    auto c = parseAnimClip(Json::parse(text), "animations/t.json");
    // An accepted definition ends the test here, since error() needs a failed result; a wrong
    // message only records a failure and the next row still runs.
    ASSERT_FALSE(c) << text;
    EXPECT_EQ(c.error(), message);
  }
}

TEST(AnimClipLibrary, ReadsFilesByAddressAndNamesStatesAfterTheirLastStep) {
  bolt::test::TempDir dir;
  std::filesystem::create_directories(dir / "animations" / "hero");
  std::ofstream(dir / "animations" / "hero" / "wave.json") << R"({"length": 0.5, "wrap": "loop"})";
  std::ofstream(dir / "animations" / "bad.json") << R"({"wrap": 1})";
  // The library is given the folder above animations and turns an address into a path below it:
  // clip:hero/wave is read from animations/hero/wave.json.
  ClipLibrary library(dir.path());
  auto wave = library.get("clip:hero/wave");
  ASSERT_TRUE(wave) << wave.error();
  EXPECT_EQ((*wave)->address, "clip:hero/wave");
  EXPECT_EQ((*wave)->wrap, Wrap::Loop);
  EXPECT_EQ(clipName((*wave)->address), "wave");
  EXPECT_EQ(library.get("clip:bad").error(), "animations/bad.json: /wrap: expected \"once\", \"loop\" or \"clamp\", got 1");
  EXPECT_EQ(library.get("clip:none").error(), "no file animations/none.json");
  // An address that climbs out of the folder gets its own message, not the one for a missing file,
  // though no such file was written here either.
  EXPECT_EQ(library.get("clip:../scenes/x").error(), "\"clip:../scenes/x\" names a file outside animations/");
}

}  // namespace
}  // namespace bolt::anim
