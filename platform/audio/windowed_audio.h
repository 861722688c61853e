#pragma once
// Audio for a windowed run: the SDL_mixer output.
#include <filesystem>

namespace bolt {
class Engine;
}

namespace bolt::audio {

class AudioSystem;

/// Installs the engine's audio with the SDL_mixer output (a null one, with a log line, when no
/// device opens). The mix holds while the engine hears the window is out of focus (the app
/// feeds that from the window's events: app/window_focus.h).
AudioSystem& installWindowedAudio(Engine& engine, const std::filesystem::path& contentRoot);

}  // namespace bolt::audio
