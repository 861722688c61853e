#pragma once
// Sound definitions: the short JSON descriptions in content/sounds/ that clips are
// synthesised from (tones, noise, envelopes, sweeps, note sequences).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/data/value_json.h"

namespace bolt::audio {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Attack, decay and release in seconds; sustain is the level held after the decay (0 to 1).
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.05f;
};

/// A value that may glide from one number to another over its layer (exponentially, so a
/// pitch sweep sounds even); `from == to` when it does not move.
struct Sweep {
  float from = 0;
  float to = 0;
};

/// One sounding note of a layer: when its gate opens (from the layer's start), how long it
/// stays open, and its pitch; the envelope's release follows the gate.
struct Note {
  float at = 0;
  float gate = 0;
  Sweep frequency;
};

/// One voice of a sound: a waveform played as one long note (with an optional sweep) or as
/// a sequence of notes (hits, for noise), shaped by an envelope and an optional low-pass filter.
struct Layer {
  Wave wave = Wave::Sine;
  float start = 0;
  float volume = 1;
  Envelope envelope;
  std::vector<Note> notes;
  /// Seconds the notes take, rests included (a trailing rest still counts).
  float span = 0;
  bool filtered = false;
  Sweep lowpass;
  /// Where the layer falls silent, release included, from the start of the clip.
  float end() const;
};

/// A whole sound definition, checked and ready to synthesise.
struct SoundDef {
  float volume = 1;
  /// Explicit clip length; 0 means "until the last layer has faded".
  float length = 0;
  /// Tails that run past `length` come back in at the start, so a looping clip has no seam.
  bool wrap = false;
  std::vector<Layer> layers;
  float duration() const;
};

/// The longest clip a definition may describe; keeps a bad file from asking for gigabytes.
inline constexpr float kMaxClipSeconds = 60.0f;
/// Every layer is synthesised over the whole clip, so the count of layers multiplies the work
/// of a load; the game's richest sound has three.
inline constexpr size_t kMaxLayers = 32;
/// Notes in one layer; a long melody has a few dozen.
inline constexpr size_t kMaxNotesPerLayer = 1024;

/// Reads a definition. `file` names it in messages ("sounds/coin.json"), which read
/// "file: /json/pointer: what is wrong", as the scene files' do.
Result<SoundDef> parseSoundDef(const data::Json& json, std::string_view file);

/// Frequency in Hz of a note name: "A4" is 440, "C#5", "Db5", octaves 0 to 8; fails otherwise.
Result<float> noteFrequency(std::string_view name);

}  // namespace bolt::audio
