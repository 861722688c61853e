// The cut-scene sequence: its events are shown one at a time, in order, each until it says so.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/kits/camerapath/cut_scene_events.h"
#include "platform/kits/camerapath/register_camerapath.h"

namespace bolt::kits::camerapath {
namespace {

TEST(CutSceneEvents, ShowsOneEventAtATimeAndEndsAfterTheLast) {
  registerCameraPathTypes();
  Engine engine;
  engine.log().echo = false;
  std::vector<Object*> steps;
  Object* host = engine.create("CutScene");
  auto* events = host->add<CutSceneEvents>();
  for (int i = 0; i < 3; ++i) {
    steps.push_back(engine.create("Event" + std::to_string(i)));
    events->events.push_back(steps.back()->ref());
  }
  events->playOnStart = false;
  engine.frame(1.0f / 60);
  auto shown = [&] {
    std::vector<bool> out;
    for (Object* o : steps) out.push_back(o->activeSelf());
    return out;
  };
  events->NextEvent();
  EXPECT_EQ(events->current, -1) << "nothing to go on with before it plays";

  events->Play();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  events->NextEvent();
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  events->NextEvent();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(events->finished);
  events->NextEvent();
  events->NextEvent();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(events->finished);
  EXPECT_EQ(events->current, 3) << "a late word past the end changes nothing";

  // Played on start, it begins at the first event; a removed event is skipped over quietly.
  Object* again = engine.create("Again");
  auto* second = again->add<CutSceneEvents>();
  second->events = {steps[0]->ref(), ObjectRef{}, steps[2]->ref()};
  engine.frame(1.0f / 60);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  second->NextEvent();
  second->NextEvent();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace bolt::kits::camerapath
