#pragma once
// Every key the game keeps in the progress store, with its type and the default its readers pass.
// Game code reads and writes progress only through these: `keys::Score.add(20)`,
// `keys::Level(12).set(1)`, `keys::CurrentLevel.get(1)` for a reader with another default.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/store/progress_service.h"

namespace bolt::base {

/// An integer key and its usual default; `Name` is a string_view for fixed keys, a string for
/// composed ones. Every call goes to the live engine's store.
template <class Name>
struct BasicIntKey {
  Name name;
  int32_t def = 0;

  int32_t get() const { return store::progress().getInt(name, def); }
  /// For a reader whose default differs from the key's usual one.
  int32_t get(int32_t readerDefault) const { return store::progress().getInt(name, readerDefault); }
  void set(int32_t value) const { store::progress().setInt(name, value); }
  /// Reads (with the usual default), adds and writes back; returns the new value. Saturates
  /// at the int32 limits instead of wrapping, so a balance never flips sign.
  int32_t add(int32_t delta) const {
    const int64_t sum = int64_t{get()} + delta;
    const auto value = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
    set(value);
    return value;
  }
  bool has() const { return store::progress().has(name); }
};

/// A float key; absent reads as `def`.
template <class Name>
struct BasicFloatKey {
  Name name;
  float def = 0.0f;

  float get() const { return store::progress().getFloat(name, def); }
  float get(float readerDefault) const { return store::progress().getFloat(name, readerDefault); }
  void set(float value) const { store::progress().setFloat(name, value); }
  bool has() const { return store::progress().has(name); }
};

/// A string key; absent reads as "".
template <class Name>
struct BasicStringKey {
  Name name;

  std::string get() const { return store::progress().getString(name); }
  std::string get(std::string_view readerDefault) const { return store::progress().getString(name, readerDefault); }
  void set(std::string_view value) const { store::progress().setString(name, value); }
  bool has() const { return store::progress().has(name); }
};

namespace keys {

using IntKey = BasicIntKey<std::string_view>;
using FloatKey = BasicFloatKey<std::string_view>;
using StringKey = BasicStringKey<std::string_view>;
using ComposedIntKey = BasicIntKey<std::string>;

/// The player's coin balance, shown on the main menu, in the hero shop and during a level; never reset.
inline constexpr IntKey Score{"Score"};
/// The level to play or being played, 1 to 40; per-level arrays are indexed with it minus 1. Kept across
/// restarts. The mission-text typer and the power-button choice read it with `get(1)`.
inline constexpr IntKey CurrentLevel{"CurrentLevel"};
/// The hero to play, 0 to 2; per-hero arrays are indexed with it directly. Kept across restarts.
inline constexpr IntKey CurrentItemInPlay{"CurrentItemInPlay"};
/// Which section of the level select to show, 1-based (the section shown is story - 1).
inline constexpr IntKey story{"story", 1};
/// 1 = music off; any other value = music on.
inline constexpr IntKey SoundVal{"SoundVal", 2};
/// Non-zero = the tutorial window was dismissed once and is not shown again.
inline constexpr IntKey Tutorial{"Tutorial"};
/// The chosen colour of every hero and vehicle: red 0, yellow 1, blue 2, green 3.
inline constexpr IntKey Material{"Material"};
/// The chosen profile picture, 0-based, in the profile panel's portrait arrays.
inline constexpr IntKey CurrentProfile{"CurrentProfile"};
/// Non-zero = the player has confirmed a name; the main menu stops asking for one.
inline constexpr IntKey Name{"Name"};
/// The player's name; "Player One" when the name was confirmed empty.
inline constexpr StringKey Textname{"Textname"};
/// The daily reward's state: empty, "Standby", or the time of day of the last claim.
inline constexpr StringKey _timer{"_timer"};
/// The date number of the last daily-reward claim.
inline constexpr IntKey _date{"_date"};
/// Where the hero spawner last placed the hero; written only, nothing reads it back.
inline constexpr FloatKey PlayerX{"PlayerX"};
inline constexpr FloatKey PlayerY{"PlayerY"};
inline constexpr FloatKey PlayerZ{"PlayerZ"};

/// "Level" + n: 1 = level n (1 to 40) is marked as passed; 0 or absent = not marked.
ComposedIntKey Level(int n);
/// "Stars" + n: the rating of the last completed run of level n, 1 to 3 (a lower one overwrites
/// a higher one); 0 or absent = no rating yet.
ComposedIntKey Stars(int n);
/// "item" + the name of a hero's shop model: 1 = that hero is owned.
ComposedIntKey item(std::string_view heroName);
/// "color1" to "color3" + hero 0's shop model name: 1 = colour n (1 to 3) of hero 0 is owned.
ComposedIntKey color(int n, std::string_view heroName);
/// "color4" to "color9", no suffix: 1 = owned; 4 to 6 are colours 1 to 3 of hero 1, 7 to 9 of hero 2.
ComposedIntKey color(int n);

}  // namespace keys

/// The shop model names of the three heroes.
inline constexpr std::string_view kHeroNames[] = {"t1", "t2", "t3"};

/// What holds from the first start: every hero is owned ("item" + name = 1). Handed to the
/// store at every open, which writes those that are absent.
inline constexpr store::Seed kFirstStartSeeds[] = {{"itemt1", 1}, {"itemt2", 1}, {"itemt3", 1}};
inline std::span<const store::Seed> firstStartSeeds() { return kFirstStartSeeds; }

}  // namespace bolt::base
