// Sequences: when each kind of wait resumes, child sequences, stopping, resume order, and
// what ends a sequence owned by an object.
#include <functional>
#include <stdexcept>

#include "tests/core/core_fixture.h"

namespace bolt::test {
namespace {

using SequenceTest = CoreTest;

// Goes through the current engine, so in the table test it counts the frames of the case's own
// engine and not those of the fixture's.
uint64_t frameNo() { return Engine::current()->time().frameCount; }
std::string at(std::string what) { return what + "@" + std::to_string(frameNo()); }

/// Journals "<name>.ended" when the sequence that holds it ends, finished or stopped.
struct Guard {
  std::string name;
  // As a local of a sequence it lives in the coroutine's frame, so it is destroyed both when the
  // body finishes and when the frame is destroyed at a wait.
  ~Guard() { note(name + ".ended"); }
};

/// Journals "<name>@<frame>" once the awaitable resumes it.
template <class Awaitable>
Sequence marks(std::string name, Awaitable a) {
  // The awaitable was taken by value, so it stays alive inside the sequence for as long as the
  // wait lasts.
  co_await a;
  note(at(std::move(name)));
}

TEST_F(SequenceTest, EachWaitResumesOnTheFrameItsClockSays) {
  // 1/60 s frames; the first fixed step falls in frame 2; 0.09 s is 5.4 frames.
  struct Case {
    const char* name;
    float timeScale;
    // A function and not a ready sequence, so the wait is built only when the case's engine and
    // time scale are in place.
    std::function<Sequence()> make;
    Lines resumedOn;  // "resumed@<frame>", or nothing when it never resumes
  };
  // A wait ends on the first frame that reaches its time. At half speed 0.09 s takes 10.8 frames,
  // so it ends on frame 11; at double speed 2.7, so on frame 3. Real waits take 5.4 frames
  // whatever the scale. Frozen time stops scaled waits and fixed steps but not plain frames.
  const Case cases[] = {
      {"scaled wait", 1.0f, [] { return marks("resumed", wait(0.09f)); }, {"resumed@6"}},
      {"scaled wait, half speed", 0.5f, [] { return marks("resumed", wait(0.09f)); }, {"resumed@11"}},
      {"scaled wait, double speed", 2.0f, [] { return marks("resumed", wait(0.09f)); }, {"resumed@3"}},
      {"scaled wait, frozen", 0.0f, [] { return marks("resumed", wait(0.09f)); }, {}},
      {"zero wait", 1.0f, [] { return marks("resumed", wait(0.0f)); }, {"resumed@1"}},
      {"real wait, frozen", 0.0f, [] { return marks("resumed", waitReal(0.09f)); }, {"resumed@6"}},
      {"real wait, double speed", 2.0f, [] { return marks("resumed", waitReal(0.09f)); }, {"resumed@6"}},
      {"next frame, frozen", 0.0f, [] { return marks("resumed", nextFrame()); }, {"resumed@1"}},
      {"next fixed step", 1.0f, [] { return marks("resumed", nextFixedStep()); }, {"resumed@2"}},
      {"next fixed step, frozen", 0.0f, [] { return marks("resumed", nextFixedStep()); }, {}},
      {"condition", 1.0f, [] { return marks("resumed", waitUntil([] { return frameNo() >= 4; })); }, {"resumed@4"}},
  };
  for (const Case& c : cases) {
    Engine e;  // a fresh clock per case
    e.log().echo = false;
    e.time().timeScale = c.timeScale;
    const SequenceHandle h = e.activeScene().startSequence(c.make());
    // Starting runs the body up to its first wait, so it is already suspended here, before any
    // frame.
    EXPECT_TRUE(e.sequences().running(h)) << c.name << ": waits at once";
    // Sixty frames are a full second, far past the latest expected frame, 11, so a case listed as
    // never resuming has had ample time to do so.
    for (int i = 0; i < 60; ++i) e.frame(kFrame);
    EXPECT_EQ(drain(), c.resumedOn) << c.name;
    // A sequence that resumed has also finished, so it still runs only where no resume was
    // expected.
    EXPECT_EQ(e.sequences().running(h), c.resumedOn.empty()) << c.name;
  }
}

/// Starts a three-frame loop on its first update.
class LateStarter : public Component {
 public:
  static void reflect() { Registry::get().type<LateStarter>("LateStarter"); }
  void update() override {
    // The frame check makes this start one sequence and not a new one with each update.
    if (frameNo() == 1) startSequence(ticks());
  }
  Sequence ticks() {
    for (int i = 0; i < 3; ++i) {
      co_await nextFrame();
      note(at("tick"));
    }
  }
};

TEST_F(SequenceTest, NextFrameResumesOnTheFollowingFrameEvenWhenStartedDuringTheUpdatePass) {
  engine.create("A")->add<LateStarter>();
  frames(5);
  // Started in frame 1's update, before that frame's sequence pass: the first resume is frame 2.
  EXPECT_EQ(drain(), (Lines{"tick@2", "tick@3", "tick@4"}));
}

/// Makes a zero-length timed wait in its first update.
class ZeroWaiter : public Component {
 public:
  static void reflect() { Registry::get().type<ZeroWaiter>("ZeroWaiter"); }
  void update() override {
    // In the table above a zero wait started before frame 1 ends in frame 1. Here it is made
    // within that frame, and must not end in the sequence pass that follows the update.
    if (frameNo() == 1) startSequence(marks("zero", wait(0.0f)));
  }
};

TEST_F(SequenceTest, AZeroWaitMadeDuringAnUpdateEndsOnTheNextFrameNotInTheSamePass) {
  engine.create("A")->add<ZeroWaiter>();
  frames(3);
  EXPECT_EQ(drain(), (Lines{"zero@2"}));
}

Sequence markEveryFrame(int n) {
  for (int i = 0; i < n; ++i) {
    co_await nextFrame();
    note("sequence");
  }
}
Sequence markEveryStep(int n) {
  for (int i = 0; i < n; ++i) {
    co_await nextFixedStep();
    note("step sequence");
  }
}

TEST_F(SequenceTest, SequencesResumeAfterTheUpdatePassAndFixedStepWaitsRightAfterTheFixedUpdate) {
  Object* o = engine.create("A");
  addProbe(o, "a");
  // Lets the probe's one-time hooks happen first, so that they do not appear in the order checked
  // below.
  engine.frame(0.02f);
  drain();
  engine.activeScene().startSequence(markEveryFrame(1));
  engine.activeScene().startSequence(markEveryStep(2));
  engine.frame(0.04f);  // two fixed steps
  // A fixed-step wait resumes once per step, between one fixed update and the next, so two steps
  // in one frame give two rounds. The per-frame wait resumes once, after the update.
  EXPECT_EQ(drain(), (Lines{"a.fixed", "step sequence", "a.fixed", "step sequence", "a.update", "sequence", "a.late"}));
}

Sequence child(std::string name, float seconds) {
  Guard g{name};
  note(name + ".begin");
  // With zero seconds there is no wait at all, not even a zero-length one, so the child can finish
  // within the call that started it.
  if (seconds > 0) co_await wait(seconds);
  note(at(name + ".end"));
}

Sequence parent() {
  Guard g{"parent"};
  note("parent.begin");
  co_await child("child", 0.04f);
  note(at("parent.resumed"));
  co_await child("instant", 0);
  note("parent.end");
}

TEST_F(SequenceTest, AwaitingAChildRunsItAtOnceAndResumesTheParentWhenTheChildEnds) {
  // Starting the parent runs straight into the child, up to the child's wait, so both begin lines
  // are there before the first frame.
  const SequenceHandle h = engine.activeScene().startSequence(parent());
  EXPECT_EQ(drain(), (Lines{"parent.begin", "child.begin"}));
  // Two frames are 0.033 s, short of the child's 0.04 s. The third brings 0.05 s.
  frames(2);
  EXPECT_EQ(drain(), Lines{});
  engine.frame(kFrame);
  // The child's 0.04 s are up in frame 3; the parent goes on in the same pass, and a child that
  // never waits runs straight through.
  EXPECT_EQ(drain(), (Lines{"child.end@3", "child.ended", "parent.resumed@3", "instant.begin", "instant.end@3",
                            "instant.ended", "parent.end", "parent.ended"}));
  EXPECT_FALSE(engine.sequences().running(h));
}

TEST_F(SequenceTest, StoppingAParentEndsTheChildItAwaits) {
  const SequenceHandle h = engine.activeScene().startSequence(parent());
  drain();
  engine.sequences().stop(h);
  // The inner sequence ends first, then the one that awaits it. Neither child.end nor
  // parent.resumed appears, since stopping destroys the bodies and does not run them on.
  EXPECT_EQ(drain(), (Lines{"child.ended", "parent.ended"}));
  frames(5);
  EXPECT_EQ(drain(), Lines{});
}

Sequence loop(std::string name) {
  Guard g{name};
  for (;;) {
    co_await nextFrame();
    note(name);
  }
}

TEST_F(SequenceTest, StopFromOutsideEndsTheSequenceAtOnceAndIsHarmlessWhenRepeated) {
  const SequenceHandle h = engine.activeScene().startSequence(loop("s"));
  const SequenceHandle other = engine.activeScene().startSequence(loop("other"));
  engine.frame(kFrame);
  EXPECT_EQ(drain(), (Lines{"s", "other"}));

  engine.sequences().stop(h);
  EXPECT_EQ(drain(), Lines{"s.ended"});
  EXPECT_FALSE(engine.sequences().running(h));
  // The handle is stale now and the next one was never assigned. Stopping either does nothing and
  // leaves the other sequence alone.
  engine.sequences().stop(h);
  engine.sequences().stop(SequenceHandle{});
  engine.frame(kFrame);
  EXPECT_EQ(drain(), Lines{"other"});
  EXPECT_TRUE(engine.sequences().running(other));
}

// The handle is passed by address because it does not exist until startSequence returns. The body
// reads it only after its first wait, when the caller has stored it, and the caller's variable has
// to live that long.
Sequence stopsItself(const SequenceHandle* self, bool thenWaits) {
  Guard g{"s"};
  co_await nextFrame();
  // The body is running at this moment, so it cannot be destroyed yet. The stop takes effect at
  // its next suspension or its end.
  Engine::current()->sequences().stop(*self);
  note("s.after stop");
  if (!thenWaits) co_return;
  // The child still begins, since awaiting it runs it at once. Its wait is the first suspension
  // after the stop, and there both end, the child first.
  co_await child("child", 1.0f);
  note("s.never");
}

TEST_F(SequenceTest, ASequenceThatStopsItselfRunsOnToItsNextSuspensionOrItsEndAndNoFurther) {
  for (const bool thenWaits : {true, false}) {
    SequenceHandle h;
    h = engine.activeScene().startSequence(stopsItself(&h, thenWaits));
    engine.frame(kFrame);
    const Lines expected = thenWaits ? Lines{"s.after stop", "child.begin", "child.ended", "s.ended"}
                                     : Lines{"s.after stop", "s.ended"};
    EXPECT_EQ(drain(), expected) << "then waits: " << thenWaits;
    EXPECT_FALSE(engine.sequences().running(h));
    // Seventy frames are about 1.17 s, longer than the child's 1 s wait, so a timer left behind
    // would have fired by now.
    frames(70);
    EXPECT_EQ(drain(), Lines{});
  }
}

TEST_F(SequenceTest, SequencesDueInTheSameFrameResumeInStartOrderWhateverTheyWaitFor) {
  auto until6 = [] { return waitUntil([] { return frameNo() >= 6; }); };
  Scene& s = engine.activeScene();
  // All due in frame 6, but the timers fall due in the order C, B, A.
  s.startSequence(marks("A", wait(0.09f)));
  s.startSequence(marks("B", waitReal(0.086f)));
  s.startSequence(marks("C", wait(0.085f)));
  s.startSequence(marks("D", until6()));
  s.startSequence(marks("E", until6()));
  frames(6);
  EXPECT_EQ(drain(), (Lines{"A@6", "B@6", "C@6", "D@6", "E@6"}));
}

// Takes an address because the victim is started after this sequence. The handle is filled in long
// before the 0.04 s are up.
Sequence stopsAnother(const SequenceHandle* victim) {
  co_await wait(0.04f);
  note("A");
  Engine::current()->sequences().stop(*victim);
  // The stopped sequence's slot is free now; the newcomer may take it.
  Engine::current()->activeScene().startSequence(marks("C", nextFrame()));
}

TEST_F(SequenceTest, ASequenceStoppedByOneResumedEarlierInTheSamePassDoesNotResume) {
  SequenceHandle b;
  engine.activeScene().startSequence(stopsAnother(&b));
  // Has the same length as the first sequence's wait, so both are due in frame 3, and B comes
  // second by start order.
  b = engine.activeScene().startSequence(child("B", 0.04f));
  drain();
  frames(3);
  // B.ended without B.end shows that B was destroyed at its wait and not resumed, though it was
  // already due in this pass.
  EXPECT_EQ(drain(), (Lines{"A", "B.ended"})) << "B was due in the same frame as A";
  EXPECT_FALSE(engine.sequences().running(b));
  engine.frame(kFrame);
  // C was started during frame 3's pass, so it waits for frame 4, even if it took over the slot of
  // the stopped B.
  EXPECT_EQ(drain(), Lines{"C@4"});
}

/// Ticks every frame from a sequence that reads its own members.
class Ticker : public Component {
 public:
  static void reflect() { Registry::get().type<Ticker>("Ticker"); }
  std::string label = "t";
  Sequence ticks() {
    // Copies the label, so the ended line can be written without going back to the component.
    Guard g{label};
    for (;;) {
      co_await nextFrame();
      note(label + ".tick");
    }
  }
};

TEST_F(SequenceTest, DeactivationEndsAnObjectsSequencesAtOnceRemovalAtTheFrameEndDisablingNever) {
  struct Case {
    const char* name;
    std::function<void(Object& parent, Object& self, Ticker& t)> act;
    // Journal lines expected right after the action, then from the next frame, then from two
    // frames after reactivation.
    Lines atOnce, nextFrame, afterReactivation;
  };
  // Deactivating ends the sequence inside the call, with no further tick. Removal waits for the
  // frame end, so one more tick comes before the end. Disabling the component does not affect its
  // sequence.
  const Case cases[] = {
      {"deactivate its object", [](Object&, Object& o, Ticker&) { o.setActive(false); }, {"t.ended"}, {}, {}},
      {"deactivate a parent", [](Object& p, Object&, Ticker&) { p.setActive(false); }, {"t.ended"}, {}, {}},
      {"remove its object", [](Object&, Object& o, Ticker&) { o.destroy(); }, {}, {"t.tick", "t.ended"}, {}},
      {"remove its parent", [](Object& p, Object&, Ticker&) { p.destroy(); }, {}, {"t.tick", "t.ended"}, {}},
      {"remove the component", [](Object&, Object& o, Ticker& t) { o.removeComponent(&t); }, {},
       {"t.tick", "t.ended"}, {}},
      {"disable the component", [](Object&, Object&, Ticker& t) { t.setEnabled(false); }, {}, {"t.tick"},
       {"t.tick", "t.tick"}},
  };
  for (const Case& c : cases) {
    Object* p = engine.create("Parent");
    Object* o = engine.create("Self", p);
    Ticker* t = o->add<Ticker>();
    const SequenceHandle h = t->startSequence(t->ticks());
    // References, because some cases remove the objects, and the cleanup below has to ask which
    // are left.
    const ObjectRef parentRef = p->ref(), selfRef = o->ref();
    engine.frame(kFrame);
    ASSERT_EQ(drain(), Lines{"t.tick"}) << c.name;

    c.act(*p, *o, *t);
    EXPECT_EQ(drain(), c.atOnce) << c.name;
    engine.frame(kFrame);
    EXPECT_EQ(drain(), c.nextFrame) << c.name;
    // A lone tick without an ended line is the mark of a sequence still alive, which here is only
    // the disabling case.
    EXPECT_EQ(engine.sequences().running(h), c.nextFrame == Lines{"t.tick"}) << c.name;

    // Coming back does not bring an ended sequence back.
    for (ObjectRef r : {parentRef, selfRef})
      if (Object* x = r.get()) x->setActive(true);
    frames(2);
    EXPECT_EQ(drain(), c.afterReactivation) << c.name;
    // The cases share one engine, so what is left is removed and its last lines are drained before
    // the next case starts.
    if (Object* x = parentRef.get()) x->destroy();
    engine.frame(kFrame);
    drain();
  }
}

TEST_F(SequenceTest, AnInactiveObjectCannotStartASequence) {
  Object* o = engine.create("A");
  Ticker* t = o->add<Ticker>();
  o->setActive(false);
  // Calling ticks() only creates the sequence. It is refused before its body begins, so no Guard
  // exists and no ended line follows.
  const SequenceHandle h = t->startSequence(t->ticks());
  EXPECT_FALSE(engine.sequences().running(h));
  EXPECT_TRUE(logged("cannot start a sequence on inactive object A"));
  EXPECT_EQ(drain(), Lines{}) << "the refused sequence never ran";
}

// Takes a reference and not a pointer, because it goes on asking about the object after the object
// has been removed.
Sequence watch(ObjectRef target) {
  Guard g{"watch"};
  for (;;) {
    co_await nextFrame();
    note(target.get() ? "alive" : "gone");
  }
}

TEST_F(SequenceTest, ASceneOwnedSequenceOutlivesItsObject) {
  Object* o = engine.create("A");
  // Owned by the scene, so neither the deactivation nor the removal below ends it, unlike the
  // sequences an object starts itself.
  const SequenceHandle h = engine.activeScene().startSequence(watch(o->ref()));
  o->setActive(false);
  o->destroy();
  frames(2);
  // Removal waits for the end of frame 1, so the sequence still sees the object in frame 1.
  EXPECT_EQ(drain(), (Lines{"alive", "gone"}));
  EXPECT_TRUE(engine.sequences().running(h));
}

/// Its sequences end their own object in different ways, then try to go on.
class SelfEnder : public Component {
 public:
  static void reflect() { Registry::get().type<SelfEnder>("SelfEnder"); }
  Sequence deactivateSelf() {
    Guard g{"self"};
    co_await nextFrame();
    // Deactivation would normally end this sequence within the call, but its body is the caller.
    // It runs on to the next wait and ends there.
    object().setActive(false);
    note("self.after deactivate");
    co_await wait(1.0f);
    note("self.never");
  }
  Sequence removeSelf() {
    Guard g{"self"};
    co_await nextFrame();
    // The object lasts until the frame end, so the loop gets as far as its next wait. The sequence
    // is then ended with the object, before frame 2 could resume it.
    object().destroy();
    note("self.after destroy");
    for (;;) {
      co_await nextFrame();
      note(at("self.still running"));
    }
  }
};

TEST_F(SequenceTest, ASequenceThatDeactivatesOrRemovesItsOwnObjectEndsSafely) {
  struct Case {
    const char* name;
    // A pointer to one of the member sequences, so that both ways of ending share the same checks.
    Sequence (SelfEnder::*body)();
    Lines frame1, frame2;
  };
  const Case cases[] = {
      {"deactivates", &SelfEnder::deactivateSelf, {"self.after deactivate", "self.ended"}, {}},
      {"removes", &SelfEnder::removeSelf, {"self.after destroy", "self.ended"}, {}},
  };
  for (const Case& c : cases) {
    Object* o = engine.create("A");
    SelfEnder* s = o->add<SelfEnder>();
    const SequenceHandle h = s->startSequence((s->*c.body)());
    engine.frame(kFrame);
    EXPECT_EQ(drain(), c.frame1) << c.name;
    EXPECT_FALSE(engine.sequences().running(h)) << c.name;
    // Long enough to pass the 1 s wait, so a resume after the object's end would show up in the
    // journal.
    frames(70);
    EXPECT_EQ(drain(), c.frame2) << c.name;
  }
}

Sequence throws() {
  Guard g{"thrower"};
  // The wait comes first so that the exception is thrown while a frame runs, and not out of
  // startSequence.
  co_await nextFrame();
  throw std::runtime_error("bad data");
}

TEST_F(SequenceTest, AnExceptionEndsOnlyTheSequenceThatThrewIt) {
  const SequenceHandle h = engine.activeScene().startSequence(throws());
  const SequenceHandle other = engine.activeScene().startSequence(loop("other"));
  EXPECT_NO_THROW(engine.frame(kFrame));
  // The thrower's locals are unwound, hence its ended line, and the sequence started after it
  // still gets its turn in the same pass.
  EXPECT_EQ(drain(), (Lines{"thrower.ended", "other"}));
  EXPECT_FALSE(engine.sequences().running(h));
  EXPECT_TRUE(engine.sequences().running(other));
}

}  // namespace
}  // namespace bolt::test
