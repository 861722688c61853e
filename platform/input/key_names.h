#pragma once
// Key names: the words game code, bindings files and the driver use for keys and mouse buttons.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace bolt::input {

/// A key as the input layer knows it: an SDL key code (layout-mapped, so "e" is the key that
/// types an e) or, for mouse buttons, a negative code (`mouseCode`).
using KeyCode = int32_t;

constexpr KeyCode mouseCode(int button) { return -1 - button; }
constexpr bool isMouseCode(KeyCode k) { return k < 0; }
constexpr int mouseButtonOf(KeyCode k) { return -1 - k; }
inline constexpr int kMouseButtons = 5;

/// The code of a lower-case key name: "e", "6", "space", "return", "left shift", "up",
/// "f1", "[3]" (keypad), "enter" (keypad enter), "mouse 0" (left button) ... Names are matched
/// exactly; nullopt for a name the layer does not know.
std::optional<KeyCode> keyFromName(std::string_view name);
/// The name of a known code; empty for codes outside the table.
std::string_view keyName(KeyCode code);
/// Every known key code, in table order (mouse buttons last).
const std::vector<KeyCode>& allKeys();
/// Dense position of a known code in `allKeys()`, or -1.
int keyIndex(KeyCode code);

}  // namespace bolt::input
