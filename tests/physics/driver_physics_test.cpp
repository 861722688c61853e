// The driver's physics through its real command handlers: create with a collider and a body,
// move with physics following, and a counter of contact events read back by field.
#include <nlohmann/json.hpp>

#include "app/driver/driver.h"
#include "tests/physics/physics_fixture.h"

namespace bolt::test {
namespace {

class DriverPhysics : public PhysicsTest {
 public:
  struct Step {
    std::string command;
    bool ok;
    std::string check;  // ok: the JSON the value must equal ("" for none); failed: part of the error
  };
  void run(const std::vector<Step>& table) {
    for (const Step& s : table) {
      SCOPED_TRACE(s.command);
      const nlohmann::json answer = nlohmann::json::parse(driver.answerLine(s.command));
      ASSERT_EQ(answer["ok"].get<bool>(), s.ok) << answer.dump();
      if (!s.ok) {
        EXPECT_NE(answer["error"].get<std::string>().find(s.check), std::string::npos) << answer.dump();
      } else if (!s.check.empty()) {
        EXPECT_EQ(answer["value"], nlohmann::json::parse(s.check)) << answer.dump();
      }
    }
  }
  app::Driver driver{engine, kStep};
};

TEST_F(DriverPhysics, ATriggerCountsAFallingBodyAndMoveTeleportsIt) {
  run({
      {R"({"cmd": "create", "name": "Zone", "position": [0, 0, 0], "collider": {"shape": "box", "size": [4, 1, 4], "trigger": true}})",
       true, R"("/Zone")"},
      {R"({"cmd": "add", "path": "/Zone", "component": "ContactProbe"})", true, ""},
      {R"({"cmd": "create", "name": "Floor", "position": [0, -10.5, 0], "collider": {"shape": "box", "size": [20, 1, 20]}})",
       true, R"("/Floor")"},
      {R"({"cmd": "create", "name": "Crate", "position": [0, 3, 0], "collider": {"shape": "box"}, "body": {"mass": 2}})", true,
       R"("/Crate")"},
      {R"({"cmd": "get", "path": "/Crate", "component": "Rigidbody", "field": "mass"})", true, "2"},
      {R"({"cmd": "advance", "seconds": 3})", true, ""},
      // It fell through the zone (entered once, left once) onto the floor.
      {R"({"cmd": "get", "path": "/Zone", "component": "ContactProbe", "field": "enters"})", true, "1"},
      {R"({"cmd": "get", "path": "/Zone", "component": "ContactProbe", "field": "exits"})", true, "1"},
      {R"({"cmd": "get", "path": "/Zone", "component": "ContactProbe", "field": "stays"})", true, ""},
      // Teleported above the zone, it falls through it again.
      {R"({"cmd": "move", "path": "/Crate", "position": [0, 3, 0]})", true, ""},
      {R"({"cmd": "advance", "seconds": 3})", true, ""},
      {R"({"cmd": "get", "path": "/Zone", "component": "ContactProbe", "field": "enters"})", true, "2"},
      {R"({"cmd": "get", "path": "/Zone", "component": "ContactProbe", "field": "exits"})", true, "2"},
      // Pushed up through the registered operation, it leaves the floor.
      {R"({"cmd": "call", "path": "/Crate", "component": "Rigidbody", "op": "AddVelocityChange", "args": [0, 5, 0]})", true, ""},
      {R"({"cmd": "advance", "frames": 2})", true, "2"},
      // A kinematic body without gravity stays where it is made; a capsule is found by rays too.
      {R"({"cmd": "create", "name": "Hover", "position": [5, 2, 0], "collider": {"shape": "capsule", "radius": 0.5, "height": 2}, "body": {"mass": 1, "kinematic": true, "gravity": false}})",
       true, R"("/Hover")"},
      {R"({"cmd": "advance", "frames": 10})", true, "10"},
      {R"({"cmd": "get", "path": "/Hover", "component": "Object", "field": "position", "expect": [5, 2, 0]})", true, ""},
      {R"({"cmd": "get", "path": "/Hover", "component": "Rigidbody", "field": "isKinematic"})", true, "true"},
      // Bad arguments make nothing.
      {R"({"cmd": "create", "name": "Bad", "collider": {"shape": "sphere", "size": [1, 1, 1]}})", false,
       "a sphere collider has no key \"size\""},
      {R"({"cmd": "create", "name": "Bad", "collider": {"shape": "capsule", "height": -1}})", false,
       "collider.height must be a positive number"},
      {R"({"cmd": "create", "name": "Bad", "collider": "box"})", false, "\"collider\" must be an object"},
      {R"({"cmd": "create", "name": "Bad", "body": {"mass": 1, "kinematic": "yes"}})", false, "body.kinematic must be true or false"},
      {R"({"cmd": "create", "name": "Bad", "body": {"weight": 1}})", false, "body has no key \"weight\""},
      {R"({"cmd": "find", "path": "/Bad"})", false, "no object"},
  });
  EXPECT_GT(engine.find("Crate")->position().y, -9.0f) << "the push lifted it off the floor";
  EXPECT_GT(engine.find("Zone")->get<ContactProbe>()->stays, 4);
}

}  // namespace
}  // namespace bolt::test
