#pragma once
// Audio for a windowed run: the SDL_mixer output and the focus pause, in one call.
#include <filesystem>

namespace bolt {
class Engine;
}

namespace bolt::audio {

class AudioSystem;

/// Installs the engine's audio with the SDL_mixer output (a null one, with a log line, when no
/// device opens) and, when the engine has a window, pauses the mix while the window has no
/// focus. Call after the window service is installed.
AudioSystem& installWindowedAudio(Engine& engine, const std::filesystem::path& contentRoot);

}  // namespace bolt::audio
