/*
 * Carries the player's settings between memory and a JSON file. Loading reads the whole file and
 * hands its text to the parser, which starts from the defaults and overwrites a value only once it
 * has passed its check, so one bad entry costs nothing but itself. Saving goes the other way: the
 * settings become text, the text goes to a temporary file, and a rename puts it in place. Problems
 * found while loading end in the log and not at the caller, while the write functions return their
 * error.
 */
#include "platform/core/player_settings.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace bolt {

namespace {

using Json = nlohmann::json;

// Both sides at 0 stand for the desktop's size, which is also what a default Size holds.
struct Size {
  int width = 0, height = 0;
};

/// "1280x720" or "desktop" (0 x 0); nothing for anything else or a side out of range.
std::optional<Size> parseResolution(std::string_view text) {
  // The one spelling that yields 0 x 0: a written "0x0" fails the lower bound below.
  if (text == "desktop") return Size{};
  // The first 'x' splits the text, so in "1280x720x2" the height part is "720x2" and is refused.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  Size s;
  auto side = [](std::string_view part, int& out) {
    // from_chars stops at the first character that is not part of the number, so success alone
    // would let "720p" through as 720; comparing `end` with the part's end refuses it. An empty
    // part or a number too big for int comes back as an error in `ec`.
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size() && out >= kMinWindowSide && out <= kMaxWindowSide;
  };
  if (!side(text.substr(0, x), s.width) || !side(text.substr(x + 1), s.height)) return std::nullopt;
  return s;
}

// Inverse of parseResolution for 0 x 0 and for sides within the accepted range.
std::string resolutionText(const PlayerSettings& s) {
  return s.desktopSized() ? "desktop" : fmt::format("{}x{}", s.windowWidth, s.windowHeight);
}

// Hundredths are all a volume needs, and the file then reads 0.8 rather than 0.800000011920929.
double hundredths(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

}  // namespace

PlayerSettings parsePlayerSettings(std::string_view text, Log& log, std::string_view where) {
  PlayerSettings s;
  // The false turns exceptions off: malformed text, empty text included, gives a discarded value
  // to test for.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log.print("settings: {}: {}; using the defaults", where, j.is_discarded() ? "malformed JSON" : "expected an object");
    return s;
  }
  // Only logs. The default survives because the caller then leaves `s` untouched.
  auto keep = [&](const std::string& member, std::string_view why) {
    log.print("settings: {}: /{}: {}; keeping the default", where, member, why);
  };
  auto volume = [&](const Json& v, const std::string& member, float& out) {
    // The kind is tested first because get<double>() throws on a value that is not a number. A
    // whole number such as 1 passes too.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 1)
      return keep(member, "expected a volume from 0 to 1");
    out = v.get<float>();
  };
  // Walks what the file holds instead of asking for known names, which is how a misspelt member
  // gets noticed. A member that is absent keeps its default without a log line.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& member = it.key();
    if (member == "musicVolume") {
      volume(*it, member, s.musicVolume);
    } else if (member == "effectsVolume") {
      volume(*it, member, s.effectsVolume);
    } else if (member == "fullscreen") {
      if (it->is_boolean()) s.fullscreen = it->get<bool>();
      else keep(member, "expected true or false");
    } else if (member == "resolution") {
      // A value that is not a string never reaches get<std::string>(), which would throw, and
      // shares the error message of a badly written size.
      auto size = it->is_string() ? parseResolution(it->get<std::string>()) : std::nullopt;
      if (!size) {
        keep(member, fmt::format("expected \"desktop\" or a size like \"1280x720\" (sides {} to {})", kMinWindowSide, kMaxWindowSide));
        continue;
      }
      // Width and height change together, so a refused size never leaves one new side beside one
      // default side.
      s.windowWidth = size->width;
      s.windowHeight = size->height;
    } else {
      log.print("settings: {}: /{}: unknown member (a typo?); ignored", where, member);
    }
  }
  return s;
}

std::string playerSettingsJson(const PlayerSettings& s) {
  // Volumes are rounded on the way out: 0.256 becomes 25.6, then 26, and is written as 0.26, which
  // is what the next load returns.
  return Json{{"musicVolume", hundredths(s.musicVolume)},
              {"effectsVolume", hundredths(s.effectsVolume)},
              {"fullscreen", s.fullscreen},
              {"resolution", resolutionText(s)}}
             .dump(2) +
         "\n";
}

Result<void> writeFileAtomically(const std::filesystem::path& file, std::string_view text) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return fail(file.parent_path().string() + ": " + ec.message());
  // The temporary file sits in the target's own folder because a rename cannot cross file systems.
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename. Truncating drops whatever an earlier
    // failed write left in the temporary file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here brings out a full disk while the old file is still intact. A failed open is
    // caught as well, since the stream stays in its failed state.
    if (!out.flush()) return fail(temp.string() + ": cannot be written");
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) return fail(file.string() + ": " + ec.message());
  return {};
}

PlayerSettings loadPlayerSettings(const std::filesystem::path& dir, Log& log) {
  const std::filesystem::path file = dir / kSettingsFileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    // A folder that cannot be written costs a log line only; the run goes on with the defaults.
    if (auto r = savePlayerSettings(dir, PlayerSettings{}); !r) log.print("settings: cannot write the defaults: {}", r.error());
    return PlayerSettings{};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log.print("settings: {}: cannot be read; using the defaults", file.string());
    return PlayerSettings{};
  }
  std::stringstream text;
  // An empty file leaves `text` empty, which the parser reports as malformed and answers with the
  // defaults.
  text << in.rdbuf();
  return parsePlayerSettings(text.str(), log, file.string());
}

Result<void> savePlayerSettings(const std::filesystem::path& dir, const PlayerSettings& s) {
  return writeFileAtomically(dir / kSettingsFileName, playerSettingsJson(s));
}

void SettingsFolder::save(const PlayerSettings& s, Log& log) {
  // Memory is updated before the disk, so the new settings hold for the rest of the run even when
  // the write fails.
  settings_ = s;
  if (dir_.empty()) return;
  if (auto r = savePlayerSettings(dir_, s); !r) log.print("settings: cannot save: {}", r.error());
}

}  // namespace bolt
