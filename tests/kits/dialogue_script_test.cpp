// The scripted-dialogue kit: lines handed to a typer by operation name, one per finish told back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/dialogue/dialogue_script.h"
#include "platform/kits/dialogue/register_dialogue_kit.h"
#include "platform/ui/register_ui.h"

namespace bolt::kits::dialogue::test {
namespace {

/// Stands in for the game's typewriter: it only records the lines it was asked to type.
class RecordingTyper : public Component {
 public:
  std::vector<std::string> started;
  void StartAnimate(std::string line) { started.push_back(std::move(line)); }
  static void reflect() {
    // Registering the method as an op makes it reachable by name, which is how the script gets at
    // a typer whose type it knows only as a string.
    Registry::get().type<RecordingTyper>("RecordingTyper").op("StartAnimate", &RecordingTyper::StartAnimate);
  }
};

class DialogueKit : public ::testing::Test {
 protected:
  DialogueKit() {
    engine.log().echo = false;
    ui::registerUiTypes();
    registerDialogueKitTypes();
    // Must come before the lookup by type a few lines below, which needs RecordingTyper in the
    // registry.
    RecordingTyper::reflect();
    Object* o = engine.create("Speaker");
    typer = static_cast<RecordingTyper*>(o->add(Registry::get().of<RecordingTyper>()));
    done = engine.create("Next");
    // Hidden from the outset, so that finding it active later proves the script revealed it.
    done->setActive(false);
    script = static_cast<DialogueScript*>(o->add(Registry::get().of<DialogueScript>(), [&](Component& c) {
      auto& s = static_cast<DialogueScript&>(c);
      s.lines = {"one", "two", "three"};
      s.typer = o->ref();
      s.typerComponent = "RecordingTyper";
      s.revealWhenDone = done->ref();
    }));
    // This first frame lets the script start, so each test begins with "one" already handed to the
    // typer.
    engine.frame(1.0f / 60);
  }
  Engine engine;
  RecordingTyper* typer = nullptr;
  DialogueScript* script = nullptr;
  Object* done = nullptr;
};

TEST_F(DialogueKit, EachFinishStartsTheNextLineAndTheLastEndsTheDialogue) {
  EXPECT_EQ(typer->started, (std::vector<std::string>{"one"})) << "shown, it plays from the first line";
  script->DialogueFinished();
  // Two finishes on top of the automatic start give three lines: "one" at start, then "two", then
  // "three". The dialogue is still open, because the last line has not been reported finished.
  script->DialogueFinished();
  EXPECT_EQ(typer->started, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_FALSE(done->activeSelf());
  script->DialogueFinished();
  EXPECT_TRUE(script->finished);
  EXPECT_TRUE(done->activeSelf());
  script->DialogueFinished();  // a stray key press after the end
  EXPECT_EQ(typer->started.size(), 3u);
}

TEST_F(DialogueKit, PlayStartsOverAndHidesWhatTheEndRevealed) {
  // Three finishes use up the script: the first two bring on "two" and "three", the third ends it
  // and reveals the object.
  for (int i = 0; i < 3; ++i) script->DialogueFinished();
  ASSERT_TRUE(done->activeSelf());
  script->Play();
  EXPECT_FALSE(script->finished);
  EXPECT_FALSE(done->activeSelf());
  EXPECT_EQ(typer->started.back(), "one");
}

TEST_F(DialogueKit, AScriptWithoutLinesEndsAtOnceAndAMissingTyperIsOnlyLogged) {
  script->lines.clear();
  script->Play();
  EXPECT_TRUE(script->finished);
  script->lines = {"lost"};
  script->typerComponent = "NoSuchTyper";
  script->Play();
  // With a line to show but no component to type it, the script stays open: the failed call does
  // not count as a finish.
  EXPECT_FALSE(script->finished);
  bool logged = false;
  // A substring search, so the test depends on the log naming the typer and not on the wording of
  // the message.
  for (const std::string& l : engine.log().lines()) logged = logged || l.find("NoSuchTyper") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace bolt::kits::dialogue::test
