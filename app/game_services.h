#pragma once
// The game's set of engine services, installed in one place: by the runner for a run, and by
// the test fixture (tests/support/game_services.h) for tests.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/input/bindings.h"
#include "platform/net/address_opener.h"
#include "platform/net/reachability.h"
#include "platform/net/service_urls.h"

namespace bolt::render {
class Renderer;
class Window;
}  // namespace bolt::render

namespace bolt::store {
class ProgressStore;
}

namespace bolt::app {

enum class AdsProvider { Scripted, Desktop };

/// What differs in the game's service set from one run to another: the back-ends. Every
/// default is a headless run's, which is also what the test fixture installs.
struct ServiceChoices {
  /// A windowed run's window and its GL renderer, opened by the caller; without both, the null
  /// renderer.
  std::shared_ptr<render::Window> window;
  std::shared_ptr<render::Renderer> renderer;
  /// The key bindings when there is no `configDir`.
  input::Bindings bindings = input::Bindings::defaults();
  /// The player's settings folder: the bindings (input.json) and the other settings
  /// (settings.json) are read from it at start-up, applied, and written back when the settings
  /// panel changes them. Empty: `bindings` and the default settings, nothing written.
  std::filesystem::path configDir;
  /// The progress store the caller opened; null: an in-memory one with the first-start seeds.
  std::shared_ptr<store::ProgressStore> store;
  AdsProvider ads = AdsProvider::Scripted;
  /// A run without a window must never start a browser: it records what the game opens.
  net::AddressOpener::Mode opener = net::AddressOpener::Mode::Record;
  /// Reachability forced from the start; empty: detected from the machine.
  std::optional<net::Reachability> network;
  net::ServiceUrls urls;
  /// The content folder: build list, scenes, templates, materials, sounds and animations.
  std::filesystem::path contentDir;
  /// Sound through the SDL_mixer device (paused while the window has no focus); otherwise the
  /// null output, which still keeps every voice's state.
  bool deviceAudio = false;
  /// Colliders, triggers and the navmesh drawn as lines from the first frame (F3 toggles it).
  bool debugView = false;
};

/// Installs the game's whole service set on a fresh engine, in the order the frame needs it:
/// the window first among the systems (its events are pumped before anything reads input),
/// then input and the UI, the progress store, the network services, rewarded videos, toasts,
/// physics, navigation, the debug view, the kits' rosters and the hero's state, and the
/// content (scene library, materials, audio, animation clips). Call before any scene loads.
/// An error when the content folder holds no valid build list.
Result<void> installGameServices(Engine& engine, ServiceChoices choices);

/// The content part of the set over `contentDir`: the scene library (build list, scenes,
/// templates), materials, audio (through the device, or the null output) and animation
/// clips, replacing earlier ones. A test with a content folder of its own installs it again
/// over that folder. An error when the folder holds no valid build list.
Result<void> installContent(Engine& engine, const std::filesystem::path& contentDir, bool deviceAudio = false);

}  // namespace bolt::app
