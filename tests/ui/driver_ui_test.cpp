// The driver's click, type, key, axis and button through the real executable, on a UI and a
// walker built with the driver itself; and the reference views of Text, Image and Button.
#include <gtest/gtest.h>

#include "app/driver/driver.h"
#include "app/driver/json_match.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "tests/app/child_process.h"
#include "tests/app/driver_steps.h"

namespace bolt::test {
namespace {

// The two onClick entries run in order on the same SampleButton: Add with 5, then Press, which
// makes 6 presses. The count is read again after the refused clicks and must still be 6, so a
// click on a button that is not interactable or is inactive has to fail without running any
// binding.
TEST(DriverUi, ClickPressesAButtonAsATapWouldAndTypeFillsAField) {
  // The scene supplies /Panel/Button and /Counter, which the steps use but do not create. Changing
  // those objects in the Sample scene changes the numbers expected here.
  DriverSession s({"--scene", "Sample"});
  // Each row is a request, whether it must succeed, and the expected value or part of the error.
  // All rows share one session, so their order matters: the targetGraphic view reads "active":
  // false because /Hud is switched off at that point, although /Hud/Buy itself was not, and /Hud
  // is switched on again before the name field is used. Typing "Ana Maria" into a field limited to
  // 6 characters leaves "Ana Ma", and the end of the edit passes that cut text, not the typed one,
  // to the second field.
  runSteps(s, {
    {R"({"cmd": "create", "name": "Hud"})", true, R"("/Hud")"},
    {R"({"cmd": "add", "path": "/Hud", "component": "Canvas"})", true, ""},
    {R"({"cmd": "create", "name": "Buy", "parent": "/Hud"})", true, R"("/Hud/Buy")"},
    {R"({"cmd": "add", "path": "/Hud/Buy", "component": "RectTransform", "fields": {"sizeDelta": [300, 100]}})", true, ""},
    {R"({"cmd": "add", "path": "/Hud/Buy", "component": "Image", "fields": {"color": "#ff8000"}})", true, ""},
    {R"({"cmd": "add", "path": "/Hud/Buy", "component": "Button", "fields": {"onClick": [{"target": "/Panel/Button", "component": "SampleButton", "op": "Add", "arg": "5"}, {"target": "/Panel/Button", "component": "SampleButton", "op": "Press"}]}})", true, ""},
    {R"({"cmd": "click", "path": "/Hud/Buy"})", true, ""},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "presses"})", true, "6"},
    {R"({"cmd": "get", "path": "/Counter", "component": "SampleCounter", "field": "count"})", true, "2"},
    // a button that does not react: nothing is called
    {R"({"cmd": "set", "path": "/Hud/Buy", "component": "Button", "field": "interactable", "value": false})", true, ""},
    {R"({"cmd": "click", "path": "/Hud/Buy"})", false, "click: the Button on /Hud/Buy is not interactable"},
    {R"({"cmd": "set", "path": "/Hud/Buy", "component": "Button", "field": "interactable", "value": true})", true, ""},
    {R"({"cmd": "set", "path": "/Hud", "component": "Object", "field": "activeSelf", "value": false})", true, ""},
    {R"({"cmd": "click", "path": "/Hud/Buy"})", false, "click: the Button on /Hud/Buy is inactive"},
    {R"({"cmd": "get", "path": "/Panel/Button", "component": "SampleButton", "field": "presses"})", true, "6"},
    {R"({"cmd": "click", "path": "/Counter"})", false, "click: /Counter has no Button"},
    {R"({"cmd": "click", "path": "/Nowhere"})", false, "click: "},
    {R"({"cmd": "click"})", false, "missing argument \"path\""},
    // the reference views: an Image shows its fill, a Text its string
    {R"({"cmd": "set", "path": "/Hud/Buy", "component": "Button", "field": "targetGraphic", "value": "/Hud/Buy"})", true, ""},
    {R"({"cmd": "get", "path": "/Hud/Buy", "component": "Button", "field": "targetGraphic"})", true,
     R"({"path": "/Hud/Buy", "active": false, "fill": 1})"},
    {R"({"cmd": "set", "path": "/Hud", "component": "Object", "field": "activeSelf", "value": true})", true, ""},

    // A name field whose end of edit copies the text into a second field.
    {R"({"cmd": "create", "name": "Name", "parent": "/Hud"})", true, ""},
    {R"({"cmd": "create", "name": "Text", "parent": "/Hud/Name"})", true, ""},
    {R"({"cmd": "add", "path": "/Hud/Name/Text", "component": "Text"})", true, ""},
    {R"({"cmd": "create", "name": "Copy", "parent": "/Hud"})", true, ""},
    {R"({"cmd": "add", "path": "/Hud/Copy", "component": "InputField"})", true, ""},
    {R"({"cmd": "add", "path": "/Hud/Name", "component": "InputField", "fields": {"textComponent": "/Hud/Name/Text", "characterLimit": 6, "onEndEdit": [{"target": "/Hud/Copy", "component": "InputField", "op": "SetText"}]}})", true, ""},
    {R"({"cmd": "type", "path": "/Hud/Name", "text": "Ana Maria"})", true, ""},
    {R"({"cmd": "get", "path": "/Hud/Name", "component": "InputField", "field": "text"})", true, R"("Ana Ma")"},
    {R"({"cmd": "get", "path": "/Hud/Name", "component": "InputField", "field": "textComponent"})", true, R"("Ana Ma")"},
    {R"({"cmd": "get", "path": "/Hud/Copy", "component": "InputField", "field": "text"})", true, R"("Ana Ma")"},
    {R"({"cmd": "type", "path": "/Hud/Name"})", false, "missing argument \"text\""},
    {R"({"cmd": "type", "path": "/Hud/Buy", "text": "x"})", false, "type: /Hud/Buy has no InputField"},
  });
}

// At speed 2, half an axis for 60 frames moves 2 x 0.5 x 1 s = 1 unit, and a full negative axis
// for 30 frames moves 2 x 0.5 s = 1 unit back along z. Jumps count presses, not frames held: the
// tap makes 1, the button held for three frames 2, the space bar 3. The refused requests in
// between must change nothing, so a stray press or axis value would show up in the later counts
// and positions.
TEST(DriverUi, KeysAxesAndButtonsReachAComponentAsTheKeyboardWould) {
  // A session of its own, so axes and keys left set by another test cannot move the hero.
  DriverSession s({"--scene", "Sample"});
  // The held key adds 3 / 60 = 0.05 to the axis in each frame. The first 20 frames sum to 10.5 and
  // the other 40 to 40, so x grows by 50.5 x 2 / 60 = 1.68333, from 1 to 2.68333. After release
  // the axis falls through 0.95, 0.9 and so on to 0, which sums to 9.5 and adds 0.31667, ending at
  // 3. Both keyboard checks rely on the driver's own axes having been put back to 0 first.
  runSteps(s, {
    {R"({"cmd": "create", "name": "Hero"})", true, ""},
    {R"({"cmd": "add", "path": "/Hero", "component": "SampleMover", "fields": {"speed": 2}})", true, ""},
    // an axis set by the driver stays until changed: half right for a second walks 1 unit
    {R"({"cmd": "axis", "name": "Horizontal", "value": 0.5})", true, ""},
    {R"({"cmd": "advance", "seconds": 1})", true, "60"},
    {R"({"cmd": "get", "path": "/Hero", "component": "Object", "field": "position"})", true, "[1, 0, 0]"},
    {R"({"cmd": "axis", "name": "Horizontal", "value": 0})", true, ""},
    {R"({"cmd": "axis", "name": "Vertical", "value": -1})", true, ""},
    {R"({"cmd": "advance", "frames": 30})", true, "30"},
    {R"({"cmd": "get", "path": "/Hero", "component": "Object", "field": "position"})", true, "[1, 0, -1]"},
    {R"({"cmd": "axis", "name": "Vertical", "value": 0})", true, ""},
    {R"({"cmd": "axis", "name": "Vertical", "value": 1.5})", false, "axis: value must be from -1 to 1"},
    {R"({"cmd": "axis", "name": "Sideways", "value": 1})", false, "axis: no axis 'Sideways' (known: Horizontal, Vertical"},
    // a tap is one press: down in the next frame only
    {R"({"cmd": "button", "name": "Jump", "action": "tap"})", true, ""},
    {R"({"cmd": "advance", "frames": 3})", true, "3"},
    {R"({"cmd": "get", "path": "/Hero", "component": "SampleMover", "field": "jumps"})", true, "1"},
    {R"({"cmd": "button", "name": "Jump", "action": "down"})", true, ""},
    {R"({"cmd": "advance", "frames": 3})", true, "3"},
    {R"({"cmd": "button", "name": "Jump", "action": "up"})", true, ""},
    {R"({"cmd": "advance", "frames": 1})", true, "1"},
    {R"({"cmd": "get", "path": "/Hero", "component": "SampleMover", "field": "jumps"})", true, "2"},
    {R"({"cmd": "button", "name": "Jump", "action": "hold"})", false, "button: action must be down, up or tap, got 'hold'"},
    {R"({"cmd": "button", "name": "Fly", "action": "tap"})", false, "button: no button 'Fly' (known: Fire1, Fire2, Fire3, Jump"},
    // keys by name; the space bar is a Jump too, held keys walk through the smoothing
    {R"({"cmd": "key", "key": "e", "action": "tap"})", true, ""},
    {R"({"cmd": "key", "key": "space", "action": "tap"})", true, ""},
    {R"({"cmd": "advance", "frames": 2})", true, "2"},
    {R"({"cmd": "get", "path": "/Hero", "component": "SampleMover", "field": "uses"})", true, "1"},
    {R"({"cmd": "get", "path": "/Hero", "component": "SampleMover", "field": "jumps"})", true, "3"},
    // a held key ramps the axis up at 3 a second (20 frames to full) and down again after
    {R"({"cmd": "key", "key": "d", "action": "down"})", true, ""},
    {R"({"cmd": "advance", "seconds": 1})", true, "60"},
    {R"({"cmd": "get", "path": "/Hero", "component": "Object", "field": "position"})", true, "[2.68333, 0, -1]"},
    {R"({"cmd": "key", "key": "d", "action": "up"})", true, ""},
    {R"({"cmd": "advance", "seconds": 1})", true, "60"},
    {R"({"cmd": "get", "path": "/Hero", "component": "Object", "field": "position"})", true, "[3, 0, -1]"},
    {R"({"cmd": "key", "key": "lefft", "action": "tap"})", false, "key: unknown key 'lefft'"},
    {R"({"cmd": "key", "key": "e"})", false, "missing argument \"action\""},
  });
}

/// A board showing a button, for the Button view.
struct ButtonBoard : Component {
  // Refers to a Button on another object, so the view has to describe that object and not the
  // board.
  CompRef<ui::Button> button;
};

// Runs the driver inside the test process, because ButtonBoard is declared here and the executable
// used above does not know it.
TEST(DriverUi, AButtonReferenceShowsItsPathActivityAndInteractableFlag) {
  // Registers the UI types, Button among them, before the engine creates one.
  ui::registerUiTypes();
  // The name given here is the one the get request below asks for; it is tied to the member
  // through its pointer.
  Registry::get().type<ButtonBoard>("ButtonBoard").field("button", &ButtonBoard::button);
  Engine engine;
  app::Driver driver(engine, 1.0f / 60);
  Object* buy = engine.create("Buy");
  auto* b = buy->add<ui::Button>();
  engine.create("Board")->add<ButtonBoard>()->button = CompRef<ui::Button>(b);
  // Changed after the reference was stored, so the answer must read the button's state when asked,
  // not when it was assigned.
  b->interactable = false;
  // Asks the driver directly, with no child process and no frame run in between.
  const app::Json a = driver.answer({{"cmd", "get"}, {"path", "/Board"}, {"component", "ButtonBoard"}, {"field", "button"}});
  // The path is /Buy, the button's object, although the request names /Board. An answer without a
  // "value" falls back to a null Json, which fails the comparison, and the whole answer is then
  // printed.
  EXPECT_TRUE(app::jsonMatches(a.value("value", app::Json()), app::Json::parse(R"({"path": "/Buy", "active": true, "interactable": false})")))
      << a;
}

}  // namespace
}  // namespace bolt::test
