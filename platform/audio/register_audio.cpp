/*
 * Registers the audio component type by calling its reflect function.
 */
#include "platform/audio/register_audio.h"

#include "platform/audio/audio_source.h"

namespace bolt::audio {

void registerAudioTypes() { AudioSource::reflect(); }

}  // namespace bolt::audio
