// The autopilot beside the health set pieces: it presses a shown blast button and turns its
// walk aside at the water's edge, in a small scene with real physics and UI.
#include "app/autopilot_blast.h"
#include "combat/inwaterdied.h"
#include "platform/physics/colliders.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat {
namespace {

using test::CombatTest;

// Places a hero near a volume of water and asks app::blastCarsAndKeepDry for one decision at a
// time: it passes a wanted direction and checks the direction that comes back, or the number of
// button presses the call caused. Position and button visibility are the inputs, so they are set
// just before each call.
class BlastPilotTest : public CombatTest {
 protected:
  BlastPilotTest() {
    // Water from z = 3 on, as a harbour edge beside the quay.
    Object* water = engine.create("Water");
    water->setPosition({0, 0, 12});
    water->add(Registry::get().of<physics::BoxCollider>(), [](Component& c) {
      auto& b = static_cast<physics::BoxCollider&>(c);
      // Depth 18 around z = 12 covers z from 3 to 21. Height 4 around a centre lowered by 1.5
      // covers y from -3.5 to 0.5, so the water reaches just above the hero's ground level of 0.
      b.size = Vec3(40, 4, 18);
      b.center = Vec3(0, -1.5f, 0);
      b.isTrigger = true;
    });
    water->add<inwaterdied>();
    hero = engine.create("Hero");
    hero->setTag("Player");
    frames(2);
  }

  ui::Button* blastButton(bool shown) {
    Object* canvas = engine.create("BlastCanvas");
    canvas->add<ui::Canvas>();
    Object* b = engine.create("Blastbutton", canvas);
    b->add<ui::RectTransform>();
    b->add<ui::Image>();
    auto* button = b->add<ui::Button>();
    // The listener is attached before the button may be hidden, so presses would also record a
    // press of a hidden one.
    button->addListener([this] { ++presses; });
    b->setActive(shown);
    frames(1);
    return button;
  }

  Object* hero = nullptr;
  int presses = 0;
};

TEST_F(BlastPilotTest, TheWalkTurnsAsideWhereTheStepAheadIsWater) {
  struct Case {
    const char* what;
    Vec3 at, way;
    bool kept;
  };
  // From z = 2 the edge is 1 unit ahead, from z = -6 it is 9 units ahead, so the same heading is
  // turned aside in one case and kept in the other.
  for (const Case& c : {Case{"along the quay", {0, 0, 2}, {1, 0, 0}, true}, Case{"away from the edge", {0, 0, 2}, {0, 0, -1}, true},
                        Case{"far from the edge", {0, 0, -6}, {0, 0, 1}, true}, Case{"off the quay", {0, 0, 2}, {0, 0, 1}, false},
                        Case{"slanting off it", {0, 0, 2}, {0.7f, 0, 0.7f}, false}}) {
    SCOPED_TRACE(c.what);
    hero->setPosition(c.at);
    const Vec3 walked = app::blastCarsAndKeepDry(engine, *hero, c.way);
    if (c.kept) {
      EXPECT_EQ(walked, c.way);
    } else {
      // The new direction is left open: along the edge or back from it both pass, while stopping
      // fails on the length.
      EXPECT_LE(walked.z, 0.01f) << "still heading for the water";
      EXPECT_GT(glm::length(walked), 0.5f) << "it should walk on, just not in";
    }
  }
}

TEST_F(BlastPilotTest, AShownBlastButtonIsPressedAndAHiddenOneIsNot) {
  ui::Button* button = blastButton(false);
  app::blastCarsAndKeepDry(engine, *hero, {1, 0, 0});
  EXPECT_EQ(presses, 0);
  button->object().setActive(true);
  app::blastCarsAndKeepDry(engine, *hero, {1, 0, 0});
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace bolt::combat
