/*
 * Chooses the output before installing the audio system, which is handed ownership of it; a mixer
 * that fails to open is logged here rather than reported to the caller.
 */
#include "platform/audio/windowed_audio.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_mixer_output.h"
#include "platform/core/engine.h"

namespace bolt::audio {

AudioSystem& installWindowedAudio(Engine& engine, const std::filesystem::path& contentRoot) {
  std::unique_ptr<AudioOutput> output;
  if (auto mixer = SdlMixerOutput::open(); mixer) {
    output = std::move(*mixer);
  } else {
    engine.log().print("audio: {}; playing silently", mixer.error());
    output = std::make_unique<NullOutput>();
  }
  return AudioSystem::install(engine, contentRoot, std::move(output));
}

}  // namespace bolt::audio
