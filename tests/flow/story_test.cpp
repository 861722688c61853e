// Story mode inside a level: the story panel at a kill count, the question-and-answer boxes of
// the intro, and the typewriter with its scripted dialogue.
#include "base/level_counters.h"
#include "base/progress_keys.h"
#include "flow/animate_text.h"
#include "flow/dialogue_box.h"
#include "flow/story.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"
#include "platform/kits/dialogue/dialogue_script.h"
#include "platform/ui/text.h"
#include "tests/flow/flow_fixture.h"

namespace bolt::flow::test {
namespace {

using base::LevelCounters;

class StoryTest : public FlowTest {
 protected:
  input::Input& in() { return *engine.service<input::Input>(); }
  /// Presses `key` for one frame and lets it go.
  void tap(const char* key) {
    // The result is dereferenced unchecked, so the name must be one that keyFromName knows.
    const input::KeyCode k = *input::keyFromName(key);
    in().pressKey(k);
    frames(1);
    // The release gets its own frame, so a second tap of the same key counts as a new press and
    // not as one long hold.
    in().releaseKey(k);
    frames(1);
  }
};

// Follows one story stop from start to end: kills below the value change nothing, the third swaps
// the controls for the panel, and continuing swaps them back and switches the new group on.
TEST_F(StoryTest, ThePanelOpensOnTheThirdKillAndContinueBringsTheControlsBackWithTheNewGroup) {
  Object* panel = make("StoryPanel", Vec3(0), "", false);
  auto* contr = add<story_can_enem_contr>(panel, [&](story_can_enem_contr& c) { c.story_canvas = panel->ref(); });
  Object* controls = make("MobileInput");
  Object* group = make("NewGroup", Vec3(0), "", false);
  add<Story>(make("Story"), [&](Story& s) {
    s.story_canvas = panel->ref();
    s.mobile_control = controls->ref();
    s.new_enemies_on = group->ref();
    s.story_start_on_enemies = 3;
  });
  for (int kills : {0, 1, 2}) {
    LevelCounters::NOK = kills;
    frames(2);
    EXPECT_FALSE(panel->activeSelf()) << kills << " kills";
    EXPECT_TRUE(controls->activeSelf()) << kills << " kills";
  }
  LevelCounters::NOK = 3;
  frames(2);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_FALSE(group->activeSelf()) << "the group waits for the player to continue";

  // The continue component was given only the panel, while the controls and the group are set on
  // Story. The call therefore has to take effect through Story, and the checks wait a frame for
  // it.
  contr->story_continue();
  frames(1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_TRUE(group->activeSelf());

  // Once per run: later kills neither reopen the panel nor take the controls away.
  group->setActive(false);
  // The count again equals the opening value, and the group was switched off by hand just before,
  // so a second run of the story would show in all three checks below.
  LevelCounters::NOK = 3;
  frames(2);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_FALSE(group->activeSelf());
}

// The count goes from 2 to 4 without a frame at 3, so the trigger must accept any count at or past
// the value; a test for equality would miss it.
TEST_F(StoryTest, AKillCountThatJumpsPastTheStoryValueStillOpensThePanel) {
  Object* panel = make("StoryPanel", Vec3(0), "", false);
  add<Story>(make("Story"), [&](Story& s) {
    s.story_canvas = panel->ref();
    s.story_start_on_enemies = 3;
  });
  LevelCounters::NOK = 2;
  frames(2);
  LevelCounters::NOK = 4;  // a blast scored two at once
  frames(2);
  EXPECT_TRUE(panel->activeSelf());
}

// The wait is checked at 1.9 s and 2.05 s, on either side of two seconds. Six letters at 0.1 s
// then take about 0.6 s, well within the last second played, and the "> " already there must
// survive as a prefix.
TEST_F(StoryTest, StoryThingsShowsThePanelAfterTwoSecondsAndTypesOnAfterWhatIsThere) {
  Object* panel = make("StoryPanel", Vec3(0), "", false);
  auto* text = add<ui::Text>(make("Statement"), [](ui::Text& t) { t.text = "> "; });
  auto* story = add<Story>(make("Story"), [&](Story& s) {
    s.story_canvas = panel->ref();
    s.story_statement_text = CompRef<ui::Text>(text);
    s.missionStatements = "Bolts!";
    // Out of reach of the kill count, so only the direct call to story_things can open the panel.
    s.story_start_on_enemies = 99;
    s.letterPause = 0.1f;
  });
  frames(1);
  story->story_things();
  play(1.9f);
  EXPECT_FALSE(panel->activeSelf());
  play(0.15f);
  EXPECT_TRUE(panel->activeSelf());
  play(1.0f);
  EXPECT_EQ(text->text, "> Bolts!");
}

class SpeechBoxTest : public StoryTest {
 protected:
  struct Boxes {
    Object *question, *answer;
  };
  // Works for any component with Question and Answer refs, so both dialogue types share one setup.
  // The two objects start inactive, and whatever becomes visible was shown by the component.
  template <class Box>
  Boxes makeBox(const std::string& name) {
    Boxes b{make(name + "Question", Vec3(0), "", false), make(name + "Answer", Vec3(0), "", false)};
    add<Box>(make(name), [&](Box& box) {
      box.Question = b.question->ref();
      box.Answer = b.answer->ref();
    });
    return b;
  }
};

// Both components run on each level, and at most one of them speaks: the first on 19 and 2, the
// second on 22 and 38, neither on 20.
TEST_F(SpeechBoxTest, QuestionFiveSecondsThenAnswerFiveSecondsOnlyOnTheirLevels) {
  struct Case {
    int level;
    bool first, second;  // Dialogue_Box, Dialogue_Box_1 speak
  };
  const Case cases[] = {{19, true, false}, {20, false, false}, {22, false, true}, {2, true, false}, {38, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level);
    base::keys::CurrentLevel.set(c.level);
    const Boxes first = makeBox<Dialogue_Box>("First");
    const Boxes second = makeBox<Dialogue_Box_1>("Second");
    frames(1);
    struct Moment {
      float at;
      bool question, answer;
    };
    float now = 0;
    // The moments are absolute times placed 0.1 s before and after each change at 5 s and 10 s, a
    // margin that also absorbs the frame already run.
    for (Moment m : {Moment{1, true, false}, Moment{4.9f, true, false}, Moment{5.1f, false, true}, Moment{9.9f, false, true},
                     Moment{10.1f, false, false}}) {
      // Plays only the difference from the last moment: from 1 to 4.9 is 3.9 s.
      play(m.at - now);
      now = m.at;
      EXPECT_EQ(first.question->activeSelf(), c.first && m.question) << m.at << " s";
      EXPECT_EQ(first.answer->activeSelf(), c.first && m.answer) << m.at << " s";
      EXPECT_EQ(second.question->activeSelf(), c.second && m.question) << m.at << " s";
      EXPECT_EQ(second.answer->activeSelf(), c.second && m.answer) << m.at << " s";
    }
    // Removes the whole scene, so that boxes from this level do not keep running into the next
    // case.
    for (Object* o : engine.activeScene().roots()) o->destroy();
    frames(1);
  }
}

// On level 19 only the first box speaks. The skip comes at 2 s and hides what both boxes show, yet
// does not restart or stop the timing: 2 s plus 3.2 s is past the five-second mark, so the answer
// appears.
TEST_F(SpeechBoxTest, SkippingTheCutSceneHidesBothBoxesAndTheAnswerStillComesOnTime) {
  base::keys::CurrentLevel.set(19);
  GameHandler* controller = liveController();
  const Boxes first = makeBox<Dialogue_Box>("First");
  const Boxes second = makeBox<Dialogue_Box_1>("Second");
  play(2.0f);
  second.answer->setActive(true);  // whatever the other box shows goes too
  ASSERT_TRUE(first.question->activeSelf());
  controller->SkipCutScene();
  frames(1);
  EXPECT_FALSE(first.question->activeSelf());
  EXPECT_FALSE(second.answer->activeSelf());
  // The flags are class-wide, shared by all boxes of a type, so one left set would carry over to
  // the next box.
  EXPECT_FALSE(Dialogue_Box::Check_Box);
  EXPECT_FALSE(Dialogue_Box_1::Check_Box);
  play(3.2f);  // the box's own timing goes on after a skip
  EXPECT_TRUE(first.answer->activeSelf());
}

// Puts the text, the typewriter and the script on one object, with a single line, so finishing
// that line leaves nothing but the end of the dialogue.
class TypewriterTest : public StoryTest {
 protected:
  TypewriterTest() {
    Object* o = make("Line");
    text = add<ui::Text>(o);
    typer = add<AnimateText>(o, [](AnimateText& a) { a.delay = 0.05f; });
    script = add<kits::dialogue::DialogueScript>(o, [&](kits::dialogue::DialogueScript& s) {
      s.lines = {"Bolt City never sleeps."};
      s.typer = o->ref();
    });
    // The script and the typewriter refer to each other, so this half of the link can be set only
    // once the script exists.
    typer->source = CompRef<kits::dialogue::DialogueScript>(script);
    frames(1);
  }
  ui::Text* text = nullptr;
  AnimateText* typer = nullptr;
  kits::dialogue::DialogueScript* script = nullptr;
};

// All keys run on the same script, so from the second key on, Play must also restart a dialogue
// that has already finished.
TEST_F(TypewriterTest, EachSkipKeyCompletesTheLineAndThenEndsTheDialogue) {
  for (const char* key : {"e", "return", "left ctrl" /* Fire1 */, "space" /* Jump */}) {
    SCOPED_TRACE(key);
    script->Play();
    // Long enough for a first letter and far too short for the 23 of the line, so the first tap
    // lands in the middle of typing.
    frames(5);
    ASSERT_FALSE(text->text.empty());
    ASSERT_LT(text->text.size(), typer->wordComplete.size()) << "still typing";
    tap(key);
    EXPECT_EQ(text->text, "Bolt City never sleeps.");
    EXPECT_FALSE(typer->begin);
    EXPECT_FALSE(script->finished) << "completing the line does not end the dialogue";
    tap(key);
    EXPECT_TRUE(script->finished);
    EXPECT_EQ(text->text, "Bolt City never sleeps.");
  }
}

TEST_F(TypewriterTest, TypesOnUnscaledTimeWhileTheGameIsFrozen) {
  engine.time().timeScale = 0.0f;
  script->Play();
  play(0.5f);
  const size_t typed = text->text.size();
  // A letter once the wait reaches 0.05 s, typed in the frame after: four frames a letter at 60 Hz.
  EXPECT_GE(typed, 5u);
  // Half a second is 30 frames, about seven letters at four frames each; the bounds leave two
  // either way. The full line needs some 92 frames, well inside the 5 s played next.
  EXPECT_LE(typed, 9u);
  play(5.0f);
  EXPECT_EQ(text->text, "Bolt City never sleeps.");
  EXPECT_FALSE(typer->begin);
}

TEST_F(TypewriterTest, StartAnimateStartsAfreshAndWholeLettersAreTyped) {
  typer->StartAnimate("Ünit 7");
  play(0.15f);
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test; a lone first byte of the letter would fail it.
  EXPECT_EQ(text->text.rfind("Ü", 0), 0u) << "a two-byte letter is never cut in half: " << text->text;
  // Called while the earlier line may still be typing: its letters must be cleared, and an empty
  // line has to end at once instead of leaving begin set.
  typer->StartAnimate("");
  frames(3);
  EXPECT_EQ(text->text, "");
  EXPECT_FALSE(typer->begin);
}

TEST_F(TypewriterTest, BagaUnfreezesTimeAndStopsTypingAfterOneAndAHalfSeconds) {
  engine.time().timeScale = 0.0f;
  // At about four frames a letter, 200 letters take over 13 s, so typing that ends by 1.6 s was
  // stopped by Baga and did not run out of text.
  typer->StartAnimate(std::string(200, 'x'));
  typer->Baga();
  // Checked with no frame in between: time resumes within the call, while the stop comes later,
  // between 1.4 s and 1.6 s.
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  play(1.4f);
  EXPECT_TRUE(typer->begin);
  play(0.2f);
  EXPECT_FALSE(typer->begin);
}

}  // namespace
}  // namespace bolt::flow::test
