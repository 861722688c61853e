// The driver's commands through the real executable: `boltcity --headless --drive`, one
// session per table, each step narrating the expected state of the sample scene.
#include <gtest/gtest.h>

#include "tests/app/child_process.h"
#include "tests/app/driver_steps.h"

namespace bolt::test {
namespace {

// The session starts after the start-up frame: Counter (step 1) has counted once.
TEST(Driver, FieldsAreReadAndWrittenByTheirRegisteredNames) {
  // One process serves the whole table, so each change carries over to the later steps and their
  // order matters. Counter is set to 40, then disabled before the first advance. The attempt to
  // write 1 into `enabled` is refused, since a number is no boolean, so the counter stays disabled
  // to the end. That is why the two frames run later for Hint do not move it, and why the closing
  // expect steps can still rely on 40. Enabling Counter again, or advancing before it is disabled,
  // would shift those numbers.
  DriverSession s({"--scene", "Sample"});
  // For a failing step the third entry is a piece of the error text; for a passing one it is JSON
  // to match, and "" checks no value. Paths follow the object as the table edits it: /Panel/Hint
  // becomes /Hint once its parent is null, then /Tip once renamed, so later steps must use the new
  // address. Hint's count reads 10 after exactly two active frames, so another advance in that
  // stretch would break it. An expect of 40.00001 passes because it is 0.00001 away from 40, while
  // [0, 2] fails against a position of three numbers.
  runSteps(s, {
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "count"})", true, "1"},
    {R"({"cmd": "set", "path": "/Counter", "component": "SampleCounter", "field": "count", "value": 40})", true, ""},
    {R"({"cmd": "get", "path": "name:Counter", "component": "SampleCounter", "field": "count"})", true, "40"},
    // a wrong value type fails and leaves the field as it was
    {R"({"cmd": "set", "path": "/Counter", "component": "SampleCounter", "field": "count", "value": "many"})", false, "SampleCounter.count"},
    {R"({"cmd": "set", "path": "/Counter", "component": "SampleCounter", "field": "count", "value": 2.5})", false, "SampleCounter.count"},
    {R"({"cmd": "get", "path": "tag:Counter", "component": "SampleCounter", "field": "count"})", true, "40"},
    {R"({"cmd": "set", "path": "/Counter", "component": "SampleCounter", "field": "count"})", false, "missing argument \"value\""},
    // every component answers `enabled`; a disabled counter stops counting
    {R"({"cmd": "set", "path": "/Counter", "component": "SampleCounter", "field": "enabled", "value": false})", true, ""},
    {R"({"cmd": "advance", "frames": 3})", true, "3"},
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "count"})", true, "40"},
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "enabled"})", true, "false"},
    {R"({"cmd": "set", "path": "/Counter", "component": "SampleCounter", "field": "enabled", "value": 1})", false, "enabled"},
    // object references show as path + active flags, are set by path or null, and a bad path changes nothing
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "counter"})", true, R"({"path": "/Counter", "active": true, "activeSelf": true})"},
    {R"({"cmd": "set", "path": "/Panel/Button", "component": "SampleButton", "field": "counter", "value": "/Panel/Nowhere"})", false, "no object at '/Panel/Nowhere'"},
    {R"({"cmd": "set", "path": "/Panel/Button", "component": "SampleButton", "field": "counter", "value": "/Panel/Hint"})", true, ""},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "counter"})", true, R"({"path": "/Panel/Hint", "active": false, "activeSelf": false})"},
    {R"({"cmd": "set", "path": "/Panel/Button", "component": "SampleButton", "field": "counter", "value": null})", true, ""},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "counter"})", true, "null"},
    // asset references read as their address
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "spark"})", true, R"("template:SampleSpark")"},
    // the Object pseudo-component
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "Object", "field": "position"})", true, "[1, 2, 0]"},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "Object", "field": "parent"})", true, R"({"path": "/Panel", "active": true, "activeSelf": true})"},
    {R"({"cmd": "get", "path": "/Panel/Hint", "component": "Object", "field": "active"})", true, "false"},
    {R"({"cmd": "set", "path": "/Panel/Hint", "component": "Object", "field": "active", "value": true})", false, "read only"},
    {R"({"cmd": "set", "path": "/Panel/Hint", "component": "Object", "field": "activeSelf", "value": true})", true, ""},
    {R"({"cmd": "advance", "frames": 2})", true, "2"},
    {R"({"cmd": "get", "path": "/Panel/Hint", "component": "SampleCounter", "field": "count"})", true, "10"},
    {R"({"cmd": "set", "path": "/Panel", "component": "Object", "field": "activeSelf", "value": false})", true, ""},
    {R"({"cmd": "get", "path": "/Panel/Hint", "component": "Object", "field": "active"})", true, "false"},
    {R"({"cmd": "get", "path": "/Panel/Hint", "component": "Object", "field": "activeSelf"})", true, "true"},
    {R"({"cmd": "set", "path": "/Panel", "component": "Object", "field": "parent", "value": "/Panel/Hint"})", false, "cannot go under itself"},
    {R"({"cmd": "set", "path": "/Panel/Hint", "component": "Object", "field": "parent", "value": null})", true, ""},
    {R"({"cmd": "get", "path": "/Hint", "component": "Object", "field": "position"})", true, "[0, 2, 0]"},
    {R"({"cmd": "set", "path": "/Hint", "component": "Object", "field": "name", "value": "Tip"})", true, ""},
    {R"({"cmd": "get", "path": "name:Tip", "component": "Object", "field": "name"})", true, R"("Tip")"},
    {R"({"cmd": "set", "path": "/Tip", "component": "Object", "field": "name", "value": ""})", false, "cannot be empty"},
    {R"({"cmd": "find", "path": "/Tip"})", true, R"("Tip")", "/name"},
    {R"({"cmd": "set", "path": "/Tip", "component": "Object", "field": "rotation", "value": [0, 90, 0]})", true, ""},
    {R"({"cmd": "get", "path": "/Tip", "component": "Object", "field": "rotation"})", true, "[0, 90, 0]"},
    {R"({"cmd": "set", "path": "/Tip", "component": "Object", "field": "position", "value": [1, 2]})", false, "Object.position"},
    {R"({"cmd": "get", "path": "/Tip", "component": "Object", "field": "scale"})", false, "Object has no field 'scale'"},
    // lookups that find nothing
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "speed"})", false, "SampleCounter has no field 'speed'"},
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleButton", "field": "label"})", false, "/Counter has no SampleButton"},
    {R"({"cmd": "get", "path": "/Counter", "component": "Rocket", "field": "label"})", false, "unknown component type 'Rocket'"},
    {R"({"cmd": "get", "path": "/Counter/Nothing", "component": "SampleCounter", "field": "count"})", false, "no object at '/Counter/Nothing'"},
    {R"({"cmd": "get", "path": "Counter", "component": "SampleCounter", "field": "count"})", false, "not an object address"},
    {R"({"cmd": "get", "path": "tag:Nobody", "component": "SampleCounter", "field": "count"})", false, "no object at 'tag:Nobody'"},
    // class-wide fields
    {R"({"cmd": "set", "static": "SampleButton.totalPresses", "value": 7})", true, ""},
    {R"({"cmd": "get", "static": "SampleButton.totalPresses"})", true, "7"},
    {R"({"cmd": "get", "static": "SampleButton.nothing"})", false, "SampleButton has no class-wide field 'nothing'"},
    {R"({"cmd": "get", "static": "totalPresses"})", false, "Type.field"},
    // expect compares numbers within 1e-4, and lists and objects as JSON
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "count", "expect": 40.00001})", true, "40"},
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "count", "expect": 41})", false, "expected 41, got 40"},
    {R"({"cmd": "get", "path": "/Tip", "component": "Object", "field": "position", "expect": [0, 2]})", false, "expected [0,2]"},
  });
}

// Checks three ways to run an operation: `call` on one component of an object, `call` with
// `static` on a type, and `message` on an object without naming a component. The button's
// `presses` works as a running total that shows whether refused calls had an effect. Press makes
// it 1, Add 3 makes it 4, and Add 2.0 makes it 6, as a whole number written with a decimal point
// is accepted as an int. The refused calls after that must leave 6, and the message with 4 then
// brings it to 10.
TEST(Driver, OperationsRunWithTheirArgumentsCoerced) {
  // A session of its own matters here because the table reads class-wide state. `totalPresses` is
  // expected to be 1 after a single Press, although the table of field tests sets the same field
  // to 7 in its own process. The two Add calls raise `presses` but not this total, so 1 also tells
  // the operations apart. Counter likewise begins at the 1 it counted in the start-up frame, and
  // Press takes it to 2. An advance placed before that read would add the counter's own counting
  // and hide what Press did.
  DriverSession s({"--scene", "Sample"});
  // A successful `message` answers with the number of components reached: 1 for the button, 0 for
  // Counter, which has no Press. A missing object is still a failure. The spark steps bracket its
  // lifetime with frames of 1/60 second: 0.9 seconds is 54 frames and the spark must still be
  // found, then 0.2 seconds adds 12, and at 66 frames, or 1.1 seconds, it must be gone. Keep one
  // advance on each side of the one-second mark when changing these numbers. The last step checks
  // that `lastSpark` reads null instead of naming a removed object.
  runSteps(s, {
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Press"})", true, ""},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "presses"})", true, "1"},
    // Press also bumps the referenced counter, with no frame in between
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "count"})", true, "2"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Add", "args": [3]})", true, ""},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Add", "arg": 2.0})", true, ""},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Describe"})", true, R"("pressed 6 times")"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Add", "arg": "x"})", false, "argument 1 must be int"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Add", "arg": 2.5})", false, "argument 1 must be int"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Add"})", false, "takes 1 argument"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Add", "arg": 1, "args": [1]})", false, "not both"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Add", "args": 1})", false, "\"args\" must be a list"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Add", "args": [[1]]})", false, "argument 1 must be"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Launch"})", false, "SampleButton has no operation 'Launch'"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton"})", false, "missing argument \"op\""},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "presses"})", true, "6"},
    // object arguments are given as paths or null
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Link", "arg": "/Panel/Hint"})", true, ""},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "counter"})", true, R"("/Panel/Hint")", "/path"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Link", "arg": "/Panel/Nowhere"})", false, "argument 1: no object at '/Panel/Nowhere'"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Link", "arg": 3})", false, "argument 1 must be object"},
    {R"({"cmd": "message", "path": "/Panel/Button", "op": "Link", "arg": "/Counter"})", true, "1"},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "counter"})", true, R"("/Counter")", "/path"},
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Link", "args": [null]})", true, ""},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "counter"})", true, "null"},
    // class-wide operations and fields
    {R"({"cmd": "get", "static": "SampleButton.totalPresses"})", true, "1"},
    {R"({"cmd": "call", "static": "SampleButton", "op": "ResetTotal"})", true, ""},
    {R"({"cmd": "get", "static": "SampleButton.totalPresses"})", true, "0"},
    {R"({"cmd": "call", "static": "SampleButton", "op": "Press"})", false, "no class-wide operation 'Press'"},
    // a message reaches every component that has the operation, and none is no error
    {R"({"cmd": "message", "path": "/Panel/Button", "op": "Add", "arg": 4})", true, "1"},
    {R"({"cmd": "message", "path": "/Counter", "op": "Press"})", true, "0"},
    {R"({"cmd": "message", "path": "/Nowhere", "op": "Press"})", false, "no object at '/Nowhere'"},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "presses"})", true, "10"},
    // an operation that returns an object answers with its view
    {R"({"cmd": "call", "path": "/Panel/Button", "component": "SampleButton", "op": "Spark"})", true, R"({"path": "/SampleSpark", "active": true, "activeSelf": true})"},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "lastSpark"})", true, R"({"path": "/SampleSpark", "active": true, "activeSelf": true})"},
    // the spark is removed after its second of game time; the reference then reads null
    {R"({"cmd": "advance", "seconds": 0.9})", true, "54"},
    {R"({"cmd": "find", "path": "/SampleSpark"})", true, R"("/SampleSpark")", "/path"},
    {R"({"cmd": "advance", "seconds": 0.2})", true, "12"},
    {R"({"cmd": "find", "path": "/SampleSpark"})", false, "no object at '/SampleSpark'"},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "lastSpark"})", true, "null"},
  });
}

// Follows objects through their whole life, and pairs refused commands with a lookup that would
// expose a half-finished result. After the bad Ghost commands, the search by path covers the root
// and the search by name covers an object left elsewhere in the scene. After the bad `add`
// commands, Crate's component list must still be empty. One of those sends a valid `step` beside
// the unknown `speed`, so a driver that added the component before checking all the fields would
// be caught. Place a new refusal before the lookup that checks for leftovers.
TEST(Driver, ObjectsAreFoundCreatedSpawnedAndRemoved) {
  // The first steps describe the scene as loaded, so they have to run before the table adds to it.
  // Panel is expected to have exactly Button and Hint as children, and creating Crate under it
  // would add a third. The depth steps show how far a tree reaches: 0 gives the root with an empty
  // child list even though the scene has objects, and 1 lists direct children whose own lists are
  // cut to empty. The Ticker step relies on the order of the scene's root objects, with index 1
  // being the second.
  DriverSession s({"--scene", "Sample"});
  // The counts come from step times enabled frames. Crate's counter with step 3 reads 6 after two
  // frames. Idle's, with step 4, stays at 0 for two frames while disabled, then reads 4 after one
  // enabled frame. The ticker's interval of 0 is accepted by `add` and shows up in the logs
  // instead, which is why that step answers as a success. Removal is deferred: Spark1 can still be
  // found straight after `remove`, and needs one advanced frame before the lookup and a second
  // `remove` fail. Without that advance both would still see the object.
  runSteps(s, {
    {R"({"cmd": "find", "path": "/Panel/Button"})", true,
     R"({"path": "/Panel/Button", "name": "Button", "tag": "Button", "active": true, "activeSelf": true,
         "position": [1, 2, 0], "rotation": [0, 0, 0], "children": [], "components": ["SampleButton"]})"},
    {R"({"cmd": "find", "path": "tag:Button"})", true, R"("/Panel/Button")", "/path"},
    {R"({"cmd": "find", "path": "/Panel"})", true, R"(["Button", "Hint"])", "/children"},
    {R"({"cmd": "find"})", false, "missing argument \"path\""},
    {R"({"cmd": "find", "path": 3})", false, "\"path\" must be a string"},
    {R"({"cmd": "tree", "path": "/Panel", "depth": 1})", true,
     R"({"name": "Panel", "tag": "", "active": true, "components": [], "children": [
          {"name": "Button", "tag": "Button", "active": true, "components": ["SampleButton"], "children": []},
          {"name": "Hint", "tag": "", "active": false, "components": ["SampleCounter"], "children": []}]})"},
    {R"({"cmd": "tree", "depth": 0})", true, R"({"name": "Sample", "tag": "", "active": true, "components": [], "children": []})"},
    {R"({"cmd": "tree", "depth": 1})", true, R"("Ticker")", "/children/1/name"},
    {R"({"cmd": "tree", "depth": -1})", false, "\"depth\" must not be negative"},
    // create: validated whole before anything is made
    {R"({"cmd": "create", "name": "Crate", "tag": "Box", "parent": "/Panel", "position": [0, 0, 0], "rotation": [0, 90, 0]})", true, R"("/Panel/Crate")"},
    {R"({"cmd": "find", "path": "tag:Box"})", true,
     R"({"path": "/Panel/Crate", "name": "Crate", "tag": "Box", "active": true, "activeSelf": true,
         "position": [0, 0, 0], "rotation": [0, 90, 0], "children": [], "components": []})"},
    {R"({"cmd": "create", "name": "Ghost", "parent": "/Nowhere"})", false, "no object at '/Nowhere'"},
    {R"({"cmd": "create", "name": "Ghost", "collider": {"shape": "cone", "size": [1, 1, 1]}})", false, "create: collider.shape must be"},
    {R"({"cmd": "create", "name": "Ghost", "collider": {"shape": "box"}, "body": {"mass": 0}})", false, "body.mass must be a positive number"},
    {R"({"cmd": "create", "name": "Ghost", "position": [0, 0, "x"]})", false, "\"position\" must be a list of 3 numbers"},
    {R"({"cmd": "create", "name": "Ghost", "active": "yes"})", false, "\"active\" must be true or false"},
    {R"({"cmd": "create", "name": "Gh/ost"})", false, "cannot contain '/'"},
    {R"({"cmd": "create", "name": ""})", false, "cannot be empty"},
    {R"({"cmd": "find", "path": "/Ghost"})", false, "no object at '/Ghost'"},
    {R"({"cmd": "find", "path": "name:Ghost"})", false, "no object at 'name:Ghost'"},
    {R"({"cmd": "create", "name": "Sleeper", "active": false})", true, R"("/Sleeper")"},
    {R"({"cmd": "get", "path": "name:Sleeper", "component": "Object", "field": "activeSelf"})", true, "false"},
    {R"({"cmd": "create", "name": "Rock", "collider": {"shape": "sphere", "radius": 0.5}, "body": {"mass": 3}})", true, R"("/Rock")"},
    {R"({"cmd": "find", "path": "/Rock"})", true, R"(["SphereCollider", "Rigidbody"])", "/components"},
    // add: fields are set before the component is created; a bad field adds nothing
    {R"({"cmd": "add", "path": "/Panel/Crate", "component": "SampleCounter", "fields": {"step": "x"}})", false, "SampleCounter.step"},
    {R"({"cmd": "add", "path": "/Panel/Crate", "component": "SampleCounter", "fields": {"step": 2, "speed": 1}})", false, "SampleCounter has no field 'speed'"},
    {R"({"cmd": "add", "path": "/Panel/Crate", "component": "Rocket"})", false, "unknown component type 'Rocket'"},
    {R"({"cmd": "add", "path": "/Panel/Crate", "component": "SampleCounter", "fields": [1]})", false, "\"fields\" must be an object"},
    {R"({"cmd": "find", "path": "/Panel/Crate"})", true, "[]", "/components"},
    {R"({"cmd": "add", "path": "/Panel/Crate", "component": "SampleCounter", "fields": {"step": 3}})", true, "null"},
    {R"({"cmd": "add", "path": "/Panel/Crate", "component": "SampleTicker", "fields": {"interval": 0}})", true, "null"},
    {R"({"cmd": "advance", "frames": 2})", true, "2"},
    {R"({"cmd": "get", "path": "/Panel/Crate", "component": "SampleCounter", "field": "count"})", true, "6"},
    // `enabled` among the fields: added disabled, it is created but never enabled or started
    {R"({"cmd": "create", "name": "Idle"})", true, R"("/Idle")"},
    {R"({"cmd": "add", "path": "/Idle", "component": "SampleCounter", "fields": {"step": 4, "enabled": "no"}})", false, "SampleCounter.enabled"},
    {R"({"cmd": "find", "path": "/Idle"})", true, "[]", "/components"},
    {R"({"cmd": "add", "path": "/Idle", "component": "SampleCounter", "fields": {"step": 4, "enabled": false}})", true, "null"},
    {R"({"cmd": "advance", "frames": 2})", true, "2"},
    {R"({"cmd": "get", "path": "/Idle", "component": "SampleCounter", "field": "count"})", true, "0"},
    {R"({"cmd": "get", "path": "/Idle", "component": "SampleCounter", "field": "enabled"})", true, "false"},
    {R"({"cmd": "set", "path": "/Idle", "component": "SampleCounter", "field": "enabled", "value": true})", true, ""},
    {R"({"cmd": "advance", "frames": 1})", true, "1"},
    {R"({"cmd": "get", "path": "/Idle", "component": "SampleCounter", "field": "count"})", true, "4"},
    {R"({"cmd": "logs", "contains": "interval must be above 0"})", true, R"(["SampleTicker on Crate: interval must be above 0, got 0"])"},
    {R"({"cmd": "logs", "contains": 5})", false, "\"contains\" must be a string"},
    // move teleports; rotation is optional
    {R"({"cmd": "move", "path": "/Panel/Crate", "position": [4, 5, 6]})", true, ""},
    {R"({"cmd": "get", "path": "/Panel/Crate", "component": "Object", "field": "position"})", true, "[4, 5, 6]"},
    {R"({"cmd": "get", "path": "/Panel/Crate", "component": "Object", "field": "rotation"})", true, "[0, 90, 0]"},
    {R"({"cmd": "move", "path": "/Panel/Crate", "position": [0, 0, 0], "rotation": [0, 0, 0]})", true, ""},
    {R"({"cmd": "get", "path": "/Panel/Crate", "component": "Object", "field": "rotation"})", true, "[0, 0, 0]"},
    {R"({"cmd": "move", "path": "/Panel/Crate", "rotation": [0, 0, 0]})", false, "missing argument \"position\""},
    // spawn by address or by name; the copy's children come along
    {R"({"cmd": "spawn", "template": "template:SampleSpark", "position": [5, 0, 0], "name": "Spark1"})", true, R"("/Spark1")"},
    {R"({"cmd": "get", "path": "/Spark1/Glow", "component": "Object", "field": "position"})", true, "[5, 0.025, 0]"},
    {R"({"cmd": "spawn", "template": "SampleSpark"})", true, R"("/SampleSpark")"},
    {R"({"cmd": "get", "path": "/SampleSpark", "component": "Object", "field": "tag"})", true, R"("Spark")"},
    {R"({"cmd": "spawn", "template": "template:NoSuchThing"})", false, "NoSuchThing"},
    {R"({"cmd": "spawn", "template": "SampleSpark", "name": ""})", false, "cannot be empty"},
    {R"({"cmd": "find", "path": "/SampleSpark[1]"})", false, "no object at '/SampleSpark[1]'"},
    {R"({"cmd": "spawn"})", false, "missing argument \"template\""},
    // remove happens at the end of the frame
    {R"({"cmd": "remove", "path": "/Spark1"})", true, "null"},
    {R"({"cmd": "find", "path": "/Spark1"})", true, R"("/Spark1")", "/path"},
    {R"({"cmd": "advance", "frames": 1})", true, "1"},
    {R"({"cmd": "find", "path": "/Spark1"})", false, "no object at '/Spark1'"},
    {R"({"cmd": "remove", "path": "/Spark1"})", false, "no object at '/Spark1'"},
  });
}

// Checks the clock by adding up frames of 1/60 second. The session begins at frame 1; one second
// adds 60, and 0.01 seconds, shorter than a frame, is rounded up to one, giving 62. Game time is
// then 62/60, or 1.0333333. Thirty frames at time scale 0 leave that figure alone but take
// unscaled time to 92/60, or 1.5333333. The reload runs one more frame, so the last step reads 93:
// loading a scene does not start the frame count again. Adding an advance anywhere means
// recomputing each later figure.
TEST(Driver, TimeAdvancesInWholeFramesAndScenesReload) {
  // The frame count in this one session also shows that a refused command runs nothing. It reads
  // 62 before the group of bad `advance` commands and must read 62 after it, including the one
  // asking for 100000000 frames, which has to be turned down before the first of them runs. The
  // time scale is checked the same way: the refused -1 must leave the earlier 0 in place. It is
  // set back to 1 before the scene steps, so the reload happens with game time running again.
  DriverSession s({"--scene", "Sample"});
  // The value 500 is a marker that tells a scene left alone from one loaded again. A failed load
  // must keep it, because a driver that tore down the current scene first, or quietly reloaded it,
  // would lose it. The load of Sample that succeeds must replace it with 1, the count after the
  // new scene's first frame. No advance stands between the write and the read, so 500 can be
  // compared exactly. The decimal times in the table are rounded, so they rely on the matcher's
  // small tolerance for numbers.
  runSteps(s, {
    {R"({"cmd": "scene"})", true, R"("Sample")"},
    {R"({"cmd": "time"})", true, R"({"timeScale": 1, "time": 0.0166667, "unscaledTime": 0.0166667, "frame": 1, "fixedDelta": 0.02})"},
    {R"({"cmd": "advance", "seconds": 1})", true, "60"},
    {R"({"cmd": "advance", "seconds": 0.01})", true, "1"},
    {R"({"cmd": "advance", "frames": 0})", true, "0"},
    {R"({"cmd": "time"})", true, "62", "/frame"},
    {R"({"cmd": "advance", "frames": -1})", false, "\"frames\" must not be negative"},
    {R"({"cmd": "advance", "frames": 1.5})", false, "\"frames\" must be a whole number"},
    {R"({"cmd": "advance", "frames": "2"})", false, "\"frames\" must be a whole number"},
    {R"({"cmd": "advance", "seconds": -1})", false, "\"seconds\" must not be negative"},
    {R"({"cmd": "advance", "frames": 1, "seconds": 1})", false, "either \"frames\" or \"seconds\""},
    {R"({"cmd": "advance"})", false, "either \"frames\" or \"seconds\""},
    {R"({"cmd": "advance", "frames": 100000000})", false, "split the advance"},
    {R"({"cmd": "time"})", true, "62", "/frame"},
    // time scale 0 freezes game time but not real time, and frames still run
    {R"({"cmd": "time", "timeScale": 0})", true, "0", "/timeScale"},
    {R"({"cmd": "advance", "frames": 30})", true, "30"},
    {R"({"cmd": "time"})", true, "1.0333333", "/time"},
    {R"({"cmd": "time"})", true, "1.5333333", "/unscaledTime"},
    {R"({"cmd": "time", "timeScale": -1})", false, "\"timeScale\" must be from 0"},
    {R"({"cmd": "time"})", true, "0", "/timeScale"},
    {R"({"cmd": "time", "timeScale": 1})", true, "1", "/timeScale"},
    // a scene that does not load leaves the current one running
    {R"({"cmd": "set", "path": "/Counter", "component": "SampleCounter", "field": "count", "value": 500})", true, ""},
    {R"({"cmd": "load", "scene": "Nowhere"})", false, "load: "},
    {R"({"cmd": "load"})", false, "missing argument \"scene\""},
    {R"({"cmd": "scene"})", true, R"("Sample")"},
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "count"})", true, "500"},
    // a load starts the scene afresh and runs its first frame
    {R"({"cmd": "load", "scene": "Sample"})", true, R"("Sample")"},
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "count"})", true, "1"},
    {R"({"cmd": "time"})", true, "93", "/frame"},
  });
}

}  // namespace
}  // namespace bolt::test
