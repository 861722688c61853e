// The player profile on the real "MainMenu" through the executable's driver: the first-run
// name panel and its welcome coins, the edit panel, the portrait choice and what a restart
// shows again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/child_process.h"
#include "tests/flow/scene_flow_session.h"
#include "tests/support/temp_dir.h"

namespace bolt::test {
namespace {

using Json = nlohmann::json;

// The two panels have a name field each, but both submits end in the one label on the profile
// card, so the tests type into either field and read the result from kName.
const std::string kMakeField = "/Panels/MakeProfile/Box/NameField";
const std::string kEditField = "/Panels/EditProfile/Box/NameField";
const std::string kName = "/Canvas/ProfileCard/Name";

class ProfileSession : public FlowSession {
 public:
  std::string storedString(const std::string& key) {
    const Json v = ask({{"cmd", "prefs.get"}, {"key", key}, {"type", "string"}, {"default", "<absent>"}});
    return v.is_string() ? v.get<std::string>() : "<none>";
  }
  void type(const std::string& path, const std::string& text) { ask({{"cmd", "type"}, {"path", path}, {"text", text}}); }
  int countNamed(const std::string& name) {
    const Json tree = ask({{"cmd", "tree"}});
    // A failed tree request gives -1, so it cannot pass as "none left" where a test expects 0.
    return tree.is_object() ? count(tree, name) : -1;
  }

 private:
  static int count(const Json& node, const std::string& name) {
    // The comparison adds 1 or 0 for the node itself, then the children add theirs; a node without
    // a name or children falls back to the defaults.
    int n = node.value("name", "") == name;
    for (const Json& child : node.value("children", Json::array())) n += count(child, name);
    return n;
  }
};

TEST(Profile, FirstRunNameIsStoredShownAndPaidWithACongratulationForTwoSeconds) {
  const std::pair<std::string, std::string> cases[] = {{"Ana", "Ana"}, {"", "Player One"}};
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    // Each case needs its own session, because the name panel and the welcome coins belong to a
    // store without a profile.
    ProfileSession s;
    s.load("MainMenu");
    EXPECT_TRUE(s.activeSelf("/Panels/MakeProfile"));
    EXPECT_EQ(s.text(kName), "Edit Profile");

    s.type(kMakeField, typed);
    s.click("/Panels/MakeProfile/Box/Submit");
    EXPECT_EQ(s.text(kName), shown);
    EXPECT_EQ(s.storedString("Textname"), shown);
    // "Name" is the flag that a profile exists, while "Textname" holds the text; an unset flag
    // would read 0.
    EXPECT_EQ(s.storedInt("Name"), 1);
    EXPECT_EQ(s.storedInt("Score"), 500);
    EXPECT_FALSE(s.activeSelf("/Panels/MakeProfile"));
    EXPECT_TRUE(s.activeSelf("/Panels/Congratulation"));
    EXPECT_EQ(s.countNamed("MenuConfetti"), 1);
    const double t0 = s.time();

    s.advance(1.9);
    EXPECT_TRUE(s.activeSelf("/Panels/Congratulation"));
    EXPECT_EQ(s.text(kName), shown);  // the frame's refresh reads the store
    // The step is measured from the clock since the submit: if 1.9 s have passed, 0.2 s remain to
    // reach 2.1 s, just past the two-second notice.
    s.advance(2.1 - (s.time() - t0));
    EXPECT_FALSE(s.activeSelf("/Panels/Congratulation"));
    s.advance(1.0);
    EXPECT_EQ(s.countNamed("MenuConfetti"), 0);  // the effect is gone after 3 s
  }
}

TEST(Profile, EditingRenamesWithoutPay) {
  ProfileSession s;
  s.load("MainMenu");
  s.type(kMakeField, "Ana");
  s.click("/Panels/MakeProfile/Box/Submit");
  // The 500 coins are the baseline for the last checks: without them an unchanged score would
  // prove nothing.
  ASSERT_EQ(s.storedInt("Score"), 500);

  s.click("/Canvas/ProfileCard/Edit");
  EXPECT_TRUE(s.activeSelf("/Panels/EditProfile"));
  EXPECT_EQ(s.get(kEditField, "InputField", "text"), "Ana");  // opens on the current name
  s.type(kEditField, "Bea");
  s.click("/Panels/EditProfile/Box/Submit");
  EXPECT_EQ(s.text(kName), "Bea");
  EXPECT_EQ(s.storedString("Textname"), "Bea");
  EXPECT_FALSE(s.activeSelf("/Panels/EditProfile"));

  s.click("/Canvas/ProfileCard/Edit");
  // An empty edit falls back to the default name, as on the first run, and does not keep "Bea".
  s.type(kEditField, "");
  s.click("/Panels/EditProfile/Box/Submit");
  s.frames(1);
  EXPECT_EQ(s.text(kName), "Player One");
  EXPECT_EQ(s.storedString("Textname"), "Player One");
  EXPECT_EQ(s.storedInt("Score"), 500);
  EXPECT_EQ(s.storedInt("Name"), 1);
}

TEST(Profile, ANameOfAnyLengthIsStoredWholeThroughBothFields) {
  const std::string longName = "Maximiliana Alexandrovna Konstantinopolskaya-Wolfeschlegel";
  ProfileSession s;
  s.load("MainMenu");
  s.type(kMakeField, longName);
  s.click("/Panels/MakeProfile/Box/Submit");
  EXPECT_EQ(s.storedString("Textname"), longName);
  EXPECT_EQ(s.text(kName), longName);

  s.click("/Canvas/ProfileCard/Edit");
  EXPECT_EQ(s.get(kEditField, "InputField", "text"), longName) << "the edit panel opens on the whole name";
  // The second name extends the first, so text left over from the first submit cannot pass for the
  // edited one.
  const std::string longer = longName + " the Third of Her Name";
  s.type(kEditField, longer);
  s.click("/Panels/EditProfile/Box/Submit");
  s.frames(1);
  EXPECT_EQ(s.storedString("Textname"), longer);
  EXPECT_EQ(s.text(kName), longer);
}

/// One whole driver run on `dataDir`; every answer must be ok (commands carry their `expect`).
void runChecked(const std::filesystem::path& dataDir, const std::vector<Json>& commands) {
  // The whole script goes in as one JSON command per line, and one process answers it line by
  // line; a restart is therefore a second call with the same dataDir.
  std::ostringstream in;
  for (const Json& c : commands) in << c.dump() << "\n";
  const RunResult r = runBoltcity({"--headless", "--drive", "--data-dir", dataDir.string()}, in.str());
  // A failed ASSERT leaves only this helper, so the calling test goes on to its next step.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream out(r.out);
  std::string line;
  size_t n = 0;
  for (; std::getline(out, line); ++n) {
    // This keeps commands[n] in range if the program prints more lines than it was sent.
    ASSERT_LT(n, commands.size());
    // With exceptions off, a line that is no JSON becomes a discarded value, which fails the
    // is_object check below and is printed.
    const Json answer = Json::parse(line, nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << commands[n].dump() << "\n -> " << line;
  }
  // Too few answers would end the loop without a failure, so the count is compared as well.
  EXPECT_EQ(n, commands.size());
}

// This only builds the command; the driver compares the answer when runChecked sends it.
// activeSelf is the object's own switch, so pictures inside a closed panel can be checked too.
Json shown(const std::string& path, bool on) {
  return {{"cmd", "get"}, {"path", path}, {"component", "Object"}, {"field", "activeSelf"}, {"expect", on}};
}

/// The checks that picture `pick` (of four) is the one shown and ticked everywhere.
std::vector<Json> pictureChecks(int pick) {
  // For pick 2, each of the three displays must have Pic2 on and Pic0, Pic1 and Pic3 off: 12
  // checks, followed by two ticks and one reference.
  std::vector<Json> checks;
  for (const char* display : {"/Canvas/ProfileCard/Portrait", "/Panels/MakeProfile/Box/Portrait", "/Panels/EditProfile/Box/Portrait"})
    for (int i = 0; i < 4; ++i) checks.push_back(shown(std::string(display) + "/Pic" + std::to_string(i), i == pick));
  for (const char* chooser : {"/Panels/MakeProfile/Box/Choose/Chooser", "/Panels/EditProfile/Box/Choose/Chooser"})
    checks.push_back({{"cmd", "find"}, {"path", std::string(chooser) + "/Choice" + std::to_string(pick) + "/Tick"}});
  // The component must point at the card's own picture, not at its counterpart in a panel.
  checks.push_back({{"cmd", "get"}, {"path", "/Profile"}, {"component", "Profile_Picture"}, {"field", "Profile"},
                    {"expect", {{"path", "/Canvas/ProfileCard/Portrait/Pic" + std::to_string(pick)}, {"active", true}, {"activeSelf", true}}}});
  return checks;
}

TEST(Profile, TheChosenPictureMovesBothTicksAndIsShownAgainAfterARestart) {
  // The directory outlives both runs, so the second process reads what the first one stored.
  TempDir dir;
  std::vector<Json> first = {
      {{"cmd", "load"}, {"scene", "MainMenu"}},
      {{"cmd", "type"}, {"path", kMakeField}, {"text", "Ana"}},
      {{"cmd", "click"}, {"path", "/Panels/MakeProfile/Box/Choose/Chooser/Choice2"}},
      {{"cmd", "click"}, {"path", "/Panels/MakeProfile/Box/Submit"}},
      {{"cmd", "prefs.get"}, {"key", "CurrentProfile"}, {"type", "int"}, {"expect", 2}},
  };
  for (const Json& c : pictureChecks(2)) first.push_back(c);
  runChecked(dir.path() / "data", first);

  // This run types and clicks nothing, so the name and the picture can come only from the stored
  // profile.
  std::vector<Json> second = {
      {{"cmd", "load"}, {"scene", "MainMenu"}},
      shown("/Panels/MakeProfile", false),
      {{"cmd", "get"}, {"path", kName}, {"component", "Text"}, {"field", "text"}, {"expect", "Ana"}},
  };
  for (const Json& c : pictureChecks(2)) second.push_back(c);
  runChecked(dir.path() / "data", second);
}

}  // namespace
}  // namespace bolt::test
