// The state-machine animator: the state it reports, transitions on booleans and clip ends,
// events once per pass, and the pose it gives a model.
#include <fstream>

#include "platform/anim/animator.h"
#include "platform/data/scene_files.h"
#include "tests/anim/anim_fixture.h"

namespace bolt::anim {
namespace {

using test::AnimTest;
using test::EventLog;
using test::sameRotation;

// Supplies clips for four of the five states that animator() sets up; the fifth, Empty, has none.
// Frames are 0.1 s long, so the 0.5 s attack takes five of them and the 1 s death ten.
class AnimatorTest : public AnimTest {
 protected:
  AnimatorTest() {
    define("idle", R"({"pose": "idle", "wrap": "loop", "length": 2})");
    define("walk", R"({"pose": "walk", "wrap": "loop"})");
    define("attack", R"({"pose": "attack", "length": 0.5})");
    define("death", R"({"pose": "death", "wrap": "clamp", "length": 1})");
  }

  /// An animator on `o` whose states show the clips of the same name; `init` adjusts it first.
  Animator* animator(Object* o, const std::function<void(Animator&)>& init = {}) {
    return static_cast<Animator*>(o->add(Registry::get().of<Animator>(), [&](Component& c) {
      auto& a = static_cast<Animator&>(c);
      // The order counts: the first state is the one reported until another is played, and index 1
      // has to stay Walk for the test that changes its speed. "Idle" becomes the address
      // "clip:idle", while Empty gets an empty one.
      for (const std::string name : {"Idle", "Walk", "Attack", "Death", "Empty"})
        a.states.push_back(AnimatorState{name, ClipRef{{name == "Empty" ? "" : "clip:" + toLower(name)}}, 1.0f});
      // Runs after the states are filled in, so it can change one of them or replace the whole
      // list.
      if (init) init(a);
    }));
  }
  static std::string toLower(std::string s) {
    // The cast matters because std::tolower is undefined for negative values other than EOF, which
    // a plain char can hold.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  }
};

TEST_F(AnimatorTest, ReportsTheStateItWasToldToPlayAndTheClipNowPlaying) {
  Animator* a = animator(figure());
  EXPECT_EQ(a->state(), "Idle") << "the first state until told otherwise";
  EXPECT_FLOAT_EQ(a->clipLength(), 2.0f);

  a->Play("Attack");
  EXPECT_EQ(a->state(), "Attack");
  EXPECT_FLOAT_EQ(a->clipLength(), 0.5f);
  // 0.2 s of the 0.5 s clip is 0.4 of a pass.
  frames(2);
  EXPECT_NEAR(a->normalizedTime(), 0.4f, 1e-5f);
  a->Play("Attack");
  EXPECT_EQ(a->stateTime(), 0.0f) << "playing the current state starts it over";

  // A name that matches no state is logged and leaves the current state as it was.
  a->Play("Dance");
  EXPECT_EQ(a->state(), "Attack");
  EXPECT_TRUE(logged("/Robot: Animator has no state \"Dance\""));

  a->Play("Empty");
  EXPECT_EQ(a->clipLength(), 0.0f) << "a state without a clip";

  Animator* fast = animator(figure("Other"), [](Animator& x) {
    x.defaultState = "Walk";
    x.speed = 2;
    x.states[1].speed = 1.5f;
  });
  EXPECT_EQ(fast->state(), "Walk") << "the default state";
  // 0.1 s * 2 * 1.5 = 0.3 s of state time.
  frames(1);
  EXPECT_NEAR(fast->stateTime(), 0.3f, 1e-5f) << "animator speed times state speed";
  engine.time().timeScale = 0;
  frames(3);
  EXPECT_NEAR(fast->stateTime(), 0.3f, 1e-5f) << "a frozen game holds its animations";
}

TEST_F(AnimatorTest, BooleansAndClipEndsDriveTheTransitions) {
  Animator* a = animator(figure(), [](Animator& x) {
    x.bools = {{"moving", false}, {"stun", false}};
    // Each row gives the state to leave, the state to enter, a boolean, the value it must have,
    // and whether to wait for the clip's end. "*" matches whatever state is current. An empty
    // boolean name sets no condition, so Attack returns to Idle on time alone.
    x.transitions = {
        {"Idle", "Walk", "moving", true, false},  {"Walk", "Idle", "moving", false, false},
        {"*", "Death", "stun", true, false},      {"Death", "Idle", "stun", false, false},
        {"Attack", "Idle", "", true, true},
    };
  });
  struct Step {
    const char* set;  // "name=1" / "name=0", or nothing
    const char* play;
    int frames;
    const char* expect;
  };
  // The rows run in order on one animator, so its state and booleans carry over from row to row.
  // In the last two, four frames bring the attack to 0.4 s, still inside the clip, and the fifth
  // reaches its end at 0.5 s.
  const Step timeline[] = {
      {nullptr, nullptr, 3, "Idle"},
      {"moving=1", nullptr, 1, "Walk"},
      {"stun=1", nullptr, 1, "Death"},   // from any state
      {nullptr, nullptr, 5, "Death"},    // "any" never re-enters the state it is in
      {"stun=0", nullptr, 1, "Idle"},    // one transition a frame ...
      {nullptr, nullptr, 1, "Walk"},     // ... then moving, still set, takes it on
      {"moving=0", "Attack", 4, "Attack"},
      {nullptr, nullptr, 1, "Idle"},     // the attack clip (0.5 s) has played a whole pass
  };
  for (const Step& s : timeline) {
    if (s.set) {
      const std::string set = s.set;
      // The name is what stands before the "=", and the value is true only for a final "1":
      // "stun=0" becomes SetBool("stun", false). It is set before Play and before the frames, so
      // the whole row sees it.
      a->SetBool(set.substr(0, set.find('=')), set.back() == '1');
    }
    if (s.play) a->Play(s.play);
    frames(s.frames);
    EXPECT_EQ(a->state(), s.expect) << (s.set ? s.set : "") << " " << (s.play ? s.play : "");
  }
  EXPECT_FALSE(a->GetBool("moving"));
  // Asking for a boolean that was never declared or set gives false.
  EXPECT_FALSE(a->GetBool("never"));
  a->SetBool("struggle", true);
  EXPECT_TRUE(a->GetBool("struggle")) << "an undeclared boolean is added";
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndStopWhenTheirHandlerChangesState) {
  define("stomp", R"({"pose": "walk", "wrap": "loop", "length": 0.5, "events": [{"time": 0.25, "op": "Step"}]})");
  define("punch", R"({"length": 0.5, "events": [{"time": 0, "op": "Hit", "arg": 7}, {"time": 0.3, "op": "Step"}]})");
  // Both events sit at the same time, so they fall due in one frame, with Fall listed first.
  define("trip", R"({"length": 0.5, "events": [{"time": 0.1, "op": "Fall"}, {"time": 0.1, "op": "Step"}]})");
  Object* o = figure();
  auto* log = o->add<EventLog>();
  Animator* a = animator(o, [](Animator& x) {
    // Replaces the usual five states. Stomp comes first and so plays without being asked to.
    x.states = {{"Stomp", ClipRef{{"clip:stomp"}}, 1}, {"Punch", ClipRef{{"clip:punch"}}, 1}, {"Trip", ClipRef{{"clip:trip"}}, 1}};
  });
  frames(10);  // 1 s: passes at 0.25 and 0.75
  EXPECT_EQ(log->calls, (std::vector<std::string>{"Step", "Step"}));

  log->calls.clear();
  a->Play("Punch");
  // Hit lies at time 0, on the very edge of the first frame, and is still expected exactly once.
  // The 2 s run covers four lengths of the clip, so a second pass would show up as extra calls.
  frames(20);  // long past its end
  EXPECT_EQ(log->calls, (std::vector<std::string>{"Hit 7", "Step"})) << "a clip that plays once sends its events once";

  // Fall, sent to the object, makes the animator play another state: the rest of that frame's
  // events belong to a state that is no longer playing.
  struct Faller : Component {
    // Called by the animator while it is sending a frame's events, so the state changes in the
    // middle of that work.
    void Fall() { object().get<Animator>()->Play("Stomp"); }
  };
  // A clip names its op only as a string; this registration is what ties "Fall" to the method.
  Registry::get().type<Faller>("Faller").op("Fall", &Faller::Fall);
  o->add<Faller>();
  log->calls.clear();
  a->Play("Trip");
  // One frame reaches 0.1 s, where both events of Trip lie. Stomp has its own Step only at 0.25 s,
  // so an empty log means that the Step of Trip was dropped.
  frames(1);
  EXPECT_EQ(a->state(), "Stomp");
  EXPECT_TRUE(log->calls.empty());
}

TEST_F(AnimatorTest, TheStatePlayingPosesTheModel) {
  Object* robot = figure();
  // Without a blend time the pose is that of the new state alone from its first frame, with
  // nothing of the state before mixed in.
  Animator* a = animator(robot, [](Animator& x) { x.blendTime = 0; });
  Object* arm = robot->findChild("Body/ArmR");
  Object* hand = arm->findChild("Hand");
  Object* body = robot->findChild("Body");
  const Vec3 shoulder = arm->position();

  a->Play("Attack");
  frames(1);  // 0.1 s into 0.5 s: winding up over the head
  // Half a frame more brings the attack to 0.15 s, which is 0.3 of its length.
  engine.frame(0.05f);
  EXPECT_TRUE(sameRotation(arm->localRotation(), eulerDegrees({-160, 0, 0}), 0.5f));
  EXPECT_GT(hand->position().y, shoulder.y + 0.4f) << "the fist is raised above the shoulder";

  a->Play("Death");
  // Ten frames are the whole 1 s of the death clip; the ten after them lie past its end.
  frames(10);
  EXPECT_LT(body->up().z, -0.9f) << "the body lies on its back (the figure faces +Z)";
  frames(10);
  EXPECT_LT(body->up().z, -0.9f) << "and stays down: the clip holds its last pose";

  a->Play("Empty");
  frames(1);
  EXPECT_TRUE(sameRotation(body->localRotation(), Quat(1, 0, 0, 0))) << "nothing playing: back to the rest pose";
  // The rest place of the body is (0, 1, 0) under the figure, so position has to come back as well
  // as rotation.
  EXPECT_NEAR(glm::length(body->localPosition() - Vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, KeyedTracksMoveTheirPartsAndStatesBlendIntoEachOther) {
  // No length is given here, and the last keys are at 1 s. The track named "." moves the animated
  // object itself. At 0.5 s both tracks are halfway: 20 degrees and 0.5 up.
  define("nod", R"({"tracks": {"Head": {"rotation": [[0, [0, 0, 0]], [1, [40, 0, 0]]]},
                               ".": {"position": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}}})");
  define("still", R"({"length": 1, "tracks": {"Head": {"rotation": [[0, [0, 0, 0]]]}}})");
  Object* robot = figure();
  // Away from the origin, an offset can be told from an absolute place: a track that simply set
  // the position would leave the robot at x = 0.
  robot->setLocalPosition({5, 0, 0});
  Object* head = robot->findChild("Body/Head");
  Animator* a = animator(robot, [](Animator& x) {
    x.states = {{"Still", ClipRef{{"clip:still"}}, 1}, {"Nod", ClipRef{{"clip:nod"}}, 1}};
    x.blendTime = 0;
  });
  a->Play("Nod");
  frames(5);
  EXPECT_TRUE(sameRotation(head->localRotation(), eulerDegrees({20, 0, 0})));
  EXPECT_NEAR(glm::length(robot->localPosition() - Vec3(5, 0.5f, 0)), 0.0f, 1e-5f) << "offsets add to the rest pose";

  // Set only now, so that the check above saw the nod unmixed.
  a->blendTime = 0.2f;
  a->Play("Still");
  // The nod goes on playing while it fades out. Frozen at 0.5 s it would give 20 * 0.5 = 10
  // degrees, outside the tolerance, instead of 24 * 0.5 = 12.
  frames(1);  // halfway through the blend, from 24 degrees (nod at 0.6 s) towards 0
  EXPECT_TRUE(sameRotation(head->localRotation(), eulerDegrees({12, 0, 0}), 0.5f));
  frames(1);
  EXPECT_TRUE(sameRotation(head->localRotation(), Quat(1, 0, 0, 0)));
}

TEST_F(AnimatorTest, ScenesSetTheMachineUpAndClipAddressesResolveToFiles) {
  // An ofstream does not create folders, so they have to exist before the files are written.
  std::filesystem::create_directories(dir / "animations");
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["Arena"]})";
  std::ofstream(dir / "animations" / "jump.json") << R"({"pose": "jump", "length": 0.6})";
  std::ofstream(dir / "scenes" / "Arena.json") << R"({"objects": [{"name": "Hero", "components": [{"type": "Animator",
    "fields": {"states": [{"name": "Idle", "clip": "clip:idle"}, {"name": "JumpForAttack", "clip": "clip:jump"},
                          {"name": "Spin", "clip": "clip:spin"}],
               "transitions": [{"from": "JumpForAttack", "to": "Idle", "atEnd": true}]}}]}]})";
  clips = &ClipLibrary::install(engine, dir.path());
  // idle has no file and is defined by hand, jump has only its file, and spin has neither, which
  // leads to the message checked below.
  define("idle", R"({"pose": "idle", "wrap": "loop"})");
  auto library = std::make_shared<data::SceneLibrary>(dir.path());
  ASSERT_TRUE(library->install(engine));
  ASSERT_TRUE(engine.scenes().loadNow("Arena"));
  frames(1);
  Animator* a = engine.find("Hero")->get<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(logged("/Hero: Animator state \"Spin\" shows nothing: no file animations/spin.json"));
  // The state and its clip have different names, so the length can only have come through the clip
  // address.
  a->Play("JumpForAttack");
  EXPECT_FLOAT_EQ(a->clipLength(), 0.6f) << "clip:jump came from animations/jump.json";
  // Six frames are the full 0.6 s, after which the atEnd transition applies.
  frames(6);
  EXPECT_EQ(a->state(), "Idle");
}

}  // namespace
}  // namespace bolt::anim
