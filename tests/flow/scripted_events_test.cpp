// Scripted events and small level helpers: event conditions, the event prompt, respawning
// scenery and the typed mission statement.
#include "flow/env_again.h"
#include "flow/global_condition.h"
#include "flow/mission_statements.h"
#include "flow/player_activate_event.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "tests/flow/flow_fixture.h"

namespace bolt::flow::test {
namespace {

using kits::combat::GlobalConditions;

/// Journals the messages scripted events send it.
class EventListener : public Component {
 public:
  // Both messages raise the same count, so a test learns that something arrived and how often, not
  // which of the two it was.
  int opened = 0;
  void Open() { ++opened; }
  void ActivateEvent() { ++opened; }
  static void reflect() {
    Registry::get().type<EventListener>("FlowTestEventListener").op("Open", &EventListener::Open).op(
        "ActivateEvent", &EventListener::ActivateEvent);
  }
};

class ScriptedEvents : public FlowTest {
 protected:
  // Registers the two ops under their string names before a test body runs; the conditions below
  // name their message as text, as in sendMsgTo = "Open".
  ScriptedEvents() { EventListener::reflect(); }
  // Each listener carries the tag "door", which lets a test count the originals and the copies
  // with findAllWithTag.
  Object* listener(const std::string& name, bool active = true) {
    Object* o = make(name, Vec3(0), "door", active);
    add<EventListener>(o);
    return o;
  }
  static int opened(const Object* o) { return o->get<EventListener>()->opened; }
};

// With the counter at 2, needs of 1 and 2 pass and a need of 3 fails. On a pass, action 0 puts a
// copy of the target at the host's position and messages the copy, 1 activates the target and
// messages it, 2 destroys it, and 3 only messages it.
TEST_F(ScriptedEvents, GlobalConditionActsByItsActionOnceTheCounterIsReached) {
  GlobalConditions::eventVar[4] = 2;
  struct Case {
    int action;
    int need;
    bool targetActive;
  };
  // The two cases with action 1 start from an inactive target, so activation shows: it must happen
  // at need 2 and must not at need 3.
  const Case cases[] = {{0, 2, true}, {1, 2, false}, {2, 1, true}, {3, 2, true}, {1, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << " needing " << c.need);
    Object* target = listener("Door", c.targetActive);
    Object* host = make("Step", {7, 0, 1});
    add<GlobalConditionC>(host, [&](GlobalConditionC& g) {
      g.eventId = 4;
      g.conditionValue = c.need;
      g.eventAction = c.action;
      g.targetObject = target->ref();
      g.sendMsgTo = "Open";
    });
    // Taken before the frame runs, because the condition may destroy the host and, with action 2,
    // the target. The raw target pointer is used afterwards only in the branches where the target
    // survives.
    const ObjectRef targetRef = target->ref(), hostRef = host->ref();
    frames(1);
    const bool passes = GlobalConditions::eventVar[4] >= c.need;
    EXPECT_EQ(hostRef.isValid(), !passes) << "removed when it passes";
    if (!passes) {
      EXPECT_EQ(opened(target), 0);
      EXPECT_FALSE(target->activeSelf());
    } else if (c.action == 0) {
      const auto doors = engine.findAllWithTag("door");
      ASSERT_EQ(doors.size(), 2u);
      // The order of the search result is not relied on: of the two doors, the copy is the one
      // that is not the target.
      Object* copy = doors[0] == target ? doors[1] : doors[0];
      EXPECT_EQ(copy->position(), Vec3(7, 0, 1));
      EXPECT_EQ(opened(copy), 1);
      EXPECT_EQ(opened(target), 0);
      // Only this branch knows the copy. Left alive, it would be a second door when the case with
      // action 3 expects exactly one.
      copy->destroy();
    } else if (c.action == 1) {
      EXPECT_TRUE(target->activeSelf());
      EXPECT_EQ(opened(target), 1);
    } else if (c.action == 2) {
      EXPECT_FALSE(targetRef.isValid());
    } else {
      EXPECT_EQ(opened(target), 1);
      EXPECT_TRUE(engine.findAllWithTag("door").size() == 1u);
    }
    // The condition may have removed either object already, so the clean-up goes through the refs,
    // which give null for a destroyed object.
    if (Object* t = targetRef.get()) t->destroy();
    if (Object* h = hostRef.get()) h->destroy();
    frames(1);
  }
}

// Frames below the threshold send nothing; once the counter is raised, each checked frame sends
// one message, so two frames give a count of 2. conditionValue stays at its default, which a
// counter of 1 meets.
TEST_F(ScriptedEvents, GlobalConditionWatchesEveryFrameOnlyWhenAskedAndReadsTheKitsCounters) {
  Object* target = listener("Door");
  Object* host = make("Step");
  add<GlobalConditionC>(host, [&](GlobalConditionC& g) {
    g.eventId = 2;
    g.eventAction = 3;
    g.targetObject = target->ref();
    g.sendMsgTo = "Open";
    // Both settings are needed for a repeat: keepUpdate goes on checking after the first frame,
    // and destroyWhenPass = false keeps the host alive after a pass.
    g.keepUpdate = true;
    g.destroyWhenPass = false;
  });
  frames(3);
  EXPECT_EQ(opened(target), 0);
  // The class-wide fields a scene or the driver writes are the kit's own variables.
  const ComponentType& type = Registry::get().of<GlobalConditionC>();
  // A static field belongs to no instance, hence the null object. The cast has to match the
  // field's real type, as the address comes back untyped.
  auto* eventVar = static_cast<std::vector<int>*>(type.findStaticField("eventVar")->address(nullptr));
  // Compares addresses, not contents: a copy with equal values would fail here, and the write
  // through this pointer would not reach the condition.
  ASSERT_EQ(eventVar, &GlobalConditions::eventVar);
  (*eventVar)[2] = 1;
  frames(2);
  EXPECT_EQ(opened(target), 2) << "passes every frame it is checked";
  EXPECT_EQ(type.findStaticField("freezeAll")->address(nullptr), &GlobalConditions::freezeAll);

  GlobalConditions::eventVar[2] = 5;
  // This condition does not pass, so its host is not removed and the pointer can still be asked
  // directly two frames later.
  auto* late = add<GlobalConditionC>(make("Bad"), [](GlobalConditionC& g) { g.eventId = 20; });
  frames(2);
  EXPECT_FALSE(late->Check()) << "an event id past the counters never passes";
}

// The prompt sits on a child of the hero with the chest ahead on +z. Facing the chest shows the
// prompt, a key press sends ActivateEvent once, freezing blocks the key, and distance hides the
// prompt again.
TEST_F(ScriptedEvents, PromptShowsFacingATriggerEventAndTheKeyActivatesIt) {
  auto* in = &input::install(engine, std::make_shared<input::Input>());
  Object* chest = make("Chest", {0, 0, 1.2f}, "TriggerEvent");
  add<physics::BoxCollider>(chest, [](physics::BoxCollider& b) { b.size = Vec3(0.5f); });
  add<EventListener>(chest);
  Object* hero = make("Hero");
  Object* eyes = make("Eyes");
  eyes->setParent(hero, false);
  auto* prompt = add<PlayerActivateEvent>(eyes);
  steps(1);
  EXPECT_EQ(prompt->player, hero->ref()) << "defaults to its root";
  frames(1);
  EXPECT_TRUE(prompt->showUi);

  // The press and the release get a frame each, so a count of 1 also shows that letting go does
  // not activate a second time.
  in->pressKey(*input::keyFromName("e"));
  frames(1);
  in->releaseKey(*input::keyFromName("e"));
  frames(1);
  EXPECT_EQ(opened(chest), 1);
  EXPECT_EQ(prompt->activateEvent, chest->ref());

  GlobalConditions::freezeAll = true;
  in->pressKey(*input::keyFromName("e"));
  frames(1);
  in->releaseKey(*input::keyFromName("e"));
  // The count is still the 1 from the first press; a press that got through the freeze would make
  // it 2.
  EXPECT_EQ(opened(chest), 1) << "frozen: no event";
  // The flag is class-wide, so it has to be put back by hand. It is cleared before the chest
  // moves, so that the hidden prompt below is owed to the distance and not to the freeze.
  GlobalConditions::freezeAll = false;

  chest->setPosition({0, 0, 3});  // beyond checkDistance
  steps(2);
  EXPECT_FALSE(prompt->showUi);
}

// An untagged visitor leaves the tree alone, while one tagged E_Plane hides it and switches its
// collider off. The waits of 2.9 s and a further 0.2 s fall on either side of the three seconds.
TEST_F(ScriptedEvents, KnockedSceneryComesBackAfterThreeSeconds) {
  Object* tree = triggerBox("Tree", {0, 0, 0});
  Object* trunk = make("Trunk");
  trunk->setParent(tree, false);
  // The renderer is on a child while the collider and ENV_Again are on the parent, so hiding has
  // to reach down the hierarchy.
  auto* mesh = add<render::MeshRenderer>(trunk);
  auto* box = tree->get<physics::BoxCollider>();
  add<ENV_Again>(tree);
  Object* rock = visitor("Rock", "");
  Object* fist = visitor("Fist", "E_Plane");
  steps(1);
  visit(rock, {0, 0, 0});
  EXPECT_TRUE(mesh->enabled());
  // The hit is over at once: an attack collider still inside when the scenery returns knocks it again.
  fist->setPosition({0, 0, 0});
  steps(1);
  EXPECT_FALSE(mesh->enabled());
  EXPECT_FALSE(box->enabled());
  fist->setPosition({100, 0, 0});
  play(2.9f);
  EXPECT_FALSE(mesh->enabled());
  play(0.2f);
  EXPECT_TRUE(mesh->enabled());
  EXPECT_TRUE(box->enabled());
}

// Levels count from one and the list from zero, so level 2 types the second entry.
TEST_F(ScriptedEvents, MissionStatementIsTypedLetterByLetterThenThePlayButtonsShow) {
  base::keys::CurrentLevel.set(2);
  Object* panel = make("InstructionPanel");
  Object* label = make("Statement");
  label->setParent(panel, false);
  auto* text = add<ui::Text>(label);
  Object* play = make("Play_Btn", Vec3(0), "", false);
  Object* rec = make("Rec", Vec3(0), "", false);
  Object* map = make("MiniMap");
  auto* typer = add<MissonStatements>(panel, [&](MissonStatements& m) {
    m.missionStatements = {"first level", "Go\xC3\xA9!"};  // "Goé!": four letters, five bytes
    m.Play_Btn = play->ref();
    m.Rec = rec->ref();
    m.Minmap = map->ref();
  });
  frames(1);
  EXPECT_EQ(typer->currentLevel, 2);
  EXPECT_FALSE(map->activeSelf());
  EXPECT_EQ(text->text, "G");
  // Keeps each distinct text in order. Comparing the whole sequence catches a skipped letter and
  // also a frame that showed only the first byte of the two-byte é, which would be an extra entry.
  std::vector<std::string> seen{text->text};
  for (int i = 0; i < 40; ++i) {
    frames(1);
    if (text->text != seen.back()) seen.push_back(text->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"G", "Go", "Go\xC3\xA9", "Go\xC3\xA9!"}));
  EXPECT_TRUE(play->activeSelf());
  EXPECT_TRUE(rec->activeSelf());
}

TEST_F(ScriptedEvents, TheMapComesBackWhenTheBriefingClosesAndTheHudKeepsTheStatement) {
  base::keys::CurrentLevel.set(1);
  Object* panel = make("InstructionPanel");
  Object* map = make("MiniMap");
  auto* line = add<ui::Text>(make("ObjectiveLine"));
  // The panel has no text of its own to type into here; the statement is checked only on the
  // separate objective line.
  add<MissonStatements>(panel, [&](MissonStatements& m) {
    m.missionStatements = {"Defuse the bomb."};
    m.Minmap = map->ref();
    m.objectiveLine = CompRef<ui::Text>(line);
  });
  frames(1);
  EXPECT_FALSE(map->activeSelf()) << "hidden while the statement types";
  EXPECT_EQ(line->text, "Defuse the bomb.") << "the whole statement at once, for after the briefing";
  frames(5);
  EXPECT_FALSE(map->activeSelf());
  // No frame runs between closing the panel and the check, so the map must return as part of the
  // deactivation itself; an inactive panel cannot be counted on for a later update.
  panel->setActive(false);  // the continue button closes the panel
  EXPECT_TRUE(map->activeSelf());
}

// Level 9 lies past a list of one entry. The lookup must not read beyond it, and the play button
// must still appear, or the player could not leave the briefing.
TEST_F(ScriptedEvents, MissionStatementButtonsStillComeForALevelWithoutAStatement) {
  base::keys::CurrentLevel.set(9);
  Object* play = make("Play_Btn", Vec3(0), "", false);
  add<MissonStatements>(make("InstructionPanel"), [&](MissonStatements& m) {
    m.missionStatements = {"only one"};
    m.Play_Btn = play->ref();
  });
  frames(2);
  EXPECT_TRUE(play->activeSelf());
  EXPECT_TRUE(logged("no mission statement for level 9"));
}

}  // namespace
}  // namespace bolt::flow::test
