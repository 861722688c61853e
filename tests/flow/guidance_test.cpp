// Distance guidance: the car marker's 70-unit edge and the arrows shown near or far.
#include "flow/guidance.h"
#include "tests/flow/flow_fixture.h"

namespace bolt::flow::test {
namespace {

// Only the hero is moved, along z, so the distance in the table is the value expected in Distance_
// and the one that decides whether the marker gets a target.
TEST_F(FlowTest, CarMarkerFollowsItsTargetOnlyWithin70Units) {
  Object* hero = make("Hero");
  Object* target = make("Target");
  Object* car = make("Car");
  auto* marker = add<kits::minimap::MiniMapMarker>(car);
  auto* detect = add<detecion_car>(car, [&](detecion_car& d) {
    d.Player = hero->ref();
    d.Target_set = target->ref();
  });
  // The edge itself is outside: 70.0 must leave the marker empty while 69.9 fills it. The 10 after
  // the 70 proves that a cleared marker gets its target back.
  const std::pair<float, bool> cases[] = {{69.9f, true}, {70.0f, false}, {10.0f, true}, {200.0f, false}};
  for (const auto& [distance, shown] : cases) {
    SCOPED_TRACE(distance);
    hero->setPosition({0, 0, distance});
    frames(1);
    EXPECT_NEAR(detect->Distance_, distance, 1e-3f);
    EXPECT_EQ(marker->target, shown ? target->ref() : ObjectRef{});
  }
}

TEST_F(FlowTest, ArrowsShowNearTheCarAndTheCarButtonFarFromItsPair) {
  // Value 2 selects the third hero, the one at 60. The other two stand on the car, so measuring
  // either of them would show the arrow and fail the first check.
  base::keys::CurrentItemInPlay.set(2);
  Object* heroes[] = {make("Hero0", {0, 0, 0}), make("Hero1", {0, 0, 0}), make("Hero2", {0, 0, 60})};
  Object* car = make("Car", {0, 0, 0});
  Object* arrow = make("Arrow");
  add<Find_Distance>(make("Guide"), [&](Find_Distance& f) {
    f.Players = {heroes[0]->ref(), heroes[1]->ref(), heroes[2]->ref()};
    f.car = car->ref();
    f.Arrow_Model = arrow->ref();
  });
  frames(1);
  EXPECT_FALSE(arrow->activeSelf()) << "the hero in play is 60 units away";
  heroes[2]->setPosition({0, 0, 49});
  frames(1);
  EXPECT_TRUE(arrow->activeSelf());

  Object* on = make("CarOn", {0, 0, 0});
  // Exactly 50 apart, to pin the comparison as strictly greater; 51 then has to switch the button
  // on.
  Object* off = make("CarOff", {0, 0, 50});
  add<Find_Distance_2>(make("Guide2"), [&](Find_Distance_2& f) {
    f.Car_On = on->ref();
    f.Car_Off = off->ref();
  });
  frames(1);
  EXPECT_FALSE(on->activeSelf()) << "50 is not above 50";
  off->setPosition({0, 0, 51});
  frames(1);
  EXPECT_TRUE(on->activeSelf());
}

}  // namespace
}  // namespace bolt::flow::test
