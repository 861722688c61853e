#include "platform/audio/windowed_audio.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_mixer_output.h"
#include "platform/core/engine.h"
#include "platform/render/window.h"

namespace bolt::audio {

namespace {

/// Keeps the focus listener registered for as long as the engine lives.
struct FocusHook {
  render::Subscription subscription;
};

}  // namespace

AudioSystem& installWindowedAudio(Engine& engine, const std::filesystem::path& contentRoot) {
  std::unique_ptr<AudioOutput> output;
  if (auto mixer = SdlMixerOutput::open(); mixer) {
    output = std::move(*mixer);
  } else {
    engine.log().print("audio: {}; playing silently", mixer.error());
    output = std::make_unique<NullOutput>();
  }
  AudioSystem& audio = AudioSystem::install(engine, contentRoot, std::move(output));
  if (auto* window = engine.service<render::Window>())
    engine.setService(std::make_shared<FocusHook>(FocusHook{window->addEventListener(focusListener(engine))}));
  return audio;
}

}  // namespace bolt::audio
