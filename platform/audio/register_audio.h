#pragma once
// The audio component types.

namespace bolt::audio {

/// Registers AudioSource with the registry; safe to call more than once.
void registerAudioTypes();

}  // namespace bolt::audio
