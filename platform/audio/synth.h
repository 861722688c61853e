#pragma once
// The synthesiser: sound definitions -> samples.
#include <cstdint>
#include <vector>

#include "platform/audio/sound_def.h"

namespace bolt::audio {

/// Renders a checked definition to mono samples at kSampleRate. Deterministic: noise comes
/// from a generator seeded per layer, so a clip sounds the same on every load.
std::vector<int16_t> synthesise(const SoundDef& def);

}  // namespace bolt::audio
