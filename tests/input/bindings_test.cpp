// The key-bindings settings file: written with the defaults when absent, read back exactly,
// and a bad file reported and replaced by the defaults for the run (the file is left alone).
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>

#include <fstream>
#include <sstream>

#include "platform/input/bindings.h"
#include "platform/input/input.h"
#include "tests/support/temp_dir.h"

namespace bolt::input {
namespace {

// Takes bindings through writing, parsing and loading in temporary folders, and compares the
// results field by field with expectSame. parseBindings and loadBindings hand an error back to the
// caller, while loadOrCreateBindings falls back to the defaults and puts the error in the log, so
// the log's lines show whether a file was accepted. Two tests go on to install an Input with the
// loaded or edited bindings and feed it SDL events, to show that the settings reach play. The last
// test changes the process environment and puts it back.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Order counts: the same entries in another order are a mismatch. The sizes are asserted before
// indexing, but a failed ASSERT leaves only this helper, and the calling test carries on. Numbers
// are compared exactly, so the file's text must preserve each float.
void expectSame(const Bindings& a, const Bindings& b) {
  ASSERT_EQ(a.axes.size(), b.axes.size());
  for (size_t i = 0; i < a.axes.size(); ++i) {
    const AxisBinding &x = a.axes[i], &y = b.axes[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.positive, y.positive) << x.name;
    EXPECT_EQ(x.negative, y.negative) << x.name;
    EXPECT_EQ(x.gravity, y.gravity) << x.name;
    EXPECT_EQ(x.sensitivity, y.sensitivity) << x.name;
    EXPECT_EQ(x.dead, y.dead) << x.name;
    EXPECT_EQ(x.snap, y.snap) << x.name;
    EXPECT_EQ(x.gamepadAxis, y.gamepadAxis) << x.name;
    EXPECT_EQ(x.gamepadInvert, y.gamepadInvert) << x.name;
    EXPECT_EQ(x.mouse, y.mouse) << x.name;
    EXPECT_EQ(x.mouseInvert, y.mouseInvert) << x.name;
  }
  ASSERT_EQ(a.buttons.size(), b.buttons.size());
  for (size_t i = 0; i < a.buttons.size(); ++i) {
    EXPECT_EQ(a.buttons[i].name, b.buttons[i].name);
    EXPECT_EQ(a.buttons[i].keys, b.buttons[i].keys) << a.buttons[i].name;
    EXPECT_EQ(a.buttons[i].gamepad, b.buttons[i].gamepad) << a.buttons[i].name;
  }
}

TEST(Bindings, AnAbsentFileIsCreatedWithTheDefaultsAndAnEditedOneReadsBack) {
  test::TempDir dir;
  Log log;
  log.echo = false;
  const auto file = dir / "boltcity/input.json";
  // The "boltcity" folder does not exist yet either, so the call has to create it along with the
  // file.
  expectSame(loadOrCreateBindings(dir / "boltcity", log), Bindings::defaults());
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(log.lines().empty());
  auto reread = loadBindings(file);
  ASSERT_TRUE(reread) << reread.error();
  expectSame(*reread, Bindings::defaults());

  // The player moves Jump to "j" and the Y button, and adds an axis of their own.
  Bindings mine = Bindings::defaults();
  // Index 3 relies on Jump being the fourth default button; the check through Input at the end of
  // the test fails if that order changes.
  mine.buttons[3].keys = {*keyFromName("j"), *keyFromName("mouse 1")};
  mine.buttons[3].gamepad = {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER};
  mine.axes.push_back(AxisBinding{.name = "Zoom", .positive = {*keyFromName("[+]")}, .negative = {*keyFromName("[-]")},
                                  .gravity = 0.5f, .snap = false, .gamepadAxis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT});
  ASSERT_TRUE(saveBindings(file, mine));
  expectSame(loadOrCreateBindings(dir / "boltcity", log), mine);
  // Comparing the two texts also covers a written member that expectSame does not list.
  EXPECT_EQ(bindingsJson(*parseBindings(bindingsJson(mine))), bindingsJson(mine));

  // And the game plays with them.
  Engine engine;
  Input& in = install(engine, std::make_shared<Input>(mine));
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_j;
  in.handleEvent(e);
  engine.frame(1.0f / 60);
  EXPECT_TRUE(in.buttonDown("Jump"));
  EXPECT_TRUE(in.hasAxis("Zoom"));
}

TEST(Bindings, ABadFileIsReportedWithWhereItIsWrongAndTheDefaultsAreUsed) {
  struct Case {
    const char* text;
    // The start of the expected message. Places are paths with indexes from 0, so the second
    // "Jump" is reported at /buttons/1/name.
    const char* error;
  };
  const Case cases[] = {
      {R"({"axes": [)", "malformed JSON"},
      {R"([1, 2])", "expected an object"},
      {R"({"axes": [{"name": "Horizontal", "positive": ["lefft"]}]})", "/axes/0/positive/0: unknown key 'lefft'"},
      {R"({"axes": [{"name": "H", "sensitivty": 3}]})", "/axes/0/sensitivty: unknown member"},
      {R"({"axes": [{"name": "H", "gravity": -1}]})", "/axes/0/gravity: expected a number of at least 0"},
      {R"({"axes": [{"name": "H", "gravity": 3e172}]})", "/axes/0/gravity: number too large"},
      {R"({"axes": [{"name": "H", "gamepadAxis": "stick"}]})", "/axes/0/gamepadAxis: unknown gamepad axis"},
      {R"({"axes": [{"name": "H", "mouse": "z"}]})", "/axes/0/mouse"},
      {R"({"axes": [{"positive": ["a"]}]})", "/axes/0/name: expected a name"},
      {R"({"buttons": [{"name": "Jump"}, {"name": "Jump"}]})", "/buttons/1/name: 'Jump' is bound twice"},
      {R"({"buttons": [{"name": "Jump", "gamepad": ["z"]}]})", "/buttons/0/gamepad/0: unknown gamepad button"},
      {R"({"buttons": {"name": "Jump"}})", "/buttons: expected a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parseBindings(c.text);
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();

    test::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the load below.
    std::ofstream(dir / "input.json") << c.text;
    Log log;
    log.echo = false;
    // One error rejects the whole file: the valid first "Jump" of the doubled pair is not kept
    // either.
    expectSame(loadOrCreateBindings(dir.path(), log), Bindings::defaults());
    ASSERT_EQ(log.lines().size(), 1u);
    // Stricter than the search above: the expected text must directly follow the file name in the
    // log line.
    EXPECT_NE(log.lines()[0].find("input.json: " + std::string(c.error)), std::string::npos) << log.lines()[0];
    EXPECT_EQ(readFile(dir / "input.json"), c.text) << "the player's file is theirs to fix";
  }
}

TEST(Bindings, AFileFromBeforeTheNewActionsGainsTheirDefaultsAndMouseInversionFlipsTheAxis) {
  // Written before Guard, Dodge, the skills, Pause and the invert flag existed.
  test::TempDir dir;
  std::ofstream(dir / "input.json") << R"({"axes": [{"name": "Mouse Y", "mouse": "y", "sensitivity": 0.2, "dead": 0}],
                                           "buttons": [{"name": "Jump", "keys": ["j"]}]})";
  Log log;
  log.echo = false;
  const Bindings b = loadOrCreateBindings(dir.path(), log);
  // The streamed lines()[0] is evaluated only when the check fails, so an empty list is not
  // indexed.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
  ASSERT_NE(b.axis("Mouse Y"), nullptr);
  EXPECT_EQ(b.axis("Mouse Y")->sensitivity, 0.2f) << "the player's own values stay";
  EXPECT_FALSE(b.axis("Mouse Y")->mouseInvert);
  // Defaults fill in missing entries but do not merge into existing ones: Jump keeps "j" alone and
  // does not regain the default keys.
  EXPECT_EQ(b.button("Jump")->keys, std::vector<KeyCode>{*keyFromName("j")});
  for (const char* name : {"Guard", "Dodge", "Skill1", "Skill2", "Pause", "Fire1"}) EXPECT_NE(b.button(name), nullptr) << name;
  EXPECT_NE(b.axis("Horizontal"), nullptr);
  EXPECT_EQ(b.axes.front().name, "Mouse Y") << "the file's own come first";

  Bindings inverted = b;
  inverted.axis("Mouse Y")->mouseInvert = true;
  auto reread = parseBindings(bindingsJson(inverted));
  ASSERT_TRUE(reread) << reread.error();
  expectSame(*reread, inverted);
  EXPECT_FALSE(parseBindings(R"({"axes": [{"name": "Mouse Y", "mouseInvert": 1}]})")) << "checked like every flag";

  // The pointer moving up reads positive, and negative once inverted.
  for (bool invert : {false, true}) {
    Engine engine;
    Bindings chosen = b;
    chosen.axis("Mouse Y")->mouseInvert = invert;
    Input& in = install(engine, std::make_shared<Input>(chosen));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // SDL's y grows downwards, so -10 is upward movement. With the file's sensitivity of 0.2 that
    // is 10 * 0.2 = 2, negated when inverted.
    e.motion.yrel = -10;
    in.handleEvent(e);
    engine.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), invert ? -2.0f : 2.0f);
  }
}

TEST(Bindings, TheSettingsFolderFollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards old serves only
  // as a null test.
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(defaultConfigDir(), std::filesystem::path("/tmp/cfg/boltcity"));
  setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // relative values are ignored
  const char* home = std::getenv("HOME");
  if (home && *home == '/') {
    EXPECT_EQ(defaultConfigDir(), std::filesystem::path(home) / ".config/boltcity");
  }
  // A variable that was unset must be removed, not set to "". The checks above are EXPECTs, which
  // do not return on failure, so this restore is still reached.
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace bolt::input
