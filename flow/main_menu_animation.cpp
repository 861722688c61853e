/*
 * Plays the menu showcase as one sequence started with the component, switching objects on and off
 * between waits. Models are swapped one at a time, groups change at two fixed steps, and the final
 * view replaces both.
 */
#include "flow/main_menu_animation.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::flow {

namespace {
// Model 0 is shown before the first step and step k shows model k, so 17 steps reach indices 0 to
// 17.
constexpr int kSteps = 17;
constexpr float kFirstHold = 5.0f;
}  // namespace

// The steps add up to 5 + 12 + 40 + 8 + 9 = 74 s; the first hold brings the showcase to 79 s.
float showcaseStepSeconds(int step) {
  if (step == 1) return 5.0f;
  if (step <= 4) return 4.0f;
  if (step <= 12) return 5.0f;
  if (step <= 14) return 4.0f;
  return 3.0f;
}

void MainMenuAnimation::show(const std::vector<ObjectRef>& list, size_t i, bool on) {
  // Short lists and unset entries are skipped, but the timeline keeps its full length.
  if (i < list.size())
    if (Object* o = list[i].get()) o->setActive(on);
}

void MainMenuAnimation::start() {
  show(RobotList, 0, true);
  show(Robot_Animation_Model, 0, true);
  startSequence(showcase());
}

Sequence MainMenuAnimation::showcase() {
  co_await wait(kFirstHold);
  for (int step = 1; step <= kSteps; ++step) {
    // Each group holds six models: the turn passes to the next group with models 6 and 12.
    if (step == 6 || step == 12) {
      const size_t group = step == 6 ? 1 : 2;
      show(RobotList, group - 1, false);
      show(RobotList, group, true);
    }
    show(Robot_Animation_Model, static_cast<size_t>(step - 1), false);
    show(Robot_Animation_Model, static_cast<size_t>(step), true);
    co_await wait(showcaseStepSeconds(step));
  }
  show(Robot_Animation_Model, kSteps, false);
  show(RobotList, 2, false);
  for (size_t i = 0; i < 3; ++i) show(AllRobot, i, true);
}

void MainMenuAnimation::reflect() {
  Registry::get()
      .type<MainMenuAnimation>("MainMenuAnimation")
      .field("Robot_Animation_Model", &MainMenuAnimation::Robot_Animation_Model)
      .field("RobotList", &MainMenuAnimation::RobotList)
      .field("AllRobot", &MainMenuAnimation::AllRobot);
}

}  // namespace bolt::flow
