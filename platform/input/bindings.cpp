/*
 * Turns the player's key, mouse and gamepad assignments into JSON text and back, and supplies a
 * built-in set when no usable file exists. Loading passes the file's text through one JSON parse
 * and then a Reader, which fills plain binding structs and remembers the first problem it meets; a
 * single problem rejects the whole text. Saving runs the other way and goes through a temporary
 * file. The built-in set also fills the gaps in a loaded one, matched by name.
 */
#include "platform/input/bindings.h"

#include <SDL_gamecontroller.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

#include <fmt/format.h>

namespace bolt::input {

namespace {

using Json = nlohmann::json;

// Dereferences the lookup unchecked, so it suits only names known to exist, such as the literals
// in defaults(). Text from a file goes through Reader::keys, which tests the result.
KeyCode key(std::string_view name) { return *keyFromName(name); }

// Reads one bindings file, keeping the JSON pointer of where it is for messages.
class Reader {
 public:
  // Empty while everything read so far is acceptable. Reading goes on after a problem, so whoever
  // uses the values must look here first, as parseBindings does.
  std::optional<std::string> error;

  // The first problem wins and later ones are dropped. A problem at the root has an empty path and
  // gets no prefix; elsewhere the text reads like "/axes/0/name: expected a name".
  void problem(const std::string& at, std::string message) {
    if (!error) error = (at.empty() ? "" : at + ": ") + std::move(message);
  }

  // False means only that `j` is no object and has no members to look up. An unknown member is
  // recorded but still gives true, so the caller carries on and the recorded error rejects the
  // text at the end.
  bool object(const Json& j, const std::string& at, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) {
      problem(at, "expected an object");
      return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (std::string_view a : allowed) known = known || it.key() == a;
      if (!known) problem(at + "/" + it.key(), "unknown member (a typo?)");
    }
    return true;
  }

  // `seen` is shared by the entries of one list, so it catches a name used twice there.
  std::string name(const Json& j, const std::string& at, std::set<std::string>& seen) {
    auto it = j.find("name");
    // The type is tested before get<std::string>(), which throws on any other JSON type.
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
      problem(at + "/name", "expected a name");
      return {};
    }
    std::string n = it->get<std::string>();
    if (!seen.insert(n).second) problem(at + "/name", fmt::format("'{}' is bound twice", n));
    return n;
  }

  // A missing member leaves `out` alone, so the initialiser in the struct acts as the default: an
  // axis without "gravity" keeps 3. flag() and keys() treat absence the same way.
  void number(const Json& j, const char* member, const std::string& at, float& out) {
    auto it = j.find(member);
    if (it == j.end()) return;
    if (!it->is_number() || it->get<double>() < 0) return problem(at + "/" + member, "expected a number of at least 0");
    // Past a float's range the value would read as infinity and every axis step would be NaN.
    if (it->get<double>() > std::numeric_limits<float>::max()) return problem(at + "/" + member, "number too large");
    out = it->get<float>();
  }

  void flag(const Json& j, const char* member, const std::string& at, bool& out) {
    auto it = j.find(member);
    if (it == j.end()) return;
    if (!it->is_boolean()) return problem(at + "/" + member, "expected true or false");
    out = it->get<bool>();
  }

  // Stops at the first bad entry, with the earlier ones already in `out`; the recorded error keeps
  // that partial list from being used. The path names the entry, as in "/buttons/2/keys/1".
  void keys(const Json& j, const char* member, const std::string& at, std::vector<KeyCode>& out) {
    auto it = j.find(member);
    if (it == j.end()) return;
    if (!it->is_array()) return problem(at + "/" + member, "expected a list of key names");
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string where = fmt::format("{}/{}/{}", at, member, i);
      const Json& k = (*it)[i];
      auto code = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
      if (!code) return problem(where, k.is_string() ? fmt::format("unknown key '{}'", k.get<std::string>()) : "expected a key name");
      out.push_back(*code);
    }
  }

  void padButtons(const Json& j, const std::string& at, std::vector<int>& out) {
    auto it = j.find("gamepad");
    if (it == j.end()) return;
    if (!it->is_array()) return problem(at + "/gamepad", "expected a list of gamepad button names");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& b = (*it)[i];
      // A value that is not a string becomes -1, which is also SDL's answer for an unknown name,
      // so one test below covers both.
      const int button = b.is_string() ? SDL_GameControllerGetButtonFromString(b.get<std::string>().c_str()) : -1;
      if (button < 0) return problem(fmt::format("{}/gamepad/{}", at, i), "unknown gamepad button (a, b, x, y, back, start, leftshoulder, ...)");
      out.push_back(button);
    }
  }

  // Starts from the struct's defaults and overwrites what the entry names. It returns a binding
  // even after a problem, possibly half filled.
  AxisBinding axis(const Json& j, const std::string& at, std::set<std::string>& seen) {
    AxisBinding a;
    if (!object(j, at, {"name", "positive", "negative", "gravity", "sensitivity", "dead", "snap", "gamepadAxis",
                        "gamepadInvert", "gamepadDead", "mouse", "mouseInvert"}))
      return a;
    a.name = name(j, at, seen);
    keys(j, "positive", at, a.positive);
    keys(j, "negative", at, a.negative);
    number(j, "gravity", at, a.gravity);
    number(j, "sensitivity", at, a.sensitivity);
    number(j, "dead", at, a.dead);
    number(j, "gamepadDead", at, a.gamepadDead);
    flag(j, "snap", at, a.snap);
    flag(j, "gamepadInvert", at, a.gamepadInvert);
    flag(j, "mouseInvert", at, a.mouseInvert);
    if (auto it = j.find("gamepadAxis"); it != j.end()) {
      a.gamepadAxis = it->is_string() ? SDL_GameControllerGetAxisFromString(it->get<std::string>().c_str()) : -1;
      // -1 also stands for "no gamepad axis", so without this report a misspelt name would quietly
      // turn the stick off.
      if (a.gamepadAxis < 0) problem(at + "/gamepadAxis", "unknown gamepad axis (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
    }
    if (auto it = j.find("mouse"); it != j.end()) {
      // "?" stands in for a value of the wrong type so that it fails the test below. An empty
      // string fails too: an axis without a mouse part has to leave the member out.
      a.mouse = it->is_string() ? it->get<std::string>() : "?";
      if (a.mouse != "x" && a.mouse != "y" && a.mouse != "wheel") problem(at + "/mouse", "expected \"x\", \"y\" or \"wheel\"");
    }
    return a;
  }

  // Both lists may be absent, which gives a button that no key or pad button presses.
  ButtonBinding button(const Json& j, const std::string& at, std::set<std::string>& seen) {
    ButtonBinding b;
    if (!object(j, at, {"name", "keys", "gamepad"})) return b;
    b.name = name(j, at, seen);
    keys(j, "keys", at, b.keys);
    padButtons(j, at, b.gamepad);
    return b;
  }
};

Json keyList(const std::vector<KeyCode>& keys) {
  // Made an array explicitly because a default Json is null, which Reader::keys would refuse as
  // not a list; no keys must give [].
  Json out = Json::array();
  for (KeyCode k : keys) out.push_back(std::string(keyName(k)));
  return out;
}

}  // namespace

Bindings Bindings::defaults() {
  Bindings b;
  // Gravity and sensitivity stay at the struct's 3 per second, so at 60 frames a second a held key
  // adds 0.05 a frame and reaches 1 after about 20 frames.
  AxisBinding horizontal{.name = "Horizontal", .positive = {key("d"), key("right")}, .negative = {key("a"), key("left")}};
  horizontal.gamepadAxis = SDL_CONTROLLER_AXIS_LEFTX;
  // A stick reports down as positive; the game's Vertical is positive forwards (up).
  AxisBinding vertical{.name = "Vertical", .positive = {key("w"), key("up")}, .negative = {key("s"), key("down")}};
  vertical.gamepadAxis = SDL_CONTROLLER_AXIS_LEFTY;
  vertical.gamepadInvert = true;
  // The right stick looks around as the mouse does, so a camera reads one pair of axes.
  AxisBinding lookX{.name = "Mouse X", .sensitivity = 0.1f, .dead = 0, .mouse = "x"};
  lookX.gamepadAxis = SDL_CONTROLLER_AXIS_RIGHTX;
  AxisBinding lookY{.name = "Mouse Y", .sensitivity = 0.1f, .dead = 0, .mouse = "y"};
  lookY.gamepadAxis = SDL_CONTROLLER_AXIS_RIGHTY;
  // Updating an axis turns the mouse's y around so that up is positive; the stick needs the same
  // turn to agree with it.
  lookY.gamepadInvert = true;
  b.axes = {horizontal, vertical, lookX, lookY,
            AxisBinding{.name = "Mouse ScrollWheel", .sensitivity = 0.1f, .dead = 0, .mouse = "wheel"}};
  // One key may serve several buttons, as left alt does for Fire2 and FreePointer; only the names
  // have to differ.
  b.buttons = {
      ButtonBinding{"Fire1", {key("left ctrl"), key("mouse 0")}, {SDL_CONTROLLER_BUTTON_A}},
      ButtonBinding{"Fire2", {key("left alt"), key("mouse 1")}, {SDL_CONTROLLER_BUTTON_B}},
      ButtonBinding{"Fire3", {key("left shift"), key("mouse 2")}, {SDL_CONTROLLER_BUTTON_X}},
      ButtonBinding{"Jump", {key("space")}, {SDL_CONTROLLER_BUTTON_Y}},
      ButtonBinding{"Guard", {key("q")}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}},
      ButtonBinding{"Dodge", {key("c")}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}},
      ButtonBinding{"Skill1", {key("1")}, {}},
      ButtonBinding{"Skill2", {key("2")}, {}},
      ButtonBinding{"Pause", {key("p")}, {SDL_CONTROLLER_BUTTON_START}},
      // Held: frees the captured pointer to reach on-screen buttons (the camera stops orbiting).
      ButtonBinding{"FreePointer", {key("left alt")}, {}},
  };
  return b;
}

// Goes by name alone: an entry that is present but has empty lists counts as named, so a player
// can switch a default off that way. A second call adds nothing.
void Bindings::addMissingDefaults() {
  const Bindings d = defaults();
  for (const AxisBinding& a : d.axes)
    if (!axis(a.name)) axes.push_back(a);
  for (const ButtonBinding& bb : d.buttons)
    if (!button(bb.name)) buttons.push_back(bb);
}

AxisBinding* Bindings::axis(std::string_view name) {
  // as_const selects the const overload; without it this would call itself forever. The cast is
  // sound because the object is not const here.
  return const_cast<AxisBinding*>(std::as_const(*this).axis(name));
}

ButtonBinding* Bindings::button(std::string_view name) {
  return const_cast<ButtonBinding*>(std::as_const(*this).button(name));
}

// The pointer goes into the vector, so adding or removing axes can leave it dangling. An unknown
// name gives null.
const AxisBinding* Bindings::axis(std::string_view name) const {
  for (const auto& a : axes)
    if (a.name == name) return &a;
  return nullptr;
}

const ButtonBinding* Bindings::button(std::string_view name) const {
  for (const auto& b : buttons)
    if (b.name == name) return &b;
  return nullptr;
}

Result<Bindings> parseBindings(std::string_view text) {
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("malformed JSON");
  Reader r;
  Bindings b;
  // Both lists are optional: "{}" parses to an empty set, which addMissingDefaults can then fill.
  if (r.object(j, "", {"axes", "buttons"})) {
    // Two sets, so an axis and a button may share a name.
    std::set<std::string> axisNames, buttonNames;
    if (auto it = j.find("axes"); it != j.end()) {
      if (!it->is_array()) r.problem("/axes", "expected a list");
      else
        for (size_t i = 0; i < it->size(); ++i) b.axes.push_back(r.axis((*it)[i], fmt::format("/axes/{}", i), axisNames));
    }
    if (auto it = j.find("buttons"); it != j.end()) {
      if (!it->is_array()) r.problem("/buttons", "expected a list");
      else
        for (size_t i = 0; i < it->size(); ++i)
          b.buttons.push_back(r.button((*it)[i], fmt::format("/buttons/{}", i), buttonNames));
    }
  }
  // Tested only after the whole walk; until here `b` may hold half-read entries.
  if (r.error) return fail(*r.error);
  return b;
}

// Must stay in step with Reader: a member written here but absent from its allowed lists would
// make the saved file fail to load.
std::string bindingsJson(const Bindings& b) {
  Json axes = Json::array();
  for (const AxisBinding& a : b.axes) {
    Json j{{"name", a.name}};
    if (!a.positive.empty()) j["positive"] = keyList(a.positive);
    if (!a.negative.empty()) j["negative"] = keyList(a.negative);
    j["gravity"] = a.gravity;
    j["sensitivity"] = a.sensitivity;
    j["dead"] = a.dead;
    j["snap"] = a.snap;
    // Without a pad axis the two settings that go with it are not written either, and read back as
    // defaults. The mouse part below works alike.
    if (a.gamepadAxis >= 0) {
      j["gamepadAxis"] = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a.gamepadAxis));
      j["gamepadInvert"] = a.gamepadInvert;
      j["gamepadDead"] = a.gamepadDead;
    }
    if (!a.mouse.empty()) {
      j["mouse"] = a.mouse;
      j["mouseInvert"] = a.mouseInvert;
    }
    axes.push_back(std::move(j));
  }
  Json buttons = Json::array();
  for (const ButtonBinding& bb : b.buttons) {
    Json pad = Json::array();
    for (int g : bb.gamepad) pad.push_back(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(g)));
    // nlohmann takes a braced list made up only of pairs that start with a string as an object,
    // hence members here and not nested arrays.
    buttons.push_back(Json{{"name", bb.name}, {"keys", keyList(bb.keys)}, {"gamepad", std::move(pad)}});
  }
  return Json{{"axes", std::move(axes)}, {"buttons", std::move(buttons)}}.dump(2) + "\n";
}

// An empty file ends as an error too, since empty text is not valid JSON. Messages gain the file's
// path in front of the JSON path.
Result<Bindings> loadBindings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  auto b = parseBindings(text.str());
  if (!b) return fail(file.string() + ": " + b.error());
  return b;
}

Result<void> saveBindings(const std::filesystem::path& file, const Bindings& b) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return fail(file.parent_path().string() + ": " + ec.message());
  // Written aside and renamed, so a crash mid-write never leaves half a file behind.
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    // The inner block closes the stream before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << bindingsJson(b);
    // Flushing brings write errors such as a full disk to light here. A failed open is caught as
    // well, because the stream then stays in a failed state.
    if (!out.flush()) return fail(temp.string() + ": cannot be written");
  }
  // The temporary file sits in the same folder, so this is a rename within one file system that
  // replaces the old file in one step on POSIX.
  std::filesystem::rename(temp, file, ec);
  if (ec) return fail(file.string() + ": " + ec.message());
  return {};
}

std::filesystem::path defaultConfigDir() {
  // Unset, empty and relative values all give an empty path, because a relative one would make the
  // place depend on the working directory. With XDG_CONFIG_HOME=conf and HOME=/home/player the
  // result is /home/player/.config/boltcity.
  auto absolute = [](const char* name) -> std::filesystem::path {
    const char* v = std::getenv(name);
    if (!v || !*v) return {};
    std::filesystem::path p(v);
    return p.is_absolute() ? p : std::filesystem::path{};
  };
  if (auto xdg = absolute("XDG_CONFIG_HOME"); !xdg.empty()) return xdg / "boltcity";
  if (auto home = absolute("HOME"); !home.empty()) return home / ".config" / "boltcity";
  return {};
}

Bindings loadOrCreateBindings(const std::filesystem::path& dir, Log& log) {
  const std::filesystem::path file = dir / kBindingsFileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    // A failed write is only logged; the game runs on the same defaults from memory.
    if (auto r = saveBindings(file, Bindings::defaults()); !r) log.print("input: cannot write the default key bindings: {}", r.error());
    return Bindings::defaults();
  }
  auto loaded = loadBindings(file);
  if (!loaded) {
    log.print("input: bad key bindings, using the defaults: {}", loaded.error());
    return Bindings::defaults();
  }
  // Changes the set in memory only; the player's file is not rewritten.
  loaded->addMissingDefaults();
  return std::move(*loaded);
}

}  // namespace bolt::input
