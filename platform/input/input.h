#pragma once
// Input: keys, virtual axes and buttons, the mouse, touch pointers and gamepads, frame by frame.
#include <SDL_events.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/bindings.h"
#include "platform/input/switch.h"

namespace bolt::input {

class Input;
/// Makes `input` the engine's input service and adds it as a system (after the window); one
/// installed over an earlier one takes its place.
Input& install(Engine& engine, std::shared_ptr<Input> input);

/// A pointer the UI can follow: the mouse (id 0) or one finger (ids from 1).
enum class PointerPhase { Down, Move, Up };
struct PointerEvent {
  int id = 0;
  PointerPhase phase = PointerPhase::Down;
  Vec2 position{0};  ///< window pixels, origin top-left
};

/// Editing keys and typed text while a text field listens (SDL text input).
struct TextEvent {
  enum class Kind { Text, Backspace, Delete, Left, Right, Home, End, Submit, Cancel };
  Kind kind = Kind::Text;
  std::string text;  ///< UTF-8, for Kind::Text
};

/// The input service and system. Every source (SDL events from the window, the automation
/// driver, on-screen controls) only queues presses and values; `pollInput`, at the start of
/// each frame, turns them into that frame's state, so every component in a frame sees the
/// same answers. Install with `install`; it must come after the window among the systems.
/// All calls on the main thread.
class Input : public System {
 public:
  explicit Input(Bindings bindings = Bindings::defaults());
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  /// Replaces the bindings; states of axes and buttons start over.
  void setBindings(Bindings bindings);
  const Bindings& bindings() const { return bindings_; }

  /// Takes one SDL event (the window's event listener calls this; tests may too).
  void handleEvent(const SDL_Event& e);
  void pollInput(Engine& engine) override;

  // Keys (by name: "e", "return", "left shift", "mouse 0" ...)
  /// Held this frame; an unknown name is logged once and reads false.
  bool key(std::string_view name) const;
  bool keyDown(std::string_view name) const;
  bool keyUp(std::string_view name) const;
  bool key(KeyCode k) const;
  bool keyDown(KeyCode k) const;
  bool keyUp(KeyCode k) const;
  /// Queues a press or release as if it came from the keyboard (the driver's `key`).
  void pressKey(KeyCode k);
  void releaseKey(KeyCode k);

  // Virtual axes and buttons
  /// The axis value this frame, -1 .. 1 (mouse axes are deltas and may exceed that). Every
  /// source counts and the one of largest magnitude wins. Unknown names read 0 (logged once).
  float axis(std::string_view name) const;
  /// As `axis` with keys giving exactly -1, 0 or 1 (no smoothing).
  float axisRaw(std::string_view name) const;
  /// Sets the value of the axis's virtual source (on-screen joystick, track pad, the driver's
  /// `axis`); it counts at once and stays until set again. A new name makes a virtual-only axis.
  void setVirtualAxis(std::string_view name, float value);
  bool button(std::string_view name) const;
  bool buttonDown(std::string_view name) const;
  bool buttonUp(std::string_view name) const;
  /// The button's virtual source (on-screen buttons, the driver's `button`); a new name makes
  /// a virtual-only button. A press and release before the next frame still shows as a tap.
  void pressVirtualButton(std::string_view name);
  void releaseVirtualButton(std::string_view name);
  /// Names bound in the bindings or made by a virtual source.
  bool hasAxis(std::string_view name) const;
  bool hasButton(std::string_view name) const;
  std::vector<std::string> axisNames() const;
  std::vector<std::string> buttonNames() const;

  // Mouse and pointers
  Vec2 mousePosition() const { return mousePosition_; }
  /// Movement during the last frame in pixels (relative movement while the pointer is captured).
  Vec2 mouseDelta() const { return mouseDelta_; }
  float wheelDelta() const { return wheelDelta_; }
  /// Pointer events that arrived before this frame, in order (the UI routes them).
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
  /// Queues a pointer event as if it came from the window (tests, the driver).
  void injectPointer(PointerEvent e) { pendingPointers_.push_back(e); }
  /// Pointer lock, as the game asks for it (the hero in play): the pointer is held in the
  /// window, hidden, and its movements become deltas (SDL relative mode when there is a
  /// window; headless the state is only kept).
  void setPointerLocked(bool locked);
  bool pointerLocked() const { return pointerLocked_; }
  void setPointerVisible(bool visible);
  bool pointerVisible() const { return pointerVisible_; }
  /// Frees a locked pointer for a while without forgetting the lock (a key held, a panel
  /// open): it shows, moves over the UI, and its movement, wheel and buttons stop feeding the
  /// bound axes and buttons until the release ends. Without a lock it changes nothing.
  void setPointerReleased(bool released);
  bool pointerReleased() const { return pointerReleased_; }
  /// Locked and not released: the mouse steers the game rather than a pointer.
  bool pointerCaptured() const { return pointerLocked_ && !pointerReleased_; }
  /// Whether the mouse feeds the bound axes and buttons: always, except while a locked
  /// pointer is released (then it is the UI's).
  bool mouseFeedsBindings() const { return !(pointerLocked_ && pointerReleased_); }
  /// The window's size in pixels, for turning finger positions into pixels.
  void setViewSize(Vec2 size) { viewSize_ = size; }
  Vec2 viewSize() const { return viewSize_; }

  // Text
  /// Asks SDL for text events (the on-screen keyboard on a phone) while a field is focused.
  void setTextInput(bool on);
  bool textInput() const { return textInput_; }
  const std::vector<TextEvent>& textEvents() const { return textEvents_; }
  void injectText(TextEvent e) { pendingText_.push_back(std::move(e)); }

  // Gamepads
  /// Opens SDL's game controller subsystem so pads are found and hot-plugged (windowed runs).
  /// Returns false with SDL's reason in the log when it cannot.
  bool enableGamepads(Log& log);
  int gamepadCount() const { return static_cast<int>(pads_.size()); }
  /// Held on any pad (SDL_GameControllerButton).
  bool gamepadButton(int button) const;
  /// Went down this frame on some pad.
  bool gamepadButtonDown(int button) const;
  /// The largest-magnitude value of that axis (-1 .. 1) over the pads.
  float gamepadAxis(int axis) const;
  /// The virtual pad (the driver's `gamepad`): one more pad that every pad query counts, with
  /// no device behind it (not in `gamepadCount`). Its presses show from the next frame, as a
  /// real pad's do; an axis value stays until set again. Out-of-range buttons and axes are ignored.
  void pressVirtualPadButton(int button);
  void releaseVirtualPadButton(int button);
  void setVirtualPadAxis(int axis, float value);

  /// The frame number of the last poll (starts at 1).
  uint64_t frame() const { return frame_; }

 private:
  friend Input& install(Engine& engine, std::shared_ptr<Input> input);
  struct AxisState {
    std::string name{};
    const AxisBinding* binding = nullptr;  // null for virtual-only axes
    float keyboard = 0;                    // the smoothed key value
    float sources = 0, sourcesRaw = 0;     // keys and pad at the last poll
    float mouse = 0;                       // the mouse's part, counted only while it feeds bindings
    float virtualValue = 0;
  };
  struct ButtonState {
    std::string name{};
    const ButtonBinding* binding = nullptr;
    Switch virtualSwitch{};
    bool held = false;
    uint64_t downFrame = 0, upFrame = 0;
  };
  struct Pad;

  const Switch* keySwitch(KeyCode k) const;
  int keyIndexOrLog(std::string_view name) const;
  const AxisState* findAxis(std::string_view name) const;
  const ButtonState* findButton(std::string_view name) const;
  AxisState& axisOrNew(std::string_view name);
  ButtonState& buttonOrNew(std::string_view name);
  void rebuildStates();
  void updateAxis(AxisState& a, float dt);
  void updateButton(ButtonState& b);
  void openPad(int deviceIndex);
  void closePad(int32_t instanceId);
  Pad* pad(int32_t instanceId);
  void releaseEverything();
  void warnOnce(std::string_view what, std::string_view name) const;
  void keyEvent(const SDL_KeyboardEvent& e);

  Bindings bindings_;
  std::vector<Switch> keys_;
  std::vector<AxisState> axes_;
  std::vector<ButtonState> buttons_;
  std::unordered_map<std::string, size_t> axisIndex_, buttonIndex_;
  std::vector<std::unique_ptr<Pad>> pads_;
  std::unique_ptr<Pad> virtualPad_;
  bool gamepadsEnabled_ = false;

  uint64_t frame_ = 0;
  Vec2 mousePosition_{0}, mouseDelta_{0}, pendingMouseDelta_{0};
  float wheelDelta_ = 0, pendingWheel_ = 0;
  std::vector<PointerEvent> pointerEvents_, pendingPointers_;
  std::vector<TextEvent> textEvents_, pendingText_;
  std::unordered_map<int64_t, int> fingers_;  // SDL finger id -> pointer id
  void applyPointer();
  bool pointerLocked_ = false, pointerVisible_ = true, pointerReleased_ = false, textInput_ = false;
  Vec2 viewSize_{1280, 720};
  Log* log_ = nullptr;
  mutable std::vector<std::string> warned_;
};

}  // namespace bolt::input
