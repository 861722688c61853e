// Sound definitions: what parses, what it sounds like, and the message a bad one gets.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/clip_library.h"
#include "platform/audio/sound_def.h"
#include "platform/audio/synth.h"
#include "tests/support/temp_dir.h"

namespace bolt::audio {
namespace {

using data::Json;

// Parses and synthesises in one step. It checks with EXPECT because gtest's ASSERT macros need a
// function returning void; a definition that fails to parse is reported and yields an empty clip.
std::vector<int16_t> render(const std::string& text) {
  auto def = parseSoundDef(Json::parse(text), "sounds/t.json");
  EXPECT_TRUE(def) << def.error();
  return def ? synthesise(*def) : std::vector<int16_t>{};
}

// Clips hold a single channel, so the sample count over the rate is the length.
double seconds(const std::vector<int16_t>& s) { return static_cast<double>(s.size()) / kSampleRate; }

// Largest absolute sample in [from, to). The end is clamped to the clip, so the default reaches
// the last sample, and an empty range gives 0.
int peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  int p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  return p;
}

/// Upward zero crossings per second over [from, to): the pitch of a plain tone.
double pitchOf(const std::vector<int16_t>& s, size_t from, size_t to) {
  int crossings = 0;
  // Starts one past `from` because each sample is compared with the one before it. Zero counts as
  // positive, so a wave that touches zero on its way up is counted once. The caller keeps `to`
  // within the clip.
  for (size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  return crossings / (static_cast<double>(to - from) / kSampleRate);
}

TEST(NoteNames, NameTheEqualTemperedScale) {
  const std::pair<const char*, float> cases[] = {{"A4", 440.0f},  {"A5", 880.0f},  {"C4", 261.626f}, {"C#4", 277.183f},
                                                 {"Db4", 277.183f}, {"Bb3", 233.082f}, {"C0", 16.352f}, {"B8", 7902.13f}};
  // The tolerance is relative, one part in ten thousand: 0.044 Hz at A4 but about 0.79 Hz at B8.
  for (auto [name, hz] : cases) {
    auto f = noteFrequency(name);
    ASSERT_TRUE(f) << name;
    EXPECT_NEAR(*f, hz, hz * 1e-4) << name;
  }
  // Refused are a letter past G, an octave above 8, a missing octave, a lower-case letter, a stray
  // character and a double sharp.
  for (const char* bad : {"H4", "A9", "A", "a4", "A#", "Ax4", "C##4"}) EXPECT_FALSE(noteFrequency(bad)) << bad;
}

// A clip ends where its last layer ends, release included, unless "length" says otherwise. Layers
// that name no release get 0.05 s, which several expected values include: "x - x:2" is 0.1 + 0.1 +
// 0.2 + 0.05 = 0.45 s.
TEST(Synth, LengthsFollowDurationsNotesReleaseAndAnExplicitLength) {
  const std::pair<const char*, double> cases[] = {
      // one tone: its duration plus the release
      {R"({"layers": [{"wave": "sine", "frequency": 440, "duration": 0.2, "envelope": {"release": 0.05}}]})", 0.25},
      // notes: 1 + 2 + 1 beats of 0.1 s; the trailing rest counts, and E5's release ends inside it
      {R"({"layers": [{"wave": "square", "notes": "C5 E5:2 -", "beat": 0.1}]})", 0.4},
      // without the rest, the release of 0.05 s sticks out
      {R"({"layers": [{"wave": "square", "notes": "C5 E5:2", "beat": 0.1}]})", 0.35},
      // noise plays rhythms: hits (x) and rests
      {R"({"layers": [{"wave": "noise", "notes": "x - x:2", "beat": 0.1}]})", 0.45},
      // a later layer sets the end
      {R"({"layers": [{"wave": "sine", "frequency": 300, "duration": 0.1},
                      {"wave": "noise", "start": 0.5, "duration": 0.2, "envelope": {"release": 0}}]})", 0.7},
      // an explicit length cuts the tail
      {R"({"length": 0.1, "layers": [{"wave": "saw", "frequency": "A3", "duration": 1}]})", 0.1},
  };
  // One and a half samples of slack allow for rounding times to whole samples.
  for (auto [text, expected] : cases) EXPECT_NEAR(seconds(render(text)), expected, 1.5 / kSampleRate) << text;
}

TEST(Synth, TonesSoundAtTheirPitchAndSweepsGlide) {
  // With no attack or release the clip is exactly one second at full level, so neither the
  // crossing count nor the peak is disturbed by a fade.
  const auto tone = render(R"({"layers": [{"wave": "sine", "frequency": "A4", "duration": 1,
                                           "envelope": {"attack": 0, "release": 0}}]})");
  EXPECT_NEAR(pitchOf(tone, 0, tone.size()), 440.0, 2.0);
  EXPECT_GT(peak(tone), 32000) << "full volume reaches full scale";

  const auto sweep = render(R"({"layers": [{"wave": "triangle", "frequency": [200, 800], "duration": 1,
                                            "envelope": {"attack": 0, "release": 0}}]})");
  // Measures the first and the last tenth of a second. In so short a window one crossing more or
  // less moves the result by 10 Hz, hence the wide tolerances below.
  const double early = pitchOf(sweep, 0, kSampleRate / 10), late = pitchOf(sweep, kSampleRate * 9 / 10, kSampleRate);
  // The glide multiplies the pitch evenly over time: from 200 to 800 Hz is a factor of 4, so at t
  // seconds it is 200 x 4^t. The middle of the early window, 0.05 s, gives about 214 Hz, and that
  // of the late one, 0.95 s, about 746 Hz.
  EXPECT_NEAR(early, 200 * std::pow(4.0, 0.05), 25.0);
  EXPECT_NEAR(late, 200 * std::pow(4.0, 0.95), 40.0);
}

TEST(Synth, EnvelopeAndVolumesShapeTheLevel) {
  // The level rises until 0.1 s, falls to the sustain by 0.2 s, holds to the end of the duration
  // at 0.4 s and fades out by 0.6 s. The sound's own volume halves all of it.
  const auto s = render(R"({"volume": 0.5, "layers": [{"wave": "square", "frequency": 100, "duration": 0.4,
      "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
  auto at = [&](double t) { return static_cast<size_t>(t * kSampleRate); };
  // At 0.01 s the attack is a tenth of the way up, and the volume halves that; 1.05 is slack.
  EXPECT_LT(peak(s, 0, at(0.01)), 0.1 * 0.5 * 32767 * 1.05) << "attack rises from silence";
  EXPECT_NEAR(peak(s, at(0.09), at(0.11)), 0.5 * 32767, 400) << "the attack peaks at full level";
  // Volume 0.5 times sustain 0.5 is a quarter of full scale. The window keeps clear of the decay
  // before it and the release after it.
  EXPECT_NEAR(peak(s, at(0.25), at(0.39)), 0.25 * 32767, 200) << "sustain holds half";
  // With 0.01 s of the 0.2 s release left, a straight fade is at 5 % of the sustain level, about
  // 0.0125 of full scale.
  EXPECT_LT(peak(s, at(0.59), at(0.6)), 0.02 * 32767) << "the release fades to nothing";
}

TEST(Synth, WrapBringsTailsRoundAndNoiseIsRepeatableAndFilterable) {
  // The argument is spliced in as a piece of JSON and brings its own trailing comma, so an empty
  // string leaves a valid definition without "wrap". The tone runs from 0.9 s to 1.2 s plus its
  // release, past the length of 1 s.
  auto tail = [](const std::string& wrap) {
    return render(R"({"length": 1, )" + wrap + R"( "layers": [{"wave": "sine", "frequency": 500, "start": 0.9, "duration": 0.3}]})");
  };
  EXPECT_GT(peak(tail(R"("wrap": true,)"), 0, kSampleRate / 10), 20000) << "the tail past 1 s sounds at the start";
  // Without wrapping nothing sounds before 0.9 s, so the start is exactly zero.
  EXPECT_EQ(peak(tail(""), 0, kSampleRate / 10), 0);

  const char* noise = R"({"layers": [{"wave": "noise", "duration": 0.5}]})";
  EXPECT_EQ(render(noise), render(noise)) << "noise is the same on every load";
  // Neighbouring samples of low-passed noise are much closer than those of plain noise.
  auto roughness = [](const std::vector<int16_t>& s) {
    double sum = 0;
    // The subtraction is done in int, so a jump between the two extremes of int16_t does not
    // overflow.
    for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
    return sum / static_cast<double>(s.size());
  };
  // The filtered noise must be more than twenty times smoother, a margin that a mere drop in level
  // would have to be as large to reach.
  EXPECT_LT(roughness(render(R"({"layers": [{"wave": "noise", "duration": 0.5, "lowpass": 300}]})")) * 20,
            roughness(render(noise)));
}

// Each message is compared whole: the file, then a JSON pointer to the offending value, then the
// problem. Indices in the pointer count from 0, so /layers/0/frequency/1 is the upper end of the
// first layer's sweep. In the last case 2 + 59 s and the default release of 0.05 s make 61.050 s.
TEST(SoundDefErrors, NameTheFileThePointerAndTheProblem) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([])", "sounds/t.json: expected a sound definition (a JSON object), got a list"},
      {R"({"layers": []})", "sounds/t.json: /layers: expected a non-empty list of layers, got a list"},
      {R"({"volum": 1, "layers": []})",
       "sounds/t.json: /volum: unknown key \"volum\" in a sound definition (it may have: volume, length, wrap, layers, comment)"},
      {R"({"layers": [{"wave": "sqare", "frequency": 1, "duration": 1}]})",
       "sounds/t.json: /layers/0/wave: expected one of sine, square, triangle, saw, noise, got \"sqare\""},
      {R"({"layers": [{"wave": "sine", "duration": 1}]})", "sounds/t.json: /layers/0: a tone layer needs a \"frequency\" or \"notes\""},
      {R"({"layers": [{"wave": "sine", "frequency": 440}]})",
       "sounds/t.json: /layers/0: a layer without notes needs a \"duration\" in seconds"},
      {R"({"layers": [{"wave": "noise", "frequency": 440, "duration": 1}]})",
       "sounds/t.json: /layers/0/frequency: noise has no pitch: shape it with \"lowpass\" instead"},
      {R"({"layers": [{"wave": "sine", "frequency": [100, 5], "duration": 1}]})",
       "sounds/t.json: /layers/0/frequency/1: 5 is out of range (10 to 20000)"},
      {R"({"layers": [{"wave": "sine", "frequency": [100], "duration": 1}]})",
       "sounds/t.json: /layers/0/frequency: a sweep is [from, to], got 1 values"},
      {R"({"layers": [{"wave": "sine", "notes": "C5 H5:2", "beat": 0.1}]})",
       "sounds/t.json: /layers/0/notes: \"H5:2\": \"H5\" is not a note (write C4, F#5 or Bb3: a letter A to G, an "
       "optional # or b, an octave 0 to 8)"},
      {R"({"layers": [{"wave": "noise", "notes": "x C4"}]})",
       "sounds/t.json: /layers/0/notes: \"C4\": noise has no pitch: write x for a hit, - for a rest"},
      {R"({"layers": [{"wave": "sine", "notes": "C5:x"}]})",
       "sounds/t.json: /layers/0/notes: \"C5:x\": the length after ':' is a number of beats above 0 and at most 64"},
      {R"({"layers": [{"wave": "sine", "notes": "C5", "duration": 1}]})",
       "sounds/t.json: /layers/0/duration: the notes set the duration of their layer"},
      {R"({"layers": [{"wave": "sine", "frequency": 200, "duration": 1, "envelope": {"sustain": 2}}]})",
       "sounds/t.json: /layers/0/envelope/sustain: 2 is out of range (0 to 1)"},
      {R"({"wrap": true, "layers": [{"wave": "noise", "duration": 1}]})",
       "sounds/t.json: /wrap: wrapping needs a \"length\" to wrap round"},
      {R"({"layers": [{"wave": "noise", "duration": 59, "start": 2}]})",
       "sounds/t.json: /layers/0: the layer ends at 61.050 s, past the longest clip (60 s)"},
  };
  for (auto [text, message] : cases) {
    auto def = parseSoundDef(Json::parse(text), "sounds/t.json");
    // Stops the test here, since error() may be read only when there is no value.
    ASSERT_FALSE(def) << text;
    EXPECT_EQ(def.error(), message);
  }
}

// Counts a designer can make huge are refused before anything loops over them.
TEST(SoundDefErrors, HugeCountsAreRefusedNamingTheField) {
  Json manyLayers = Json::object();
  manyLayers["layers"] = Json::array();
  // Each layer is valid alone, so only their number can be refused.
  for (int i = 0; i < 20'000; ++i) manyLayers["layers"].push_back(Json{{"wave", "noise"}, {"duration", 1}});
  std::string melody;
  // One note over the limit. At 0.01 s a beat the melody lasts about 10 s, well below the 60 s
  // limit, so the length cannot be what is refused.
  for (int i = 0; i < 1025; ++i) melody += "C5 ";
  const std::pair<Json, const char*> cases[] = {
      {manyLayers, "sounds/t.json: /layers: 20000 layers, more than the 32 a sound may have"},
      {Json{{"layers", {{{"wave", "sine"}, {"notes", melody}, {"beat", 0.01}}}}},
       "sounds/t.json: /layers/0/notes: more than 1024 notes in one layer"},
  };
  for (const auto& [json, message] : cases) {
    auto def = parseSoundDef(json, "sounds/t.json");
    ASSERT_FALSE(def) << message;
    EXPECT_EQ(def.error(), message);
  }
  std::string full;
  // 1024 rests and one note make 1025 entries, as many as in the refused melody, but only one
  // counts towards the limit.
  for (int i = 0; i < 1024; ++i) full += "- ";
  EXPECT_TRUE(parseSoundDef(Json{{"layers", {{{"wave", "sine"}, {"notes", full + "C5"}, {"beat", 0.01}}}}}, "sounds/t.json"))
      << "rests are not notes";
}

TEST(ClipLibrary, FindsDefinitionsByAddressAndRemembersFailures) {
  test::TempDir dir;
  // The stream is a temporary, so the file is closed and complete when the statement ends.
  auto write = [&](const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
  };
  write("sounds/ui/click.json", R"({"layers": [{"wave": "square", "frequency": 1000, "duration": 0.02}]})");
  write("sounds/broken.json", R"({"layers": [)");
  ClipLibrary library(dir.path());

  auto click = library.get("clip:ui/click");
  ASSERT_TRUE(click) << click.error();
  EXPECT_EQ((*click)->address, "clip:ui/click");
  // 0.02 s of tone plus the default release of 0.05 s.
  EXPECT_NEAR((*click)->length(), 0.07, 1e-4);
  // Compares the pointers: a second request returns the same clip, not an equal one made anew. The
  // first result still holds its clip, so the address cannot have been reused.
  EXPECT_EQ(library.get("clip:ui/click")->get(), click->get()) << "made once";

  const std::pair<const char*, const char*> bad[] = {
      {"clip:missing", "no file sounds/missing.json"},
      {"clip:../build", "\"clip:../build\" names a file outside sounds/"},
      {"template:ui/click", "\"template:ui/click\" is not a clip address (\"clip:name\")"},
  };
  for (auto [address, message] : bad) {
    auto r = library.get(address);
    ASSERT_FALSE(r) << address;
    EXPECT_EQ(r.error(), message);
  }
  auto broken = library.get("clip:broken");
  ASSERT_FALSE(broken);
  // Only the beginning is compared, as the rest of the message comes from the JSON parser.
  EXPECT_TRUE(broken.error().starts_with("sounds/broken.json: malformed JSON at line 1")) << broken.error();
  // The file is valid now, so the failure expected below can come only from the remembered one.
  write("sounds/broken.json", R"({"layers": [{"wave": "noise", "duration": 0.1}]})");
  EXPECT_FALSE(library.get("clip:broken")) << "a failure is reported once, not re-read on every play";
}

}  // namespace
}  // namespace bolt::audio
