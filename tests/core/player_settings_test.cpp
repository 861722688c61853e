// The settings file beside the key bindings: read back exactly, and every bad value falls back
// to its default alone, with a log line saying where.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/player_settings.h"
#include "tests/support/temp_dir.h"

namespace bolt {
namespace {

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PlayerSettings, AnAbsentFileIsWrittenWithTheDefaultsAndAChangedOneReadsBack) {
  test::TempDir dir;
  Log log;
  log.echo = false;
  // Neither the folder nor the file exists yet: loading makes both, and the absence is not worth a
  // log line.
  EXPECT_EQ(loadPlayerSettings(dir / "boltcity", log), PlayerSettings{});
  EXPECT_TRUE(std::filesystem::exists(dir / "boltcity" / kSettingsFileName));
  EXPECT_TRUE(log.lines().empty());

  // The first set differs from the defaults in every member, so a member left unsaved would show.
  // The second takes the ends of the volume range and a size of 0 by 0, which is how "desktop" is
  // held in memory.
  for (const PlayerSettings& mine : {PlayerSettings{0.3f, 0.75f, true, 1600, 900}, PlayerSettings{0, 1, false, 0, 0}}) {
    ASSERT_TRUE(savePlayerSettings(dir / "boltcity", mine));
    const PlayerSettings back = loadPlayerSettings(dir / "boltcity", log);
    EXPECT_FLOAT_EQ(back.musicVolume, mine.musicVolume);
    EXPECT_FLOAT_EQ(back.effectsVolume, mine.effectsVolume);
    EXPECT_EQ(back.fullscreen, mine.fullscreen);
    EXPECT_EQ(back.windowWidth, mine.windowWidth);
    EXPECT_EQ(back.windowHeight, mine.windowHeight);
  }
  EXPECT_TRUE(log.lines().empty());
  // Looks at the file left by the last save, the one with the 0 by 0 size.
  EXPECT_NE(readFile(dir / "boltcity" / kSettingsFileName).find(R"("resolution": "desktop")"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "boltcity" / "settings.json.tmp")) << "written aside, then renamed";
}

TEST(PlayerSettings, EachBadValueKeepsItsDefaultAndIsLogged) {
  struct Case {
    const char* text;
    const char* logged;  // empty: nothing to report
    PlayerSettings expected;
  };
  const PlayerSettings d{};
  // A bad member does not spoil its neighbours: with music at 1.5 and effects at 0.2, music stays
  // at 1 and 0.2 is taken. Text that does not parse yields nothing, so the 0.2 before the missing
  // brace is dropped.
  const Case cases[] = {
      {R"({"musicVolume": 0.5})", "", {0.5f, 1, false, 1280, 720}},
      {R"({"musicVolume": 1.5, "effectsVolume": 0.2})", "/musicVolume: expected a volume from 0 to 1", {1, 0.2f, false, 1280, 720}},
      {R"({"effectsVolume": -0.1})", "/effectsVolume: expected a volume", d},
      {R"({"effectsVolume": "loud"})", "/effectsVolume: expected a volume", d},
      {R"({"fullscreen": 1})", "/fullscreen: expected true or false", d},
      {R"({"resolution": "800x600", "fullscreen": true})", "", {1, 1, true, 800, 600}},
      {R"({"resolution": "100x100"})", "/resolution: expected \"desktop\" or a size", d},
      {R"({"resolution": "1280 x 720"})", "/resolution: expected", d},
      {R"({"resolution": "1280x720x2"})", "/resolution: expected", d},
      {R"({"resolution": 1280})", "/resolution: expected", d},
      {R"({"musicVolum": 0.2})", "/musicVolum: unknown member", d},
      {R"({"musicVolume": 0.2)", "malformed JSON; using the defaults", d},
      {R"([0.2])", "expected an object", d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Log log;
    log.echo = false;
    // The last argument only labels the log lines; the text comes from the case and no file is
    // read.
    const PlayerSettings s = parsePlayerSettings(c.text, log, "cfg/settings.json");
    EXPECT_FLOAT_EQ(s.musicVolume, c.expected.musicVolume);
    EXPECT_FLOAT_EQ(s.effectsVolume, c.expected.effectsVolume);
    EXPECT_EQ(s.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(s.windowWidth, c.expected.windowWidth);
    EXPECT_EQ(s.windowHeight, c.expected.windowHeight);
    if (*c.logged == '\0') {
      // The message is built only when the check fails, so `lines()[0]` is not read from an empty
      // log.
      EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    } else {
      // Must be an assertion that stops the test, as the checks below index the first line.
      // Exactly one line also means that one fault is not reported twice.
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find("cfg/settings.json: "), std::string::npos) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
    }
  }
}

TEST(PlayerSettings, TheFolderServiceWritesOnlyWhenItHasAFolder) {
  test::TempDir dir;
  Log log;
  log.echo = false;
  // An empty path means no folder: saving then changes only the settings in memory, and logs
  // nothing about it.
  SettingsFolder none({}, PlayerSettings{});
  none.save(PlayerSettings{0.5f}, log);
  EXPECT_FLOAT_EQ(none.settings().musicVolume, 0.5f) << "kept for the run";
  SettingsFolder kept(dir / "cfg", PlayerSettings{});
  kept.save(PlayerSettings{0.4f}, log);
  // Reads through the file, not through `kept`, so it shows that the value reached the disk and
  // that the missing folder was made.
  EXPECT_FLOAT_EQ(loadPlayerSettings(dir / "cfg", log).musicVolume, 0.4f);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace bolt
