/*
 * Checks a JSON sound definition and turns it into a SoundDef for the synthesiser. sound reads the
 * top level and calls layer for each entry, which uses envelope, sweep and notes for its parts;
 * either way of writing a layer ends up as a list of notes with a span. The first problem stops
 * the parse and is returned with a JSON pointer to its place. noteFrequency converts note names,
 * and the duration functions work out how long the result lasts.
 */
#include "platform/audio/sound_def.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <span>
#include <tuple>

#include "platform/data/file_reader.h"

namespace bolt::audio {

namespace {

using data::Json;

constexpr float kMinHz = 10.0f;
constexpr float kMaxHz = 20000.0f;
constexpr float kMaxPhaseSeconds = 10.0f;  // any single attack, decay, release or beat

// These lists are what keys() is given for each object. "comment" is listed although nothing here
// reads it, so it has no effect on the sound.
constexpr std::array<std::string_view, 5> kSoundKeys{"volume", "length", "wrap", "layers", "comment"};
constexpr std::array<std::string_view, 10> kLayerKeys{"wave",  "frequency", "notes",    "beat",    "duration",
                                                      "start", "volume",    "envelope", "lowpass", "comment"};
constexpr std::array<std::string_view, 4> kEnvelopeKeys{"attack", "decay", "sustain", "release"};

/// Reads one definition file, remembering its name for every message.
class Reader : public data::FileReader {
 public:
  using FileReader::FileReader;

  /// A frequency: Hz as a number, or a note name.
  Result<float> pitch(const Json& j, const std::string& ptr) const {
    if (j.is_string()) {
      // Note names need no range check: the lowest, Cb0, is about 15.4 Hz and the highest, B#8,
      // about 8372 Hz, both within the limits for numbers.
      auto f = noteFrequency(j.get_ref<const std::string&>());
      if (!f) return at(ptr, f.error());
      return *f;
    }
    if (!j.is_number()) return at(ptr, fmt::format("expected a frequency in Hz or a note name, got {}", data::describeValue(j)));
    return number(j, ptr, kMinHz, kMaxHz);
  }

  /// One value or `[from, to]`; `read` reads each end.
  template <class Read>
  Result<Sweep> sweep(const Json& j, const std::string& ptr, Read read) const {
    // A single value becomes a sweep with equal ends, so 440 reads as 440 to 440. For a pair, the
    // pointer gains /0 or /1 so that the message names the faulty end.
    if (j.is_array()) {
      if (j.size() != 2) return at(ptr, fmt::format("a sweep is [from, to], got {} values", j.size()));
      auto a = read(j[0], ptr + "/0");
      if (!a) return Error{a.error()};
      auto b = read(j[1], ptr + "/1");
      if (!b) return Error{b.error()};
      return Sweep{*a, *b};
    }
    auto v = read(j, ptr);
    if (!v) return Error{v.error()};
    return Sweep{*v, *v};
  }

  Result<Envelope> envelope(const Json& j, const std::string& ptr) const {
    if (auto r = keys(j, ptr, kEnvelopeKeys, "an envelope"); !r) return Error{r.error()};
    Envelope e;
    // Each row holds a key, the field it fills and its upper bound. Sustain is a level up to 1,
    // the others are times in seconds. A missing key leaves the field's default.
    for (auto [key, slot, hi] : {std::tuple{"attack", &e.attack, kMaxPhaseSeconds},
                                 std::tuple{"decay", &e.decay, kMaxPhaseSeconds},
                                 std::tuple{"sustain", &e.sustain, 1.0f},
                                 std::tuple{"release", &e.release, kMaxPhaseSeconds}}) {
      if (!j.contains(key)) continue;
      auto v = number(j[key], ptr + "/" + key, 0.0f, hi);
      if (!v) return Error{v.error()};
      *slot = *v;
    }
    return e;
  }

  /// "C5:1 E5 -:0.5 G5:2": pitches with their lengths in beats (1 when left out); "-" rests.
  /// Noise has no pitch: its hits are "x". Fills the layer's notes and span.
  Result<void> notes(const Json& j, const std::string& ptr, float beat, Layer& layer) const {
    // With a beat of 0.125, "C5:1 E5 -:0.5 G5:2" puts C5 at 0, E5 at 0.125 and G5 at 0.3125 for
    // 0.25 s, giving a span of 0.5625. The layer is written only after the whole string has
    // passed.
    const bool noise = layer.wave == Wave::Noise;
    if (!j.is_string())
      return at(ptr, fmt::format("expected a string of notes such as \"{}\", got {}", noise ? "x - x:2" : "C5 E5:2 -",
                                 data::describeValue(j)));
    std::vector<Note> out;
    const std::string& text = j.get_ref<const std::string&>();
    float t = 0;
    size_t i = 0;
    while (i < text.size()) {
      // The cast matters: isspace is undefined for negative char values, which bytes outside ASCII
      // can be.
      if (std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      const std::string_view token(text.data() + i, end - i);
      i = end;
      const size_t colon = token.find(':');
      const std::string_view name = token.substr(0, colon);
      float beats = 1;
      if (colon != std::string_view::npos) {
        const std::string_view count = token.substr(colon + 1);
        const char* last = count.data() + count.size();
        auto [p, ec] = std::from_chars(count.data(), last, beats);
        // Requiring p to reach the end refuses "1x", and an empty count fails to parse. The
        // comparison is written so that NaN is refused as well.
        if (ec != std::errc() || p != last || !(beats > 0 && beats <= 64))
          return at(ptr, fmt::format("\"{}\": the length after ':' is a number of beats above 0 and at most 64", token));
      }
      // Rests take up time but no slot, so they do not count towards the limit.
      if (name != "-" && out.size() == kMaxNotesPerLayer)
        return at(ptr, fmt::format("more than {} notes in one layer", kMaxNotesPerLayer));
      if (noise && name != "-" && name != "x")
        return at(ptr, fmt::format("\"{}\": noise has no pitch: write x for a hit, - for a rest", token));
      if (noise && name == "x") {
        out.push_back(Note{t, beats * beat, Sweep{}});
      } else if (name != "-") {
        auto f = noteFrequency(name);
        if (!f) return at(ptr, fmt::format("\"{}\": {}", token, f.error()));
        out.push_back(Note{t, beats * beat, Sweep{*f, *f}});
      }
      // Runs for rests too; that is how they push later notes back.
      t += beats * beat;
      if (t > kMaxClipSeconds) return at(ptr, fmt::format("the notes last longer than {} s", kMaxClipSeconds));
    }
    // A blank string ends here. One made of rests alone has a length and passes, as a silent
    // layer.
    if (t == 0) return at(ptr, "expected at least one note");
    layer.notes = std::move(out);
    layer.span = t;
    return {};
  }

  Result<Layer> layer(const Json& j, const std::string& ptr) const {
    if (auto r = keys(j, ptr, kLayerKeys, "a layer"); !r) return Error{r.error()};
    Layer l;
    if (!j.contains("wave")) return at(ptr, "a layer needs a \"wave\" (sine, square, triangle, saw or noise)");
    const Json& w = j["wave"];
    static constexpr std::array<std::pair<std::string_view, Wave>, 5> kWaves{{{"sine", Wave::Sine},
                                                                              {"square", Wave::Square},
                                                                              {"triangle", Wave::Triangle},
                                                                              {"saw", Wave::Saw},
                                                                              {"noise", Wave::Noise}}};
    // The type is tested before get_ref, which would throw on a value that is not a string.
    auto found = std::find_if(kWaves.begin(), kWaves.end(),
                              [&](const auto& p) { return w.is_string() && p.first == w.get_ref<const std::string&>(); });
    if (found == kWaves.end())
      return at(ptr + "/wave", fmt::format("expected one of sine, square, triangle, saw, noise, got {}", w.dump()));
    l.wave = found->second;

    // The checks below leave three forms: a tone with frequency and duration, noise with a
    // duration, or either kind with notes, which set the duration themselves. "beat" goes with
    // notes only. Everything after relies on this, such as reading "duration" without testing for
    // it again.
    const bool hasFrequency = j.contains("frequency"), hasNotes = j.contains("notes"), hasDuration = j.contains("duration");
    if (l.wave == Wave::Noise && hasFrequency)
      return at(ptr + "/frequency", "noise has no pitch: shape it with \"lowpass\" instead");
    if (hasFrequency && hasNotes) return at(ptr + "/notes", "a layer has either \"frequency\" or \"notes\", not both");
    if (l.wave != Wave::Noise && !hasFrequency && !hasNotes)
      return at(ptr, "a tone layer needs a \"frequency\" or \"notes\"");
    if (hasNotes && hasDuration) return at(ptr + "/duration", "the notes set the duration of their layer");
    if (!hasNotes && !hasDuration) return at(ptr, "a layer without notes needs a \"duration\" in seconds");
    if (j.contains("beat") && !hasNotes) return at(ptr + "/beat", "\"beat\" only applies to \"notes\"");

    for (auto [key, slot, hi] : {std::tuple{"start", &l.start, kMaxClipSeconds}, std::tuple{"volume", &l.volume, 1.0f}}) {
      if (!j.contains(key)) continue;
      auto v = number(j[key], ptr + "/" + key, 0.0f, hi);
      if (!v) return Error{v.error()};
      *slot = *v;
    }
    if (j.contains("envelope")) {
      auto e = envelope(j["envelope"], ptr + "/envelope");
      if (!e) return Error{e.error()};
      l.envelope = *e;
    }
    if (j.contains("lowpass")) {
      auto s = sweep(j["lowpass"], ptr + "/lowpass", [&](const Json& v, const std::string& p) { return number(v, p, kMinHz, kMaxHz); });
      if (!s) return Error{s.error()};
      // Marks the filter as wanted, so that lowpass need not hold a special value for none.
      l.filtered = true;
      l.lowpass = *s;
    }

    if (hasNotes) {
      // Seconds per beat when the file gives none, so a plain "C5" lasts an eighth of a second.
      float beat = 0.125f;
      if (j.contains("beat")) {
        auto b = number(j["beat"], ptr + "/beat", 0.001f, kMaxPhaseSeconds);
        if (!b) return Error{b.error()};
        beat = *b;
      }
      if (auto n = notes(j["notes"], ptr + "/notes", beat, l); !n) return Error{n.error()};
    } else {
      auto d = number(j["duration"], ptr + "/duration", 0.001f, kMaxClipSeconds);
      if (!d) return Error{d.error()};
      Sweep f{};
      if (hasFrequency) {
        auto s = sweep(j["frequency"], ptr + "/frequency", [&](const Json& v, const std::string& p) { return pitch(v, p); });
        if (!s) return Error{s.error()};
        f = *s;
      }
      // A layer without notes becomes one note over its whole duration. Noise keeps the empty
      // sweep, having no pitch.
      l.notes.push_back(Note{0, *d, f});
      l.span = *d;
    }
    // Checked once start, span and release are all known, since each may be within its limit and
    // still add up to too much.
    if (l.end() > kMaxClipSeconds)
      return at(ptr, fmt::format("the layer ends at {:.3f} s, past the longest clip ({} s)", l.end(), kMaxClipSeconds));
    return l;
  }

  Result<SoundDef> sound(const Json& j) const {
    if (auto r = keys(j, "", kSoundKeys, "a sound definition"); !r) return Error{r.error()};
    SoundDef def;
    if (j.contains("volume")) {
      auto v = number(j["volume"], "/volume", 0.0f, 1.0f);
      if (!v) return Error{v.error()};
      def.volume = *v;
    }
    if (j.contains("length")) {
      auto v = number(j["length"], "/length", 0.001f, kMaxClipSeconds);
      if (!v) return Error{v.error()};
      def.length = *v;
    }
    if (j.contains("wrap")) {
      if (!j["wrap"].is_boolean()) return at("/wrap", fmt::format("expected true or false, got {}", data::describeValue(j["wrap"])));
      def.wrap = j["wrap"].get<bool>();
      // A length that was given is at least 0.001, so 0 means it was left out. This is why
      // "length" has to be read before "wrap".
      if (def.wrap && def.length == 0) return at("/wrap", "wrapping needs a \"length\" to wrap round");
    }
    if (!j.contains("layers")) return at("", "a sound needs \"layers\": a list of tones and noises");
    const Json& layers = j["layers"];
    if (!layers.is_array() || layers.empty())
      return at("/layers", fmt::format("expected a non-empty list of layers, got {}", data::describeValue(layers)));
    if (layers.size() > kMaxLayers)
      return at("/layers", fmt::format("{} layers, more than the {} a sound may have", layers.size(), kMaxLayers));
    for (size_t i = 0; i < layers.size(); ++i) {
      auto l = layer(layers[i], fmt::format("/layers/{}", i));
      if (!l) return Error{l.error()};
      def.layers.push_back(std::move(*l));
    }
    return def;
  }

};

}  // namespace

// The later of the span and the last release counts. With start 0.5, one 0.2 s note and release
// 0.3, the end is 0.5 + max(0.2, 0.5) = 1. A long closing rest can outlast the release, and then
// the span decides.
float Layer::end() const {
  float last = 0;
  for (const Note& n : notes) last = std::max(last, n.at + n.gate);
  return start + std::max(span, last + envelope.release);
}

float SoundDef::duration() const {
  // An explicit length wins, even when the layers end earlier or later.
  if (length > 0) return length;
  float end = 0;
  for (const Layer& l : layers) end = std::max(end, l.end());
  return end;
}

Result<SoundDef> parseSoundDef(const data::Json& json, std::string_view file) { return Reader(file).sound(json); }

Result<float> noteFrequency(std::string_view name) {
  auto bad = [&] {
    return fail(fmt::format("\"{}\" is not a note (write C4, F#5 or Bb3: a letter A to G, an optional # or b, "
                            "an octave 0 to 8)",
                            name));
  };
  // Makes the indexing below valid: two characters are a letter and octave, three have a sharp or
  // flat between them.
  if (name.size() < 2 || name.size() > 3) return bad();
  static constexpr std::array<int, 7> kSemitone{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return bad();
  int semitone = kSemitone[static_cast<size_t>(letter - 'A')];
  size_t i = 1;
  if (name.size() == 3) {
    // Stepping past the octave's edge is fine, because the number below carries over: Cb4 gives
    // 59, the same as B3, and B#4 gives 72, the same as C5.
    if (name[1] == '#') semitone += 1;
    else if (name[1] == 'b') semitone -= 1;
    else return bad();
    i = 2;
  }
  const char octave = name[i];
  if (octave < '0' || octave > '8') return bad();
  // MIDI numbering: C4 is 60, A4 (440 Hz) is 69.
  const int midi = (octave - '0' + 1) * 12 + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

}  // namespace bolt::audio
