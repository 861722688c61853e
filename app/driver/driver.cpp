/*
 * Turns lines of JSON into handler calls and their results into one-line answers. Interactive
 * input goes through drive and answerLine, scripts through runScript; both parse with parseCommand
 * and meet in answer, which looks up the handler, runs it, wraps its reply and checks "expect".
 * Failures become ordinary answers, so an interactive session goes on after one, whereas a script
 * stops. The quit flag is shared: a handler sets it, and the loops test it after the answer is
 * written.
 */
#include "app/driver/driver.h"

#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "app/driver/addressing.h"
#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/json_match.h"
#include "app/driver/line_reader.h"
#include "platform/core/json_depth.h"

namespace bolt::app {

namespace {

Json failure(std::string message) { return Json{{"ok", false}, {"error", std::move(message)}}; }

// Returns a view into the caller's text, so it must not outlive that text.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// Commands are flat; a deeply nested line is hostile or broken, and printing it back in an
// error (the JSON writer recurses) must not exhaust the stack.
constexpr int kMaxNesting = 64;

// Success is an empty `error`, not the returned value: the line "null" is valid JSON and also
// gives null.
Json parseCommand(std::string_view line, std::string& error) {
  // Has to come before the parse, so that a too deep value is never built.
  if (firstTooDeep(line, kMaxNesting) != std::string_view::npos) {
    error = fmt::format("malformed JSON: nested deeper than {} levels", kMaxNesting);
    return nullptr;
  }
  try {
    return Json::parse(line);
  } catch (const Json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; keep where and what.
    std::string_view what = e.what();
    if (auto end = what.find("] "); what.starts_with("[") && end != std::string_view::npos) what.remove_prefix(end + 2);
    error = fmt::format("malformed JSON: {}", what);
    return nullptr;
  }
}

}  // namespace

// The lambdas capture `this`, so they are valid only while this driver stays in place; copying is
// deleted in the class. Registration replaces by name, so if two of these calls add the same
// command, the later one wins.
Driver::Driver(Engine& engine, float frameDt) : engine_(engine), frameDt_(frameDt) {
  refs_.engine = &engine_;
  refs_.readObject = [this](const Json& j) { return objectFromJson(engine_, j); };
  refs_.writeObject = [this](ObjectRef r) { return objectView(r); };
  refs_.writeComponent = [this](const ComponentHandle& h, const TypeDesc&) { return componentView(h); };
  addTimeCommands(*this);
  addObjectCommands(*this);
  addValueCommands(*this);
  addServiceCommands(*this);
  addUiCommands(*this);
  addRenderCommands(*this);
  addNetCommands(*this);
  addAdsCommands(*this);
  addToastCommands(*this);
  addAutoplayCommands(*this);
  addPrefsCommands(*this);
  addFocusCommands(*this);
  addMediaViews(*this);
}

void Driver::addCommand(std::string name, Handler handler) { commands_[std::move(name)] = std::move(handler); }

bool Driver::hasCommand(std::string_view name) const { return commands_.find(name) != commands_.end(); }

void Driver::registerRefView(std::string typeName, RefView view) { views_[std::move(typeName)] = std::move(view); }

Json Driver::objectView(ObjectRef ref) const {
  // Resolved afresh on each use, so a reference to an object that is gone gives null instead of a
  // stale pointer.
  const Object* o = engine_.resolve(ref);
  if (!o) return nullptr;
  return Json{{"path", o->path()}, {"active", o->activeInHierarchy()}, {"activeSelf", o->activeSelf()}};
}

Json Driver::componentView(const ComponentHandle& handle) const {
  const Object* o = engine_.resolve(handle.object);
  // The object may outlive its component, so the serial is looked up separately and either miss
  // gives null.
  const Component* c = o ? o->componentBySerial(handle.serial) : nullptr;
  if (!c) return nullptr;
  // The most derived type with a view wins, so a view of a base type covers its family.
  for (const ComponentType* t = &c->type(); t; t = t->base)
    if (auto it = views_.find(t->name); it != views_.end()) return it->second(*c);
  return Json{{"path", o->path()}, {"active", o->activeInHierarchy()}, {"component", c->type().name}};
}

void Driver::runFrames(long frames) {
  for (long i = 0; i < frames; ++i) engine_.frame(frameDt_);
}

// Checks the command's shape, runs the handler and builds the answer. A handler's error is
// prefixed with the command name.
Json Driver::answer(const Json& command) {
  if (!command.is_object()) return failure(fmt::format("a command is a JSON object, got {}", describeJson(command)));
  auto cmd = command.find("cmd");
  if (cmd == command.end()) return failure("missing \"cmd\" (the command name)");
  if (!cmd->is_string()) return failure(fmt::format("\"cmd\" must be a string, got {}", describeJson(*cmd)));
  const std::string name = cmd->get<std::string>();
  auto handler = commands_.find(name);
  if (handler == commands_.end()) return failure(fmt::format("unknown command '{}'", name));

  // Remembered because the handler may request a quit before "expect" is checked.
  const bool quitBefore = quit_;
  std::optional<Reply> reply;
  try {
    reply.emplace(handler->second(*this, command));
  } catch (const std::exception& e) {
    // A handler should never throw; if one does, the driver still answers and reads on.
    return failure(fmt::format("{}: internal error: {}", name, e.what()));
  } catch (...) {
    return failure(fmt::format("{}: internal error", name));
  }
  if (!*reply) return failure(fmt::format("{}: {}", name, reply->error()));

  // Handlers may return a bare value: 5 becomes {"value": 5}. Objects are kept as they are, and
  // "ok" is set last, overriding a field of that name.
  Json out = reply->value().is_object() ? std::move(reply->value()) : Json{{"value", std::move(reply->value())}};
  out["ok"] = true;
  if (auto expect = command.find("expect"); expect != command.end()) {
    // The comparison covers "value" alone, with null standing in when the reply has none. It runs
    // after the handler, whose effects on the engine have already taken place.
    const Json actual = out.contains("value") ? out["value"] : Json(nullptr);
    if (!jsonMatches(actual, *expect)) {
      Json f = failure(fmt::format("{}: expected {}, got {}", name, expect->dump(), actual.dump(-1, ' ', false, Json::error_handler_t::replace)));
      f["value"] = actual;
      quit_ = quitBefore;  // a failed answer changes nothing, so a `quit` that fails its expect does not quit
      return f;
    }
  }
  return out;
}

// Assembled by hand because a plain dump follows the object's own key order. An answer without
// "ok" is written as false.
std::string answerText(const Json& answer) {
  auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
  std::string text = "{\"ok\":" + dump(answer.value("ok", false));
  // Keys go through dump as well, so quotes and control characters in them are escaped and the
  // answer stays on one line.
  for (auto it = answer.begin(); it != answer.end(); ++it) {
    if (it.key() == "ok") continue;
    text += "," + dump(Json(it.key())) + ":" + dump(it.value());
  }
  return text + "}";
}

std::string Driver::answerLine(std::string_view line) {
  // A caller pairs each line it sends with one answer, so even a blank line gets one.
  if (trimmed(line).empty()) return answerText(failure("an empty line is no command (send one JSON object per line)"));
  std::string error;
  const Json command = parseCommand(line, error);
  return answerText(error.empty() ? answer(command) : failure(error));
}

void Driver::drive(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_) {
    const LineRead read = readCappedLine(in, line);
    if (read == LineRead::End) break;
    // A line over the cap gets a failure answer and reading continues. The flush matters to a
    // caller that waits for each answer before sending the next line.
    out << (read == LineRead::TooLong ? answerText(failure(tooLongLineError())) : answerLine(line)) << '\n' << std::flush;
  }
}

int Driver::runScript(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  std::ifstream in(file);
  if (!in) {
    err << "boltcity: cannot read script " << file.string() << "\n";
    return 2;
  }
  std::string line;
  for (int number = 1;; ++number) {
    const LineRead read = readCappedLine(in, line);
    if (read == LineRead::End) break;
    const std::string_view text = trimmed(line);
    // The test for LineRead::Line keeps an overlong line from being skipped as blank or as a
    // comment.
    if (read == LineRead::Line && (text.empty() || text.front() == '#')) continue;
    std::string error = read == LineRead::TooLong ? tooLongLineError() : std::string();
    const Json command = error.empty() ? parseCommand(text, error) : Json(nullptr);
    const Json reply = error.empty() ? answer(command) : failure(error);
    out << answerText(reply) << '\n' << std::flush;
    if (!reply.value("ok", false)) {
      err << "boltcity: " << file.string() << ":" << number << ": " << reply.value("error", std::string()) << "\n";
      return 1;
    }
    // Comes after the failure check, so a quit whose "expect" fails ends the script with 1, not 0.
    if (quit_) return 0;
  }
  return 0;
}

double wholeFramesCovering(double seconds, float frameDt) {
  constexpr double kFloatSlack = 2.0 / (1 << 23);  // two units in the last place of a float
  const double ratio = seconds / static_cast<double>(frameDt);
  // The slack is subtracted before rounding up. For 1.4 s at 0.7 the ratio is about 2.00000003 and
  // the slack about 0.0000005, so the result is 2; 1.5 s gives about 2.14 and so 3. The share that
  // grows with the ratio keeps pace with the float's relative error over long spans.
  return std::ceil(ratio - (1e-9 + ratio * kFloatSlack));
}

}  // namespace bolt::app
