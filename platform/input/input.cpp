/*
 * Turns SDL events into per-frame state for keys, pointers, text, gamepads and named axes and
 * buttons. handleEvent passes presses to switches and gathers movement, pointer and text events in
 * pending buffers; pollInput then publishes them under a new frame number, which the down and up
 * queries compare against. Named axes and buttons are worked out last in the poll, since they read
 * the devices. On-screen controls feed in by name or through a virtual pad merged with the real
 * ones. The named states point into bindings_, so replacing the bindings means rebuilding them.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace bolt::input {

// Serves both plugged-in pads and virtualPad_. The virtual one keeps a null controller and
// instance -1 and stays out of pads_, so SDL events and closing pass it by.
struct Input::Pad {
  // Opened by openPad and closed by closePad or ~Input; Pad itself does not close it.
  SDL_GameController* controller = nullptr;
  int32_t instance = -1;
  std::array<Switch, SDL_CONTROLLER_BUTTON_MAX> buttons{};
  // From -1 to 1 with no dead zone applied; updateAxis does that, because each binding has its
  // own.
  std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
};

namespace {

// Lands on the target and does not overshoot: 0.9 towards 1 with step 0.25 gives 1, and 0 towards
// -1 gives -0.25. A step of 0 leaves the value where it is.
float moveTowards(float from, float to, float step) {
  if (std::abs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Compares magnitudes but keeps the sign: 0.3 and -0.8 give -0.8. On a tie the first argument
// wins.
float largest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

// The range of int16_t is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
float stickValue(int16_t v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// keys_ gets one switch for each entry of allKeys(), and keyIndex gives the position in it.
Input::Input(Bindings bindings)
    : bindings_(std::move(bindings)), keys_(allKeys().size()), virtualPad_(std::make_unique<Pad>()) {
  rebuildStates();
}

Input::~Input() {
  // Controllers are closed before their subsystem shuts down, and that shutdown happens only if
  // enableGamepads succeeded, to balance its one start.
  for (auto& p : pads_) SDL_GameControllerClose(p->controller);
  if (gamepadsEnabled_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Input::setBindings(Bindings bindings) {
  // The old states point into the vectors replaced here, so the rebuild has to follow before
  // anything reads a state.
  bindings_ = std::move(bindings);
  rebuildStates();
}

void Input::rebuildStates() {
  // Virtual-only names survive a rebind: on-screen controls made them and still feed them.
  std::vector<std::pair<std::string, float>> virtualAxes;
  for (const auto& a : axes_)
    if (!a.binding) virtualAxes.emplace_back(a.name, a.virtualValue);
  std::vector<std::string> virtualButtons;
  for (const auto& b : buttons_)
    if (!b.binding) virtualButtons.push_back(b.name);
  // The virtual-only names had to be copied out first, since clearing destroys them.
  axes_.clear();
  buttons_.clear();
  axisIndex_.clear();
  buttonIndex_.clear();
  for (const auto& a : bindings_.axes) {
    axisIndex_.emplace(a.name, axes_.size());
    // `a` must be a reference to the element in bindings_; the address of a loop copy would
    // dangle. The index holds positions instead of pointers, so it survives the growth of axes_.
    axes_.push_back(AxisState{.name = a.name, .binding = &a});
  }
  for (const auto& b : bindings_.buttons) {
    buttonIndex_.emplace(b.name, buttons_.size());
    buttons_.push_back(ButtonState{.name = b.name, .binding = &b});
  }
  // If the new bindings now define the name, this finds that bound state and hands it the value;
  // otherwise the name comes back without a binding.
  for (auto& [name, value] : virtualAxes) axisOrNew(name).virtualValue = value;
  for (auto& name : virtualButtons) buttonOrNew(name);
}

// Feed a frame's events in before pollInput, which publishes what has gathered here.
void Input::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: keyEvent(e.key); break;
    case SDL_TEXTINPUT:
      if (textInput_) pendingText_.push_back(TextEvent{TextEvent::Kind::Text, e.text.text});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
      // Sums all motion between two polls, so moves of 3 and 4 pixels give 7. It counts for a
      // captured pointer too, while positions are reported only for a free one.
      pendingMouseDelta_ += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      if (!pointerCaptured())
        pendingPointers_.push_back({0, PointerPhase::Move, Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int button = e.button.button - 1;  // SDL counts from 1 (left)
      if (button >= 0 && button < kMouseButtons) {
        // Mouse buttons live in the same switch table as keys, which lets a binding list "mouse 0"
        // beside "left ctrl".
        if (e.type == SDL_MOUSEBUTTONDOWN) pressKey(mouseCode(button));
        else releaseKey(mouseCode(button));
      }
      // Only the left button acts as pointer 0; the others are seen as keys alone.
      if (button == 0) {
        // A captured pointer sits in the middle of the window, as the UI sees it.
        const Vec2 at = pointerCaptured() ? viewSize_ * 0.5f : Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        pendingPointers_.push_back({0, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, at});
      }
      break;
    }
    case SDL_MOUSEWHEEL: pendingWheel_ += e.wheel.preciseY; break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window: 0.5 across a view 800 wide is 400.
      const Vec2 at(e.tfinger.x * viewSize_.x, e.tfinger.y * viewSize_.y);
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A second "down" for a finger already tracked is ignored, so each id gets one Down before
        // its Up.
        if (it != fingers_.end()) break;
        // Counting starts at 1 because 0 is the mouse. With fingers 1 and 2 down, lifting the
        // first frees 1 for the next touch.
        int id = 1;  // the lowest free pointer id, so ids stay small
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
        fingers_.emplace(e.tfinger.fingerId, id);
        pendingPointers_.push_back({id, PointerPhase::Down, at});
      } else if (it != fingers_.end()) {
        // The id is read before the erase below invalidates `it`. Moves and lifts of a finger with
        // no recorded "down" are dropped.
        pendingPointers_.push_back({it->second, e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move, at});
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
      }
      break;
    }
    // `which` is a device index in the added event but an instance id in the removed one and in
    // the button and axis events, so openPad and closePad take different numbers.
    case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: closePad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Events from pads that are not open here are ignored, and the range test keeps the index
      // inside the array.
      if (Pad* p = pad(e.cbutton.which); p && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
        Switch& s = p->buttons[e.cbutton.button];
        if (e.type == SDL_CONTROLLERBUTTONDOWN) s.press();
        else s.release();
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* p = pad(e.caxis.which); p && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) p->axes[e.caxis.axis] = stickValue(e.caxis.value);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        viewSize_ = Vec2(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2));
      // Releases the window never sees would leave keys stuck down.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything();
      break;
    default: break;
  }
}

// While text input is on, an editing key gives a text event and also presses its switch. Typed
// characters come separately, as SDL_TEXTINPUT.
void Input::keyEvent(const SDL_KeyboardEvent& e) {
  const bool down = e.type == SDL_KEYDOWN;
  if (textInput_ && down) {
    // Editing keys repeat while held, as in any text box.
    using K = TextEvent::Kind;
    std::optional<K> kind;
    switch (e.keysym.sym) {
      case SDLK_BACKSPACE: kind = K::Backspace; break;
      case SDLK_DELETE: kind = K::Delete; break;
      case SDLK_LEFT: kind = K::Left; break;
      case SDLK_RIGHT: kind = K::Right; break;
      case SDLK_HOME: kind = K::Home; break;
      case SDLK_END: kind = K::End; break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: kind = K::Submit; break;
      case SDLK_ESCAPE: kind = K::Cancel; break;
      default: break;
    }
    if (kind) pendingText_.push_back(TextEvent{*kind, {}});
  }
  // Must stay below the text part: a held Backspace keeps deleting, while its switch sees only the
  // first press.
  if (e.repeat) return;
  if (down) pressKey(e.keysym.sym);
  else releaseKey(e.keysym.sym);
}

// Covers the switches that real devices drive. The virtual pad is driven by calls, not window
// events, and is left as it is.
void Input::releaseEverything() {
  for (Switch& s : keys_) s.release();
  for (auto& p : pads_)
    for (Switch& s : p->buttons) s.release();
}

// Meant to run once per frame: another call would publish empty movement and move the frame number
// on, ending the down and up answers of the frame.
void Input::pollInput(Engine& engine) {
  log_ = &engine.log();
  // Raised first, so that the switches and button stamps set below carry the number that queries
  // compare with.
  ++frame_;
  for (Switch& s : keys_) s.poll(frame_);
  for (auto& p : pads_)
    for (Switch& s : p->buttons) s.poll(frame_);
  for (Switch& s : virtualPad_->buttons) s.poll(frame_);
  mouseDelta_ = pendingMouseDelta_;
  pendingMouseDelta_ = Vec2(0);
  wheelDelta_ = pendingWheel_;
  pendingWheel_ = 0;
  // Swapping lets the two vectors trade their storage back and forth without new allocations; the
  // clear then drops last frame's events.
  pointerEvents_.swap(pendingPointers_);
  pendingPointers_.clear();
  // The last mouse event of the frame decides the position. Fingers, with ids from 1, do not move
  // it.
  for (const PointerEvent& p : pointerEvents_)
    if (p.id == 0) mousePosition_ = p.position;
  textEvents_.swap(pendingText_);
  pendingText_.clear();

  // Input runs on real time, so axes still move while the game is paused (time scale 0).
  const float dt = engine.time().unscaledDeltaTime;
  // Comes after the polls and deltas above, which both updates read.
  for (AxisState& a : axes_) updateAxis(a, dt);
  for (ButtonState& b : buttons_) updateButton(b);
}

// Key input is smoothed in a.keyboard, which carries over between frames. With sensitivity and
// gravity 3 and dt 0.1, holding a key gives 0.3, 0.6, 0.9, 1; letting go gives 0.7, 0.4, 0.1, 0.
// Stick and mouse are not smoothed.
void Input::updateAxis(AxisState& a, float dt) {
  float value = 0, raw = 0;
  if (const AxisBinding* b = a.binding) {
    auto anyHeld = [this](const std::vector<KeyCode>& ks) {
      return std::any_of(ks.begin(), ks.end(), [this](KeyCode k) { return key(k); });
    };
    // Opposite keys held together cancel to 0, so the axis falls back at its gravity.
    const float target = (anyHeld(b->positive) ? 1.0f : 0.0f) - (anyHeld(b->negative) ? 1.0f : 0.0f);
    if (target != 0) {
      // A negative product means the value still lies on the other side. From 0.6 with target -1
      // and a step of 0.3, snap gives -0.3 in this frame; without it the result would be 0.3.
      if (b->snap && a.keyboard * target < 0) a.keyboard = 0;
      a.keyboard = moveTowards(a.keyboard, target, b->sensitivity * dt);
    } else {
      a.keyboard = moveTowards(a.keyboard, 0, b->gravity * dt);
    }
    if (std::abs(a.keyboard) < b->dead) a.keyboard = 0;
    value = a.keyboard;
    raw = target;
    if (b->gamepadAxis >= 0) {
      float pad = gamepadAxis(b->gamepadAxis);
      // Cut off without rescaling: at 0.19, a stick at 0.18 reads 0 and one at 0.2 stays 0.2. The
      // raw value gets the same cut.
      if (std::abs(pad) < b->gamepadDead) pad = 0;
      if (b->gamepadInvert) pad = -pad;
      value = largest(value, pad);
      raw = largest(raw, pad);
    }
    if (!b->mouse.empty()) {
      // SDL counts y downwards, so it is turned to make up positive. Whatever is neither "x" nor
      // "y" means the wheel; the parser lets no other word through.
      const float moved = b->mouse == "x" ? mouseDelta_.x : b->mouse == "y" ? -mouseDelta_.y : wheelDelta_;
      // Not multiplied by dt, because the movement is already the amount for this frame.
      a.mouse = (b->mouseInvert ? -moved : moved) * b->sensitivity;
    }
  }
  a.sources = value;
  a.sourcesRaw = raw;
}

// Presses and releases are judged on all sources together: pressing a second bound key while the
// first is held gives no new down, and up comes only when the last one is let go.
void Input::updateButton(ButtonState& b) {
  b.virtualSwitch.poll(frame_);
  bool held = b.virtualSwitch.held();
  if (const ButtonBinding* bind = b.binding) {
    // When the mouse does not feed the bindings, its buttons are skipped here while ordinary keys
    // still count.
    for (KeyCode k : bind->keys) held = held || ((mouseFeedsBindings() || !isMouseCode(k)) && key(k));
    for (int g : bind->gamepad) held = held || gamepadButton(g);
  }
  if (held && !b.held) b.downFrame = frame_;
  if (!held && b.held) b.upFrame = frame_;
  b.held = held;
}

// Null for a code outside the key table, which the queries by code answer with false.
const Switch* Input::keySwitch(KeyCode k) const {
  const int i = keyIndex(k);
  return i < 0 ? nullptr : &keys_[static_cast<size_t>(i)];
}

// Gives -1 both for an unknown name, which is logged, and for a code without a switch, which is
// not.
int Input::keyIndexOrLog(std::string_view name) const {
  auto code = keyFromName(name);
  if (!code) {
    warnOnce("key", name);
    return -1;
  }
  return keyIndex(*code);
}

bool Input::key(std::string_view name) const {
  const int i = keyIndexOrLog(name);
  return i >= 0 && keys_[static_cast<size_t>(i)].held();
}
bool Input::keyDown(std::string_view name) const {
  const int i = keyIndexOrLog(name);
  return i >= 0 && keys_[static_cast<size_t>(i)].down(frame_);
}
bool Input::keyUp(std::string_view name) const {
  const int i = keyIndexOrLog(name);
  return i >= 0 && keys_[static_cast<size_t>(i)].up(frame_);
}
bool Input::key(KeyCode k) const {
  const Switch* s = keySwitch(k);
  return s && s->held();
}
bool Input::keyDown(KeyCode k) const {
  const Switch* s = keySwitch(k);
  return s && s->down(frame_);
}
bool Input::keyUp(KeyCode k) const {
  const Switch* s = keySwitch(k);
  return s && s->up(frame_);
}

// Keys outside the table are dropped silently, so any SDL key code may be passed in.
void Input::pressKey(KeyCode k) {
  if (const int i = keyIndex(k); i >= 0) keys_[static_cast<size_t>(i)].press();
}
void Input::releaseKey(KeyCode k) {
  if (const int i = keyIndex(k); i >= 0) keys_[static_cast<size_t>(i)].release();
}

// An unknown name is logged once and gives null. The pointer goes into axes_, so it must not be
// kept across a rebuild or the adding of a name.
const Input::AxisState* Input::findAxis(std::string_view name) const {
  auto it = axisIndex_.find(std::string(name));
  if (it == axisIndex_.end()) {
    warnOnce("axis", name);
    return nullptr;
  }
  return &axes_[it->second];
}

const Input::ButtonState* Input::findButton(std::string_view name) const {
  auto it = buttonIndex_.find(std::string(name));
  if (it == buttonIndex_.end()) {
    warnOnce("button", name);
    return nullptr;
  }
  return &buttons_[it->second];
}

Input::AxisState& Input::axisOrNew(std::string_view name) {
  // One call both looks up and inserts. The size passed is the position the new state is about to
  // take; for a known name emplace changes nothing and the old position is used.
  auto [it, added] = axisIndex_.emplace(std::string(name), axes_.size());
  // Left without a binding, which is how rebuildStates recognises a virtual-only name.
  if (added) axes_.push_back(AxisState{.name = std::string(name)});
  return axes_[it->second];
}

Input::ButtonState& Input::buttonOrNew(std::string_view name) {
  auto [it, added] = buttonIndex_.emplace(std::string(name), buttons_.size());
  if (added) buttons_.push_back(ButtonState{.name = std::string(name)});
  return buttons_[it->second];
}

// The mouse's part is added when read: the pointer can be released after the poll, by the
// capture rule that runs first in the frame, and the frame's readers must see the release.
float Input::axis(std::string_view name) const {
  const AxisState* a = findAxis(name);
  if (!a) return 0.0f;
  // The strongest source wins and nothing is added up: keys at 0.3, mouse at 1.2 and an on-screen
  // stick at -0.5 give 1.2. No clamp follows, so a mouse can take the result past 1.
  return largest(largest(a->sources, mouseFeedsBindings() ? a->mouse : 0.0f), a->virtualValue);
}
// Differs from axis() only in the key part, which jumps straight to -1, 0 or 1.
float Input::axisRaw(std::string_view name) const {
  const AxisState* a = findAxis(name);
  if (!a) return 0.0f;
  return largest(largest(a->sourcesRaw, mouseFeedsBindings() ? a->mouse : 0.0f), a->virtualValue);
}
// The value stays until the next call, as polling does not reset it, so a control must send 0 when
// let go. A new name is created on the spot.
void Input::setVirtualAxis(std::string_view name, float value) {
  // At once rather than from the next poll: on-screen sticks move during this frame's input
  // routing, and whoever reads the axis later in the frame should see where the finger is.
  axisOrNew(name).virtualValue = std::isfinite(value) ? value : 0.0f;
}

bool Input::button(std::string_view name) const {
  const ButtonState* b = findButton(name);
  return b && b->held;
}
bool Input::buttonDown(std::string_view name) const {
  const ButtonState* b = findButton(name);
  // The stamp is compared with the current frame, so the answer holds until the next poll without
  // any flag to clear.
  return b && b->downFrame == frame_;
}
bool Input::buttonUp(std::string_view name) const {
  const ButtonState* b = findButton(name);
  return b && b->upFrame == frame_;
}
// Shows in button() only after the next pollInput, unlike a virtual axis, which can be read at
// once.
void Input::pressVirtualButton(std::string_view name) { buttonOrNew(name).virtualSwitch.press(); }
void Input::releaseVirtualButton(std::string_view name) { buttonOrNew(name).virtualSwitch.release(); }

// Asks without logging, unlike axis(), so it suits checking for optional names.
bool Input::hasAxis(std::string_view name) const { return axisIndex_.count(std::string(name)) != 0; }
bool Input::hasButton(std::string_view name) const { return buttonIndex_.count(std::string(name)) != 0; }

// Bound names come first, in the order of the bindings, then the virtual-only ones.
std::vector<std::string> Input::axisNames() const {
  std::vector<std::string> out;
  for (const auto& a : axes_) out.push_back(a.name);
  return out;
}
std::vector<std::string> Input::buttonNames() const {
  std::vector<std::string> out;
  for (const auto& b : buttons_) out.push_back(b.name);
  return out;
}

// Queries tend to run every frame, so each missing name is reported once. The kind is part of the
// key: an axis and a button of the same name each get their own message.
void Input::warnOnce(std::string_view what, std::string_view name) const {
  std::string key = std::string(what) + ":" + std::string(name);
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  if (log_) log_->print("input: no {} called '{}'", what, name);
}

// Mouse, text, pads

void Input::setPointerLocked(bool locked) {
  pointerLocked_ = locked;
  applyPointer();
}

void Input::setPointerVisible(bool visible) {
  pointerVisible_ = visible;
  applyPointer();
}

void Input::setPointerReleased(bool released) {
  // Lets a caller repeat the same state every frame without further SDL calls.
  if (released == pointerReleased_) return;
  pointerReleased_ = released;
  applyPointer();
}

// Works out both SDL settings afresh from the stored flags, so the setters may be called in any
// order.
void Input::applyPointer() {
  // Without video there is no pointer to change, but the flags are kept.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_SetRelativeMouseMode(pointerCaptured() ? SDL_TRUE : SDL_FALSE);
  // A released pointer shows even when the lock hid it: it is there to be pointed with.
  SDL_ShowCursor(pointerVisible_ || (pointerLocked_ && pointerReleased_) ? SDL_ENABLE : SDL_DISABLE);
}

void Input::setTextInput(bool on) {
  if (on == textInput_) return;
  // Set even without video, since handleEvent and keyEvent go by this flag.
  textInput_ = on;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
}

bool Input::enableGamepads(Log& log) {
  // Repeated calls must not start the subsystem again: SDL counts starts, and the destructor makes
  // one matching shutdown.
  if (gamepadsEnabled_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log.print("input: no gamepads: {}", SDL_GetError());
    return false;
  }
  gamepadsEnabled_ = true;
  log_ = &log;
  // Pads already plugged in also arrive as "added" events at the next pump.
  return true;
}

void Input::openPad(int deviceIndex) {
  if (!gamepadsEnabled_ || !SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    if (log_) log_->print("input: gamepad {} cannot be opened: {}", deviceIndex, SDL_GetError());
    return;
  }
  // Device indices shift as pads come and go, so pads are kept by instance id, which later events
  // carry.
  const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (pad(id)) {
    // SDL counts opens of one device, so this gives back only the extra one and the stored pad
    // goes on working.
    SDL_GameControllerClose(c);  // the same pad reported twice (start-up and the added event)
    return;
  }
  auto p = std::make_unique<Pad>();
  p->controller = c;
  p->instance = id;
  pads_.push_back(std::move(p));
  if (log_) log_->info("input: gamepad connected: {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
}

// Buttons held on the pad vanish with it, so a bound button that nothing else holds reports its
// release at the next poll.
void Input::closePad(int32_t instanceId) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const auto& p) { return p->instance == instanceId; });
  if (it == pads_.end()) return;
  // The handle is closed before the erase, which destroys the Pad that holds it.
  SDL_GameControllerClose((*it)->controller);
  pads_.erase(it);
  if (log_) log_->info("input: gamepad disconnected");
}

Input::Pad* Input::pad(int32_t instanceId) {
  for (auto& p : pads_)
    if (p->instance == instanceId) return p.get();
  return nullptr;
}

// All pads count as one, the virtual pad included. An index out of range reads as not held.
bool Input::gamepadButton(int button) const {
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
  const auto i = static_cast<size_t>(button);
  return virtualPad_->buttons[i].held() || std::any_of(pads_.begin(), pads_.end(), [&](const auto& p) { return p->buttons[i].held(); });
}

// Judged pad by pad: a press on one counts even while another holds the same button, whereas
// buttonDown looks at the combined state.
bool Input::gamepadButtonDown(int button) const {
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
  const auto i = static_cast<size_t>(button);
  return virtualPad_->buttons[i].down(frame_) ||
         std::any_of(pads_.begin(), pads_.end(), [&](const auto& p) { return p->buttons[i].down(frame_); });
}

// The strongest deflection among all pads, with no dead zone applied.
float Input::gamepadAxis(int axis) const {
  if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return 0;
  float v = virtualPad_->axes[static_cast<size_t>(axis)];
  for (const auto& p : pads_) v = largest(v, p->axes[static_cast<size_t>(axis)]);
  return v;
}

void Input::pressVirtualPadButton(int button) {
  if (button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX) virtualPad_->buttons[static_cast<size_t>(button)].press();
}

void Input::releaseVirtualPadButton(int button) {
  if (button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX) virtualPad_->buttons[static_cast<size_t>(button)].release();
}

void Input::setVirtualPadAxis(int axis, float value) {
  // Finiteness is tested first because clamp would let NaN through. Infinity also becomes 0, not
  // 1.
  if (axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX)
    virtualPad_->axes[static_cast<size_t>(axis)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

Input& install(Engine& engine, std::shared_ptr<Input> input) {
  // `input` is moved away here, so the code below uses the returned reference.
  Input& ref = engine.setSystemService<Input>(std::move(input));
  // Set now so that a wrong name asked for before the first poll can be logged.
  ref.log_ = &engine.log();
  return ref;
}

}  // namespace bolt::input
