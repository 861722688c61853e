#pragma once
// PointerCapture: the mouse turns the camera while the hero is in play and points at the UI
// whenever the player reaches for it (a key held, a panel open).
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace bolt::kits::combat {

/// The button that frees the captured pointer while held (bound to left alt by default).
inline constexpr const char* kFreePointerButton = "FreePointer";
/// Read where a player's own bindings file predates the button.
inline constexpr const char* kFreePointerFallbackKey = "left alt";

/// Marks a UI object (usually a panel's canvas) for the capture rule: while it is laid out (it
/// and its parents are active) it frees the pointer. With `freesPointer` off it does the
/// opposite: a full-screen overlay that stops pointers over the middle of the screen (a flash,
/// a frame) is then not taken for a panel.
class PointerPanel : public Component {
 public:
  bool freesPointer = true;
  static void reflect();
};

/// Whether a panel is up that the player needs the pointer for. A panel is a laid-out object
/// marked by a PointerPanel, or, unmarked, whatever stops or takes a pointer over the middle of
/// the screen, where a captured pointer sits as the UI sees it, unless that is an on-screen game
/// control (the touch kit's pad, stick and buttons are play, not a panel). The full-screen
/// backdrops of the pause, revive, result and briefing panels are all found this way. False
/// without a UI system. Lays the UI out for the screen first.
bool pointerPanelOpen(Engine& engine);

/// Whether the hero is in play: the object the player controller made the hero in play
/// (`GlobalConditions::mainPlayer`) still exists and is active.
bool heroInPlay();

/// The capture rule, an engine system that runs after the input and the UI each frame (install
/// it after both). While a hero is in play it locks and hides the pointer (the lock the hero's
/// spawn asks for), and gives the lock up when the hero leaves play; a lock asked for by anyone
/// else (the menu's LockMouseC) is left to its owner. Each frame it releases the locked pointer
/// while the "FreePointer" button is held or a panel is open, so the pointer shows and the mouse
/// no longer turns the camera; pad and touch axes turn it either way. Headless runs keep the same
/// state without a window.
class PointerCapture : public System {
 public:
  void pollInput(Engine& engine) override;

 private:
  bool lockedForHero_ = false;
};

/// Adds the capture rule to the engine's systems (once; a second call returns the first).
PointerCapture& installPointerCapture(Engine& engine);

}  // namespace bolt::kits::combat
