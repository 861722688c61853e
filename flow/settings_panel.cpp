/*
 * Drives the settings panel: a press copies the current values, alters the copy, puts it in force,
 * saves it and redraws the labels. Volumes and display go through change(), while keys, pad
 * buttons and mouse options go through rebind(); both finish in refresh(). Rebinding is a small
 * state machine spread over frames. beginCapture records the row and the frame, update() polls the
 * input on later frames, and endCapture empties capturing_, which is what marks that no capture is
 * running.
 */
#include "flow/settings_panel.h"

#include <SDL_gamecontroller.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/scene_refs.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/bindings.h"
#include "platform/input/input.h"
#include "platform/render/window.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace bolt::flow {

namespace {

SettingsFolder& folderOf(Engine& engine) {
  // The fallback folder has an empty path and default settings; rebind() takes an empty path to
  // mean that there is nowhere to write.
  return engine.require<SettingsFolder>("settings", "app::installGameServices (a SettingsFolder service)",
                                        [] { return std::make_shared<SettingsFolder>(std::filesystem::path{}, PlayerSettings{}); });
}

// Rounds to the nearest whole number: 0.996 reads 100%, where a bare cast would give 99%.
std::string percent(float v) { return fmt::format("{}%", static_cast<int>(std::lround(v * 100))); }

std::string upper(std::string_view s) {
  std::string out(s);
  // The parameter is unsigned because toupper is undefined for negative values other than EOF,
  // which a plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// stepResolution finds the current size by comparing this text with the entries of `resolutions`,
// so both must use the same form, such as "1280x720".
std::string resolutionText(const PlayerSettings& s) {
  return s.desktopSized() ? "desktop" : fmt::format("{}x{}", s.windowWidth, s.windowHeight);
}

/// What a row binds: a button, or the positive or negative keys of an axis ("Horizontal+").
struct Action {
  std::string name;
  int axisEnd = 0;  // +1, -1, or 0 for a button
};

// "Horizontal-" becomes {"Horizontal", -1} and "Jump" becomes {"Jump", 0}. A button whose own name
// ends in + or - would be read as an axis.
Action actionOf(std::string_view row) {
  if (!row.empty() && (row.back() == '+' || row.back() == '-'))
    return Action{std::string(row.substr(0, row.size() - 1)), row.back() == '+' ? 1 : -1};
  return Action{std::string(row), 0};
}

// The result points into `b`, so it lasts no longer than that object, and edits through it change
// `b` itself. It is null when the action does not exist there.
std::vector<input::KeyCode>* keysOf(input::Bindings& b, const Action& a) {
  if (a.axisEnd == 0) {
    auto* button = b.button(a.name);
    return button ? &button->keys : nullptr;
  }
  auto* axis = b.axis(a.name);
  if (!axis) return nullptr;
  return a.axisEnd > 0 ? &axis->positive : &axis->negative;
}

/// What a row shows for a key or pad control: the file's name, shortened where it would not fit.
std::string shown(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kShort[] = {
      {"left ctrl", "L CTRL"},   {"right ctrl", "R CTRL"},   {"left shift", "L SHIFT"}, {"right shift", "R SHIFT"},
      {"left alt", "L ALT"},     {"right alt", "R ALT"},     {"mouse 0", "MOUSE L"},    {"mouse 1", "MOUSE R"},
      {"mouse 2", "MOUSE M"},    {"leftshoulder", "LB"},     {"rightshoulder", "RB"},   {"leftstick", "L STICK"},
      {"rightstick", "R STICK"}, {"leftx", "L STICK X"},     {"lefty", "L STICK Y"},    {"rightx", "R STICK X"},
      {"righty", "R STICK Y"},   {"lefttrigger", "LT"},      {"righttrigger", "RT"},
  };
  // The match is exact and case-sensitive; a name outside the table is only put in upper case, so
  // "space" gives "SPACE".
  for (auto [from, to] : kShort)
    if (name == from) return std::string(to);
  return upper(name);
}

std::string keysText(const std::vector<input::KeyCode>& keys) {
  std::string out;
  for (input::KeyCode k : keys) out += (out.empty() ? "" : " / ") + shown(input::keyName(k));
  return out.empty() ? "-" : out;
}

std::string padText(const input::Bindings& b, const Action& a) {
  if (a.axisEnd != 0) {
    const auto* axis = b.axis(a.name);
    // A negative gamepadAxis stands for no pad control. The pad axis belongs to the whole axis, so
    // its + and - rows show the same text.
    if (!axis || axis->gamepadAxis < 0) return "-";
    return shown(SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis->gamepadAxis)));
  }
  const auto* button = b.button(a.name);
  std::string out;
  if (button)
    for (int g : button->gamepad)
      out += (out.empty() ? "" : " / ") + shown(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(g)));
  return out.empty() ? "-" : out;
}

/// One key does one thing: a key given to an action leaves every other list it was in.
void takeKeyFromOthers(input::Bindings& b, input::KeyCode k, const std::vector<input::KeyCode>* keep) {
  auto strip = [&](std::vector<input::KeyCode>& keys) {
    // The list to spare is recognised by address, not by content, so `keep` must point into this
    // same `b`.
    if (&keys != keep) std::erase(keys, k);
  };
  for (auto& axis : b.axes) {
    strip(axis.positive);
    strip(axis.negative);
  }
  for (auto& button : b.buttons) strip(button.keys);
}

bool bound(const input::Bindings& b, const Action& a) { return a.axisEnd == 0 ? b.button(a.name) != nullptr : b.axis(a.name) != nullptr; }

}  // namespace

void applyPlayerSettings(Engine& engine, const PlayerSettings& s) {
  auto& audio = audio::AudioSystem::of(engine);
  audio.setGroupVolume(audio::VolumeGroup::Music, s.musicVolume);
  audio.setGroupVolume(audio::VolumeGroup::Effects, s.effectsVolume);
  auto* window = engine.service<render::Window>();
  // The volumes are already set at this point, so they take effect without a window as well.
  if (!window) return;
  const render::Size size = s.desktopSized() ? window->desktopSize() : render::Size{s.windowWidth, s.windowHeight};
  window->setWindowedSize(size.width, size.height);
  window->setFullscreen(s.fullscreen);
}

void SettingsPanel::start() {
  base::setShown(Prompt, false);
  refresh();
}

void SettingsPanel::Open() {
  base::setShown(Window, true);
  refresh();
}

void SettingsPanel::Close() {
  // Ended first, so that a key pressed after closing is not taken as the answer for a row no
  // longer on view.
  endCapture();
  base::setShown(Window, false);
}

void SettingsPanel::change(PlayerSettings s) {
  // The order matters: refresh() reads volumes and fullscreen back from the services and the
  // resolution from the folder, so both must hold the new values before it runs.
  applyPlayerSettings(engine(), s);
  folderOf(engine()).save(s, engine().log());
  refresh();
}

// `volume` is a pointer to member, which lets one body serve both volumes; the other fields of the
// copy go back unchanged.
void SettingsPanel::stepVolume(float PlayerSettings::*volume, float by) {
  PlayerSettings s = folderOf(engine()).settings();
  // Whole steps, so ten presses down from 100% land exactly on 0.
  const float steps = std::round((s.*volume + by) / volumeStep);
  // With a step of 0.1, 0.72 + 0.1 is 8.2 steps, rounded to 8 and stored as 0.8, so an off-step
  // value snaps to the grid. Going up from 1.0 gives 11 steps and is cut back to 1.0.
  s.*volume = std::clamp(steps * volumeStep, 0.0f, 1.0f);
  change(s);
}

void SettingsPanel::MusicDown() { stepVolume(&PlayerSettings::musicVolume, -volumeStep); }
void SettingsPanel::MusicUp() { stepVolume(&PlayerSettings::musicVolume, volumeStep); }
void SettingsPanel::EffectsDown() { stepVolume(&PlayerSettings::effectsVolume, -volumeStep); }
void SettingsPanel::EffectsUp() { stepVolume(&PlayerSettings::effectsVolume, volumeStep); }

void SettingsPanel::ToggleFullscreen() {
  PlayerSettings s = folderOf(engine()).settings();
  // F11 and Alt+Enter switch the window too: the switch starts from what the window shows.
  const auto* window = engine().service<render::Window>();
  s.fullscreen = !(window ? window->fullscreen() : s.fullscreen);
  change(s);
}

void SettingsPanel::stepResolution(int by) {
  // An empty list would otherwise make n zero and the remainder below undefined.
  if (resolutions.empty()) return;
  PlayerSettings s = folderOf(engine()).settings();
  const auto it = std::find(resolutions.begin(), resolutions.end(), resolutionText(s));
  const int n = static_cast<int>(resolutions.size());
  // When the current size is not in the list, the first press lands on an end: forwards -1 + 1 is
  // entry 0, backwards 0 - 1 wraps to the last entry.
  const int at = it == resolutions.end() ? (by > 0 ? -1 : 0) : static_cast<int>(it - resolutions.begin());
  // In C++ the remainder keeps the sign, hence the added n: with n = 4, at = 0 and by = -1, -1 % 4
  // is -1, plus 4 is 3, the last entry.
  const std::string& next = resolutions[static_cast<size_t>(((at + by) % n + n) % n)];
  // Wraps the entry in a one-field JSON text so that the settings parser interprets it; the
  // doubled braces are fmt's escape for single ones. Only width and height are copied out, because
  // the parsed object's other fields do not hold the player's values.
  PlayerSettings parsed = parsePlayerSettings(fmt::format(R"({{"resolution": "{}"}})", next), engine().log(), "the panel's resolutions");
  s.windowWidth = parsed.windowWidth;
  s.windowHeight = parsed.windowHeight;
  change(s);
}

void SettingsPanel::ResolutionPrev() { stepResolution(-1); }
void SettingsPanel::ResolutionNext() { stepResolution(1); }

void SettingsPanel::stepSensitivity(float by) {
  auto* in = engine().service<input::Input>();
  if (!in) return;
  input::Bindings b = in->bindings();
  // Each axis steps from its own value, so two differing sensitivities are not made equal,
  // although the label shows only Mouse X.
  for (const char* name : {"Mouse X", "Mouse Y"})
    if (auto* axis = b.axis(name)) {
      const float steps = std::round((axis->sensitivity + by) / sensitivityStep);
      // At 0.10 with a step of 0.02, one press up gives 6 steps, or 0.12. The limits apply after
      // the rounding, so a limit that is not a multiple of the step can still be reached.
      axis->sensitivity = std::clamp(steps * sensitivityStep, sensitivityMin, sensitivityMax);
    }
  rebind(b);
}

void SettingsPanel::SensitivityDown() { stepSensitivity(-sensitivityStep); }
void SettingsPanel::SensitivityUp() { stepSensitivity(sensitivityStep); }

void SettingsPanel::ToggleInvert() {
  auto* in = engine().service<input::Input>();
  if (!in) return;
  input::Bindings b = in->bindings();
  if (auto* y = b.axis("Mouse Y")) y->mouseInvert = !y->mouseInvert;
  rebind(b);
}

void SettingsPanel::Defaults() {
  endCapture();
  // Replaces the whole set, so mouse sensitivity and inversion are reset along with the keys and
  // pad buttons; volumes and display stay as they are.
  rebind(input::Bindings::defaults());
}

void SettingsPanel::rebind(const input::Bindings& b) {
  auto* in = engine().service<input::Input>();
  if (!in) return;
  // Put in force before saving: if the write fails, the error is logged and the new bindings still
  // apply for this session.
  in->setBindings(b);
  const auto& dir = folderOf(engine()).dir();
  if (!dir.empty())
    if (auto r = input::saveBindings(dir / input::kBindingsFileName, b); !r)
      engine().log().print("settings: cannot save the key bindings: {}", r.error());
  refresh();
}

void SettingsPanel::CaptureKey(std::string action) { beginCapture(std::move(action), false); }
void SettingsPanel::CapturePad(std::string action) { beginCapture(std::move(action), true); }

void SettingsPanel::beginCapture(std::string action, bool pad) {
  auto* in = engine().service<input::Input>();
  // Refuses a name the bindings do not have, and a pad capture for an axis end: "Horizontal+" can
  // take a key but not a pad button. A capture already running is left untouched by a refusal.
  if (!in || !bound(in->bindings(), actionOf(action)) || (pad && actionOf(action).axisEnd != 0)) {
    engine().log().print("{}: nothing to rebind for \"{}\"", object().path(), action);
    return;
  }
  capturing_ = std::move(action);
  capturingPad_ = pad;
  // The press that chose the row (Return, pad "a") is in this frame's input: it is not the answer.
  captureFrame_ = in->frame();
  base::setLabel(PromptText, fmt::format("Press a {} for {}\n(Escape or a tap cancels)", pad ? "pad button" : "key", upper(capturing_)));
  base::setShown(Prompt, true);
}

void SettingsPanel::CancelCapture() { endCapture(); }

void SettingsPanel::endCapture() {
  // Clearing the name is enough to stop update(); capturingPad_ and captureFrame_ keep old values
  // until the next beginCapture sets them.
  capturing_.clear();
  base::setShown(Prompt, false);
}

bool SettingsPanel::captureCancelled() const {
  // Used without a null check because update(), the caller, has already made sure that the service
  // exists.
  const auto* in = engine().service<input::Input>();
  if (in->keyDown("escape")) return true;
  return std::any_of(in->pointerEvents().begin(), in->pointerEvents().end(),
                     [](const input::PointerEvent& p) { return p.phase == input::PointerPhase::Down; });
}

void SettingsPanel::update() {
  auto* in = engine().service<input::Input>();
  if (capturing_.empty() || !in || in->frame() == captureFrame_) return;
  // Tested before the keys, so Escape cancels and cannot be bound from this panel.
  if (captureCancelled()) {
    // The same Escape must not also close the panel through its shortcut once the prompt is gone.
    if (auto* ui = engine().service<ui::UiSystem>()) (void)ui->claimShortcut(engine().time().frameCount);
    endCapture();
    return;
  }
  if (capturingPad_) capturePad();
  else captureKey();
}

void SettingsPanel::captureKey() {
  auto* in = engine().service<input::Input>();
  for (input::KeyCode k : input::allKeys()) {
    // Mouse codes are skipped because a pointer press means cancel. If several keys go down in one
    // frame, the first in allKeys() order wins.
    if (input::isMouseCode(k) || !in->keyDown(k)) continue;
    input::Bindings b = in->bindings();
    std::vector<input::KeyCode>* keys = keysOf(b, actionOf(capturing_));
    if (!keys) break;
    // Removed first so that the key cannot end up in the list twice: with keys A and B, pressing B
    // leaves A, which is then replaced, giving just B.
    std::erase(*keys, k);
    // The first keyboard key is the one the row changes; mouse buttons and later keys stay.
    auto first = std::find_if(keys->begin(), keys->end(), [](input::KeyCode c) { return !input::isMouseCode(c); });
    // With the left mouse button and left Ctrl bound, pressing F gives the mouse button and F. A
    // list without a keyboard key gets the new one at its front.
    if (first != keys->end()) *first = k;
    else keys->insert(keys->begin(), k);
    // Runs after the key has been placed, which is why this list has to be exempt.
    takeKeyFromOthers(b, k, keys);
    // Claimed for this frame so that the key just bound does not also act as a UI shortcut.
    if (auto* ui = engine().service<ui::UiSystem>()) (void)ui->claimShortcut(engine().time().frameCount);
    endCapture();
    rebind(b);
    return;
  }
}

void SettingsPanel::capturePad() {
  auto* in = engine().service<input::Input>();
  for (int g = 0; g < SDL_CONTROLLER_BUTTON_MAX; ++g) {
    if (!in->gamepadButtonDown(g)) continue;
    input::Bindings b = in->bindings();
    // The captured name serves directly as a button name, since beginCapture lets no axis end
    // through for the pad.
    auto* button = b.button(capturing_);
    if (!button) break;
    // Taken from all buttons first and then assigned, so one action holds it. Unlike keys, earlier
    // pad buttons are not kept: a list of 0 and 1 becomes just 3 when 3 is pressed.
    for (auto& other : b.buttons) std::erase(other.gamepad, g);
    button->gamepad = {g};
    if (auto* ui = engine().service<ui::UiSystem>()) (void)ui->claimShortcut(engine().time().frameCount);
    endCapture();
    rebind(b);
    return;
  }
}

void SettingsPanel::refresh() {
  // The stored settings supply the resolution, and the fullscreen state only when there is no
  // window; the volumes come from the audio system, so the labels show what is in force.
  const PlayerSettings& s = folderOf(engine()).settings();
  const auto& audio = audio::AudioSystem::of(engine());
  base::setLabel(MusicValue, percent(audio.groupVolume(audio::VolumeGroup::Music)));
  base::setLabel(EffectsValue, percent(audio.groupVolume(audio::VolumeGroup::Effects)));
  const auto* window = engine().service<render::Window>();
  base::setLabel(FullscreenValue, (window ? window->fullscreen() : s.fullscreen) ? "ON" : "OFF");
  base::setLabel(ResolutionValue, upper(resolutionText(s)));
  if (const auto* in = engine().service<input::Input>()) {
    const auto* x = in->bindings().axis("Mouse X");
    const auto* y = in->bindings().axis("Mouse Y");
    base::setLabel(SensitivityValue, x ? fmt::format("{:.2f}", x->sensitivity) : "-");
    base::setLabel(InvertValue, y && y->mouseInvert ? "ON" : "OFF");
  }
  refreshRows();
}

void SettingsPanel::refreshRows() {
  const auto* in = engine().service<input::Input>();
  Object* rows = Rows.get();
  if (!in || !rows) return;
  // A copy, because keysOf takes non-const bindings; nothing here changes it.
  input::Bindings b = in->bindings();
  for (Object* row : rows->children()) {
    const Action a = actionOf(row->name());
    // Set on each pass in both directions, so a hidden row returns once its action exists again.
    // Skipping unbound rows is also what allows keysOf to be dereferenced below.
    row->setActive(bound(b, a));
    if (!bound(b, a)) continue;
    if (Object* key = row->findChild("Key/Label"))
      if (auto* t = key->get<ui::Text>()) t->text = keysText(*keysOf(b, a));
    if (Object* pad = row->findChild("Pad/Label"))
      if (auto* t = pad->get<ui::Text>()) t->text = padText(b, a);
  }
}

// The step fields registered here are divisors in stepVolume and stepSensitivity, so a value
// supplied for them must not be zero, and sensitivityMin must not exceed sensitivityMax, as
// std::clamp requires.
void SettingsPanel::reflect() {
  Registry::get()
      .type<SettingsPanel>("SettingsPanel")
      .field("Window", &SettingsPanel::Window)
      .field("Rows", &SettingsPanel::Rows)
      .field("Prompt", &SettingsPanel::Prompt)
      .field("PromptText", &SettingsPanel::PromptText)
      .field("MusicValue", &SettingsPanel::MusicValue)
      .field("EffectsValue", &SettingsPanel::EffectsValue)
      .field("FullscreenValue", &SettingsPanel::FullscreenValue)
      .field("ResolutionValue", &SettingsPanel::ResolutionValue)
      .field("SensitivityValue", &SettingsPanel::SensitivityValue)
      .field("InvertValue", &SettingsPanel::InvertValue)
      .field("volumeStep", &SettingsPanel::volumeStep)
      .field("sensitivityStep", &SettingsPanel::sensitivityStep)
      .field("sensitivityMin", &SettingsPanel::sensitivityMin)
      .field("sensitivityMax", &SettingsPanel::sensitivityMax)
      .field("resolutions", &SettingsPanel::resolutions)
      .op("Open", &SettingsPanel::Open)
      .op("Close", &SettingsPanel::Close)
      .op("MusicDown", &SettingsPanel::MusicDown)
      .op("MusicUp", &SettingsPanel::MusicUp)
      .op("EffectsDown", &SettingsPanel::EffectsDown)
      .op("EffectsUp", &SettingsPanel::EffectsUp)
      .op("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
      .op("ResolutionPrev", &SettingsPanel::ResolutionPrev)
      .op("ResolutionNext", &SettingsPanel::ResolutionNext)
      .op("SensitivityDown", &SettingsPanel::SensitivityDown)
      .op("SensitivityUp", &SettingsPanel::SensitivityUp)
      .op("ToggleInvert", &SettingsPanel::ToggleInvert)
      .op("CaptureKey", &SettingsPanel::CaptureKey)
      .op("CapturePad", &SettingsPanel::CapturePad)
      .op("CancelCapture", &SettingsPanel::CancelCapture)
      .op("Defaults", &SettingsPanel::Defaults);
}

}  // namespace bolt::flow
