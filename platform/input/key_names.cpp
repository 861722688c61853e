/*
 * Builds one table, on first use, that ties key names to codes and codes to dense positions, then
 * answers the lookups from it. The constructor first gathers names and codes in a list and then
 * derives the two maps and the code list from it, so a position means the same key in each.
 * Lookups only read the table, and an unknown name or code gives an empty result or -1 rather than
 * an error.
 */
#include "platform/input/key_names.h"

#include <SDL_keycode.h>

#include <string>
#include <unordered_map>
#include <utility>

namespace bolt::input {

namespace {

struct KeyTable {
  std::vector<std::pair<std::string, KeyCode>> entries;
  // The keys are views into the strings of `entries`, so once this is filled `entries` must not
  // grow and the table must not be copied.
  std::unordered_map<std::string_view, KeyCode> byName;
  std::unordered_map<KeyCode, int> index;
  std::vector<KeyCode> codes;

  void add(std::string name, KeyCode code) { entries.emplace_back(std::move(name), code); }

  KeyTable() {
    for (char c = 'a'; c <= 'z'; ++c) add(std::string(1, c), static_cast<KeyCode>(c));  // SDLK_a.. are the letters
    for (char c = '0'; c <= '9'; ++c) add(std::string(1, c), static_cast<KeyCode>(c));
    const std::pair<const char*, KeyCode> named[] = {
        {"space", SDLK_SPACE},         {"return", SDLK_RETURN},       {"escape", SDLK_ESCAPE},
        {"backspace", SDLK_BACKSPACE}, {"tab", SDLK_TAB},             {"delete", SDLK_DELETE},
        {"insert", SDLK_INSERT},       {"home", SDLK_HOME},           {"end", SDLK_END},
        {"page up", SDLK_PAGEUP},      {"page down", SDLK_PAGEDOWN},  {"up", SDLK_UP},
        {"down", SDLK_DOWN},           {"left", SDLK_LEFT},           {"right", SDLK_RIGHT},
        {"left shift", SDLK_LSHIFT},   {"right shift", SDLK_RSHIFT},  {"left ctrl", SDLK_LCTRL},
        {"right ctrl", SDLK_RCTRL},    {"left alt", SDLK_LALT},       {"right alt", SDLK_RALT},
        {"caps lock", SDLK_CAPSLOCK},  {"pause", SDLK_PAUSE},         {"-", SDLK_MINUS},
        {"=", SDLK_EQUALS},            {"[", SDLK_LEFTBRACKET},       {"]", SDLK_RIGHTBRACKET},
        {"\\", SDLK_BACKSLASH},        {";", SDLK_SEMICOLON},         {"'", SDLK_QUOTE},
        {",", SDLK_COMMA},             {".", SDLK_PERIOD},            {"/", SDLK_SLASH},
        {"`", SDLK_BACKQUOTE},         {"enter", SDLK_KP_ENTER},      {"[+]", SDLK_KP_PLUS},
        {"[-]", SDLK_KP_MINUS},        {"[*]", SDLK_KP_MULTIPLY},     {"[/]", SDLK_KP_DIVIDE},
        {"[.]", SDLK_KP_PERIOD},
    };
    for (auto [name, code] : named) add(name, code);
    // Listed from 0 to 9 so that the loop index is the digit in the name: `keypad[3]` becomes
    // "[3]".
    const KeyCode keypad[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                              SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
    for (int i = 0; i < 10; ++i) add("[" + std::to_string(i) + "]", keypad[i]);
    const KeyCode function[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
    for (int i = 0; i < 12; ++i) add("f" + std::to_string(i + 1), function[i]);
    // Mouse codes run from -1 down to -5; being negative, they cannot clash with SDL's key codes.
    for (int i = 0; i < kMouseButtons; ++i) add("mouse " + std::to_string(i), mouseCode(i));

    // The map keys view the strings in `entries`, which no longer grows.
    for (const auto& [name, code] : entries) {
      byName.emplace(name, code);
      // The size of `codes` before the push is this entry's own position: "a" gets 0, "0" gets 26,
      // "space" gets 36. `keyName` relies on this to index `entries`.
      index.emplace(code, static_cast<int>(codes.size()));
      codes.push_back(code);
    }
  }
};

const KeyTable& table() {
  static const KeyTable t;
  return t;
}

}  // namespace

std::optional<KeyCode> keyFromName(std::string_view name) {
  const auto& t = table();
  auto it = t.byName.find(name);
  if (it == t.byName.end()) return std::nullopt;
  return it->second;
}

// The returned view points into the static table, so it outlives the call.
std::string_view keyName(KeyCode code) {
  const auto& t = table();
  auto it = t.index.find(code);
  return it == t.index.end() ? std::string_view() : std::string_view(t.entries[static_cast<size_t>(it->second)].first);
}

const std::vector<KeyCode>& allKeys() { return table().codes; }

int keyIndex(KeyCode code) {
  const auto& t = table();
  auto it = t.index.find(code);
  return it == t.index.end() ? -1 : it->second;
}

}  // namespace bolt::input
