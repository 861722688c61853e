// The car swap: where the hero, the car, the cameras and the parked model end up, what health
// crosses, which flags and buttons show, for both patterns and all eight classes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/car_slots.h"
#include "platform/kits/combat/combatant.h"
#include "tests/world/world_fixture.h"
#include "world/car_swap.h"

namespace bolt::world::test {
namespace {

/// Just a health, as the hero's and the car's status sheets carry it.
class HealthSheet : public Component, public kits::combat::Combatant {
 public:
  int health = 100;
  int attackPower(bool, bool) const override { return 0; }
  std::string takeHit(int, int, bool) override { return ""; }
  bool isDead() const override { return health <= 0; }
  bool isFrozen() const override { return false; }
  bool isSilenced() const override { return false; }
  bool isControllable() const override { return true; }
  void setDodging(bool) override {}
  int currentHealth() const override { return health; }
  int maximumHealth() const override { return 100; }
  void setCurrentHealth(int h) override { health = h; }
  // The swap template names "HealthSheet" and sets its "health" field, so the type has to be
  // registered before a copy of that template is made. The fixture's constructor calls this first.
  static void reflect() { Registry::get().type<HealthSheet>("HealthSheet").field("health", &HealthSheet::health); }
};

// Takes for granted that the object carries a sheet; one without it would be a null dereference
// here, not a failed check.
int healthOf(Object* o) { return o->get<HealthSheet>()->health; }

class CarSwapTest : public WorldTest {
 protected:
  // Builds what both patterns share: the hero, its camera, the controls and the template of the
  // spawned car. The template carries the tags "Player" and "VehicleCamera", so a driven copy left
  // in the scene can be found by tag as well as by name.
  CarSwapTest() {
    HealthSheet::reflect();
    std::ofstream(dir / "templates" / "SwapCar.json") << R"({"objects": [{"name": "SwapCar", "tag": "Player",
      "components": [{"type": "HealthSheet", "fields": {"health": 100}}],
      "children": [{"name": "FollowCam", "tag": "VehicleCamera"}]}]})";
    hero = engine.create("Hero");
    hero->setTag("Player");
    hero->add<HealthSheet>();
    robotCamera = engine.create("RobotCamera");
    // The order matters, since shared() and the tests go by index: 0 player canvas, 1 car canvas,
    // 2 robot button, 3 car button, 4 fire button.
    for (const char* name : {"PlayerCanvas", "CarCanvas", "RobotBtn", "CarBtn", "Firebtn"}) controls.push_back(engine.create(name));
  }

  // A template so that the caller gets its own swap type back: placed() and spawned() go on to set
  // fields that differ between the two patterns.
  template <class Swap>
  Swap* shared(Swap* s) {
    // The three entries name one hero, so whichever of them a class picks, the tests look at the
    // same object.
    s->PLayers = {hero->ref(), hero->ref(), hero->ref()};
    s->Robot_Camera = robotCamera->ref();
    s->Player_Canves = controls[0]->ref();
    s->Car_Canves = controls[1]->ref();
    s->RobotBtn = controls[2]->ref();
    s->CarBtn = controls[3]->ref();
    s->Firebtn = controls[4]->ref();
    return s;
  }

  // Sets up a car that is already in the scene, switched off with its camera until someone gets
  // in. The type must derive from PlacedCarSwap: for another type the cast gives null, and
  // shared() would write through it.
  PlacedCarSwap* placed(const ComponentType& type) {
    car = engine.create("Car");
    car->setTag("Player");
    car->add<HealthSheet>();
    car->setActive(false);
    carCamera = engine.create("CarCamera");
    carCamera->setActive(false);
    models = engine.create("CarsModels");
    // The model is a child of the group, so its own flag and the group's are separate: the model
    // can be switched on while the hidden group still keeps it out of sight.
    model = engine.create("CarModel", models);
    auto* s = shared(dynamic_cast<PlacedCarSwap*>(engine.create("Swap")->add(type)));
    s->Car = car->ref();
    s->Car_Camera = carCamera->ref();
    s->Car_Model = model->ref();
    s->CarsModels = models->ref();
    return s;
  }

  // Sets up the pattern in which the driven car does not exist beforehand: the swap holds a
  // template for it and a reference to the city car that stands in the scene. As in placed(), the
  // type must fit the cast.
  SpawnedCarSwap* spawned(const ComponentType& type) {
    cityCar = engine.create("CityCar");
    auto* s = shared(dynamic_cast<SpawnedCarSwap*>(engine.create("Swap")->add(type)));
    s->Car = TemplateRef{{"template:SwapCar"}};
    s->CityCar = cityCar->ref();
    return s;
  }

  // Plain pointers into the scene, which do not own the objects. A test that calls placed() or
  // spawned() again overwrites them, so they stand for the latest setup.
  Object* hero = nullptr;
  Object* robotCamera = nullptr;
  std::vector<Object*> controls;
  Object *car = nullptr, *carCamera = nullptr, *models = nullptr, *model = nullptr, *cityCar = nullptr;
};

const Quat kTurned = glm::angleAxis(glm::radians(70.0f), Vec3(0, 1, 0));

// Compares by distance, with a thousandth of a unit allowed, and prints the actual position when
// it fails.
void expectNear(Vec3 a, Vec3 b) { EXPECT_LT(glm::length(a - b), 1e-3f) << a.x << "," << a.y << "," << a.z; }

// Follows one full trip. The hero, the car and the two cameras stand at different places before
// each swap, so a position copied from the wrong object fails the check.
TEST_F(CarSwapTest, PlacedCarLeavesTheHeroAtTheFollowCameraFacingTheCarAndParksTheModelWhereItStopped) {
  PlacedCarSwap* swap = placed(*Registry::get().find("Pick_Cars_Blue"));
  frames(1);
  hero->setPosition({1, 0, 2});
  hero->setRotation(kTurned);
  robotCamera->setPosition({1, 3, -2});
  swap->CarRobot_Function();
  EXPECT_TRUE(car->activeSelf());
  EXPECT_FALSE(hero->activeSelf());
  EXPECT_FALSE(models->activeSelf());
  expectNear(car->position(), {1, 0, 2});
  expectNear(carCamera->position(), {1, 3, -2});

  // Driven off: the car stops at one place, its camera trails somewhere else.
  const Quat carFacing = glm::angleAxis(glm::radians(-30.0f), Vec3(0, 1, 0));
  // From here the sources differ: the hero should take its place from the car's camera, (14, 3,
  // 1), but its facing from the car, while the model takes both place and facing from the car at
  // (20, 0, 5).
  car->setPosition({20, 0, 5});
  car->setRotation(carFacing);
  carCamera->setPosition({14, 3, 1});
  swap->RobotCar_Function();
  expectNear(hero->position(), {14, 3, 1});
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
  // of 0.9999 leaves room for about 1.6 degrees of difference.
  EXPECT_GT(std::abs(glm::dot(hero->rotation(), carFacing)), 0.9999f);
  expectNear(model->position(), {20, 0, 5});
  EXPECT_GT(std::abs(glm::dot(model->rotation(), carFacing)), 0.9999f);
  expectNear(robotCamera->position(), {14, 3, 1});
  EXPECT_TRUE(model->activeSelf());
  EXPECT_FALSE(car->activeSelf());
  EXPECT_FALSE(carCamera->activeSelf());
  EXPECT_FALSE(models->activeSelf()) << "the parked models come back a moment later";
  play(0.2f);
  EXPECT_TRUE(models->activeSelf());
}

// Takes 90 into the car and brings 40 back. Both differ from the 100 that the sheets start with,
// so a value that was never copied cannot pass.
TEST_F(CarSwapTest, HealthInTheCarIsTheHealthOnFoot) {
  for (bool spawnedPattern : {false, true}) {
    SCOPED_TRACE(spawnedPattern ? "spawned" : "placed");
    hero->get<HealthSheet>()->health = 90;
    if (spawnedPattern) {
      SpawnedCarSwap* swap = spawned(*Registry::get().find("Pick_Car_Yellow"));
      frames(1);
      swap->CAr_Robot();
      // The driven copy is taken from the swap after getting in and before getting out, while it
      // still exists. Its pointer is not used after RobotCar_Function.
      Object* driven = swap->obj.get();
      ASSERT_NE(driven, nullptr);
      EXPECT_EQ(healthOf(driven), 90);
      driven->get<HealthSheet>()->health = 40;
      swap->RobotCar_Function();
    } else {
      PlacedCarSwap* swap = placed(*Registry::get().find("Pick_Cars"));
      frames(1);
      swap->CarRobot_Function();
      EXPECT_EQ(healthOf(car), 90);
      car->get<HealthSheet>()->health = 40;
      swap->RobotCar_Function();
    }
    EXPECT_EQ(healthOf(hero), 40);
    frames(1);
  }
}

// Two rounds are needed to show that nothing piles up: the second must move the same city car
// again and must not find the first round's copy or camera.
TEST_F(CarSwapTest, TwoRoundsInASpawnedCarLeaveTheCityCarAtTheSecondParkingPlaceAndNoDrivenCopy) {
  SpawnedCarSwap* swap = spawned(*Registry::get().find("Pick_Car_4th"));
  frames(1);
  const Vec3 parkings[] = {{10, 0, 0}, {-6, 0, 25}};
  for (Vec3 at : parkings) {
    swap->CAr_Robot();
    frames(1);
    ASSERT_NE(swap->obj.get(), nullptr);
    EXPECT_FALSE(cityCar->activeSelf());
    // Exactly one is the camera of this round's copy; two would mean that the previous copy had
    // stayed behind.
    EXPECT_EQ(engine.findAllWithTag("VehicleCamera").size(), 1u);
    swap->obj.get()->setPosition(at);
    swap->RobotCar_Function();
    frames(1);
  }
  expectNear(cityCar->position(), parkings[1]);
  EXPECT_TRUE(cityCar->activeSelf());
  EXPECT_EQ(engine.find("SwapCar"), nullptr);
  EXPECT_TRUE(engine.findAllWithTag("VehicleCamera").empty());
  // The driven copy is tagged "Player" too, so finding the hero here is a further sign that no
  // copy is in the way.
  EXPECT_EQ(engine.findWithTag("Player"), hero);
  expectNear(hero->position(), parkings[1]);
}

// Runs the eight classes through one trip in the same scene. Their vehicle numbers are static and
// outlive a component, which is why each round starts from a leftover value.
TEST_F(CarSwapTest, EveryClassSetsOnlyItsOwnFlagsAndHidesTheCarButtonsOnGettingOut) {
  struct Case {
    const char* type;
    int number;
    bool spawnedPattern;
  };
  // Each number from 1 to 4 comes twice, once per pattern, so classes of the same number can be
  // checked for sharing a flag by mistake.
  const Case cases[] = {{"Pick_Cars", 1, false},     {"Pick_Cars_Blue", 2, false}, {"Pick_Cars_yellow", 3, false},
                        {"Pick_Cars_4th", 4, false}, {"PickYellowCars", 1, true},  {"Pick_Car_Blue", 2, true},
                        {"Pick_Car_Yellow", 3, true}, {"Pick_Car_4th", 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const ComponentType& type = *Registry::get().find(c.type);
    // Read through the registry because the classes have no common static member. A static field
    // needs no instance, hence the null argument. The test relies on the vehicle number being the
    // first static field registered.
    int* vehicleNumber = static_cast<int*>(type.staticFields.at(0).address(nullptr));
    *vehicleNumber = 7;  // whatever the last scene left
    CarSwapBase* swap = c.spawnedPattern ? static_cast<CarSwapBase*>(spawned(type)) : placed(type);
    frames(1);
    EXPECT_EQ(*vehicleNumber, 0);
    controls[3]->setActive(true);  // the parked car's zone offered getting in
    // The method for getting in has a different name in each pattern, so the call needs the
    // derived type.
    if (c.spawnedPattern) static_cast<SpawnedCarSwap*>(swap)->CAr_Robot();
    else static_cast<PlacedCarSwap*>(swap)->CarRobot_Function();
    EXPECT_EQ(*vehicleNumber, c.number);
    // For number 1 the sum must be 1: if both flags were set together it would be 2. For the
    // numbers 2 to 4 both flags must stay 0.
    EXPECT_EQ(base::PickYellowCarsSlot::vehicleNumber + base::Pick_CarsSlot::vehicleNumber, 1 * (c.number == 1))
        << "the two first cars keep separate flags";
    EXPECT_TRUE(controls[4]->activeSelf());
    EXPECT_FALSE(controls[0]->activeSelf());
    if (c.spawnedPattern) static_cast<SpawnedCarSwap*>(swap)->RobotCar_Function();
    else static_cast<PlacedCarSwap*>(swap)->RobotCar_Function();
    EXPECT_EQ(*vehicleNumber, 0);
    for (int hidden : {1, 2, 3, 4}) EXPECT_FALSE(controls[static_cast<size_t>(hidden)]->activeSelf()) << controls[static_cast<size_t>(hidden)]->name();
    EXPECT_TRUE(controls[0]->activeSelf());
    // The swap goes before the next class is tried, while the controls are reused. The checks
    // above leave them as a hero on foot has them.
    swap->object().destroy();
    frames(1);
  }
}

}  // namespace
}  // namespace bolt::world::test
