/*
 * Renders a sound definition in two stages: each layer becomes its own float buffer, with its
 * notes summed and then optionally filtered, and those buffers are mixed at their start offsets
 * into one clip. Full scale is enforced only at the final conversion to 16 bits, so a mix may
 * exceed it until then.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_clip.h"

namespace bolt::audio {

namespace {

constexpr float kRate = static_cast<float>(kSampleRate);

/// An exponential glide: even steps in pitch rather than in Hz.
float glide(const Sweep& s, float fraction) {
  // Equal ends return early, which also keeps a 0 to 0 sweep from dividing by zero. Halfway from
  // 220 to 880 gives 440.
  if (s.from == s.to) return s.from;
  return s.from * std::pow(s.to / s.from, std::clamp(fraction, 0.0f, 1.0f));
}

/// Envelope level `t` seconds after the gate opened, for a gate of `gate` seconds.
float level(const Envelope& e, float gate, float t) {
  auto held = [&](float u) {
    if (u < e.attack) return u / e.attack;
    if (u < e.attack + e.decay) return 1.0f - (1.0f - e.sustain) * (u - e.attack) / e.decay;
    return e.sustain;
  };
  if (t < gate) return held(t);
  if (e.release <= 0) return 0.0f;
  // The release fades from the level reached when the gate closed: with a 0.1 s attack and a 0.05
  // s gate it starts at 0.5.
  return held(gate) * std::max(0.0f, 1.0f - (t - gate) / e.release);
}

float waveAt(Wave w, float phase, uint32_t& noise) {
  switch (w) {
    case Wave::Sine: return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Saw: return 2.0f * phase - 1.0f;
    case Wave::Noise:
      // xorshift32: cheap, and the same sequence on every machine.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      return static_cast<float>(noise) / 2147483648.0f - 1.0f;
  }
  return 0.0f;
}

/// One layer on its own, from its start to the end of its last release.
std::vector<float> renderLayer(const Layer& layer, uint32_t seed) {
  const float span = layer.end() - layer.start;
  std::vector<float> out(static_cast<size_t>(std::ceil(span * kRate)) + 1, 0.0f);
  uint32_t noise = seed;
  for (const Note& note : layer.notes) {
    const size_t first = static_cast<size_t>(std::lround(note.at * kRate));
    const size_t count = static_cast<size_t>(std::ceil((note.gate + layer.envelope.release) * kRate));
    float phase = 0;
    for (size_t k = 0; k < count && first + k < out.size(); ++k) {
      const float t = static_cast<float>(k) / kRate;
      // The glide clamps at the end of the gate, so the release holds the final pitch.
      const float f = glide(note.frequency, t / note.gate);
      out[first + k] += waveAt(layer.wave, phase, noise) * level(layer.envelope, note.gate, t);
      phase += f / kRate;
      // Keep the phase within one cycle: waveAt expects 0 to 1, and an ever-growing float would
      // lose precision.
      phase -= std::floor(phase);
    }
  }
  if (layer.filtered) {
    // One-pole low-pass, its cut-off gliding over the layer.
    float y = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      const float cutoff = glide(layer.lowpass, static_cast<float>(i) / static_cast<float>(out.size()));
      const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / kRate);
      y += a * (out[i] - y);
      out[i] = y;
    }
  }
  return out;
}

}  // namespace

std::vector<int16_t> synthesise(const SoundDef& def) {
  // At least one sample, so the modulo below has a divisor.
  const size_t n = std::max<size_t>(1, static_cast<size_t>(std::lround(def.duration() * kRate)));
  std::vector<float> mix(n, 0.0f);
  for (size_t li = 0; li < def.layers.size(); ++li) {
    const Layer& layer = def.layers[li];
    // Counting from 1 keeps the first layer's seed off zero, where xorshift would stay stuck.
    const std::vector<float> voice = renderLayer(layer, 0x9E3779B9u * static_cast<uint32_t>(li + 1));
    const size_t first = static_cast<size_t>(std::lround(layer.start * kRate));
    for (size_t k = 0; k < voice.size(); ++k) {
      size_t i = first + k;
      if (i >= n) {
        if (!def.wrap) break;
        // With 1000 samples, index 1050 lands on 50; a tail longer than the clip goes round again.
        i %= n;
      }
      mix[i] += voice[k] * layer.volume;
    }
  }
  std::vector<int16_t> samples(n);
  for (size_t i = 0; i < n; ++i)
    samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * def.volume, -1.0f, 1.0f) * 32767.0f));
  return samples;
}

}  // namespace bolt::audio
