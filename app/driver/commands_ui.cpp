/*
 * Drives the user interface and the input system from commands. Widget commands find an object,
 * take the wanted component from it and hand it to the UI system; input commands turn names into
 * key, axis or button codes and feed the input system's virtual devices. No handler runs a frame,
 * so a caller advances time separately to let the game react. The last function also registers how
 * references to texts, images and buttons appear in answers.
 */
#include <SDL_gamecontroller.h>

#include <cmath>

#include <fmt/format.h>

#include "app/driver/addressing.h"
#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace bolt::app {

namespace {

// Tap is a press followed by a release in the same command, which is why handlers test for "not
// Up" and "not Down" rather than for each value.
enum class Action { Down, Up, Tap };

// The args.ok() check also catches problems noted before the call, so a handler that read its
// "key" or "name" first needs no check of its own.
Result<Action> readAction(Args& args) {
  const std::string action = args.string("action");
  if (!args.ok()) return args.error();
  if (action == "down") return Action::Down;
  if (action == "up") return Action::Up;
  if (action == "tap") return Action::Tap;
  return fail(fmt::format("action must be down, up or tap, got '{}'", action));
}

// Builds the "known" list in error messages: "Fire" and "Jump" give "Fire, Jump", and no names
// give an empty string.
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Finds the object the command addresses and its component of type W. On success the pointer is
// not null; it is borrowed from the object, so use it within the command. typeName serves just for
// the error text.
template <class W>
Result<W*> widgetAt(Driver& d, Args& args, const char* typeName) {
  auto o = resolveObjectArg(d.engine(), args);
  // Argument problems come before the lookup error, including those the caller noted earlier, such
  // as a missing "text".
  if (!args.ok()) return args.error();
  if (!o) return Error{o.error()};
  W* w = (*o)->template get<W>();
  if (!w) return fail(fmt::format("{} has no {}", (*o)->path(), typeName));
  return w;
}

Reply click(Driver& d, const Json& command) {
  Args args(command);
  auto b = widgetAt<ui::Button>(d, args, "Button");
  if (!b) return Error{b.error()};
  auto* ui = d.engine().service<ui::UiSystem>();
  if (!ui) return fail("no UI system is installed");
  if (auto r = ui->click(**b); !r) return fail(r.error());
  return Json::object();
}

Reply type(Driver& d, const Json& command) {
  Args args(command);
  std::string text = args.string("text");
  // Must follow the reading of "text": widgetAt is where a problem with it is reported.
  auto f = widgetAt<ui::InputField>(d, args, "InputField");
  if (!f) return Error{f.error()};
  auto* ui = d.engine().service<ui::UiSystem>();
  if (!ui) return fail("no UI system is installed");
  if (auto r = ui->type(**f, std::move(text)); !r) return fail(r.error());
  return Json::object();
}

Reply key(Driver& d, const Json& command) {
  Args args(command);
  const std::string name = args.string("key");
  auto action = readAction(args);
  if (!action) return Error{action.error()};
  auto code = input::keyFromName(name);
  if (!code) return fail(fmt::format("unknown key '{}' (names like \"e\", \"return\", \"left shift\", \"up\", \"6\")", name));
  auto* in = d.engine().service<input::Input>();
  if (!in) return fail("no input system is installed");
  // "down" runs the first line, "up" the second and "tap" both, in this order. No frame passes
  // between the press and the release of a tap.
  if (*action != Action::Up) in->pressKey(*code);
  if (*action != Action::Down) in->releaseKey(*code);
  return Json::object();
}

Reply axis(Driver& d, const Json& command) {
  Args args(command);
  const std::string name = args.string("name");
  const auto value = args.optNumber("value");
  if (!args.ok()) return args.error();
  if (!value) return fail("missing argument \"value\"");
  // Negated so that NaN fails as well; -1 and 1 themselves are accepted.
  if (!(std::abs(*value) <= 1)) return fail(fmt::format("value must be from -1 to 1, got {}", *value));
  auto* in = d.engine().service<input::Input>();
  if (!in) return fail("no input system is installed");
  // An unknown name is refused with the list of known ones, so a typo does not pass for a
  // successful command.
  if (!in->hasAxis(name)) return fail(fmt::format("no axis '{}' (known: {})", name, joined(in->axisNames())));
  in->setVirtualAxis(name, static_cast<float>(*value));
  return Json::object();
}

Reply button(Driver& d, const Json& command) {
  Args args(command);
  const std::string name = args.string("name");
  auto action = readAction(args);
  if (!action) return Error{action.error()};
  auto* in = d.engine().service<input::Input>();
  if (!in) return fail("no input system is installed");
  if (!in->hasButton(name)) return fail(fmt::format("no button '{}' (known: {})", name, joined(in->buttonNames())));
  if (*action != Action::Up) in->pressVirtualButton(name);
  if (*action != Action::Down) in->releaseVirtualButton(name);
  return Json::object();
}

// The virtual pad: {"button": SDL name, "action"} or {"axis": SDL name, "value"}.
Reply gamepad(Driver& d, const Json& command) {
  // The input service is fetched early but tested late in both branches, so mistakes in the
  // arguments are reported even when no input system is installed.
  Args args(command);
  const auto buttonName = args.optString("button");
  const auto axisName = args.optString("axis");
  if (!args.ok()) return args.error();
  if (buttonName.has_value() == axisName.has_value()) return fail("give either \"button\" (with \"action\") or \"axis\" (with \"value\")");
  auto* in = d.engine().service<input::Input>();
  if (buttonName) {
    auto action = readAction(args);
    if (!action) return Error{action.error()};
    // SDL returns -1 for a name it does not know, hence the test for a negative value here and for
    // the axis below.
    const int b = SDL_GameControllerGetButtonFromString(buttonName->c_str());
    if (b < 0) return fail(fmt::format("unknown gamepad button '{}' (a, b, x, y, back, start, leftshoulder, dpup, dpdown, dpleft, dpright, ...)", *buttonName));
    if (!in) return fail("no input system is installed");
    if (*action != Action::Up) in->pressVirtualPadButton(b);
    if (*action != Action::Down) in->releaseVirtualPadButton(b);
    return Json::object();
  }
  const auto value = args.optNumber("value");
  if (!args.ok()) return args.error();
  if (!value) return fail("missing argument \"value\"");
  if (!(std::abs(*value) <= 1)) return fail(fmt::format("value must be from -1 to 1, got {}", *value));
  const int a = SDL_GameControllerGetAxisFromString(axisName->c_str());
  if (a < 0) return fail(fmt::format("unknown gamepad axis '{}' (leftx, lefty, rightx, righty, lefttrigger, righttrigger)", *axisName));
  if (!in) return fail("no input system is installed");
  in->setVirtualPadAxis(a, static_cast<float>(*value));
  return Json::object();
}

}  // namespace

void addUiCommands(Driver& d) {
  d.addCommand("click", click);
  d.addCommand("type", type);
  d.addCommand("key", key);
  d.addCommand("axis", axis);
  d.addCommand("button", button);
  d.addCommand("gamepad", gamepad);

  // Driver::componentView picks a view by the component's type name or that of a base type. The
  // static_casts rely on this, so the registered name must match the class cast to.
  d.registerRefView("Text", [](const Component& c) { return Json(static_cast<const ui::Text&>(c).text); });
  d.registerRefView("Image", [](const Component& c) {
    const auto& image = static_cast<const ui::Image&>(c);
    return Json{{"path", c.object().path()}, {"active", c.object().activeInHierarchy()}, {"fill", data::floatJson(image.fillAmount)}};
  });
  d.registerRefView("Button", [](const Component& c) {
    const auto& b = static_cast<const ui::Button&>(c);
    return Json{{"path", c.object().path()}, {"active", c.object().activeInHierarchy()}, {"interactable", b.interactable}};
  });
}

}  // namespace bolt::app
