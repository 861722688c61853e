#pragma once
// AudioClip: a synthesised sound, ready for any back-end.
#include <cstdint>
#include <string>
#include <vector>

namespace bolt::audio {

/// Every clip is mono at this rate; back-ends convert to their device's format.
inline constexpr int kSampleRate = 44100;

/// The samples of one sound, made once at load and shared (immutable) by every voice.
struct AudioClip {
  std::string address;  ///< "clip:coin"
  std::vector<int16_t> samples;
  /// Seconds; a clip is never shorter than one sample.
  double length() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace bolt::audio
