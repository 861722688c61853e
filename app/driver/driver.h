#pragma once
// The automation driver: JSON commands in, one JSON answer per command out.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/data/value_json.h"

namespace bolt::app {

using data::Json;

/// A handler's success: the answer's fields besides "ok" (usually just "value"). An empty
/// object answers `{"ok": true}`.
using Reply = Result<Json>;

/// `{"value": v}`, the usual successful reply.
inline Reply valueReply(Json v) { return Json{{"value", std::move(v)}}; }

/// Runs commands against one engine. Built with every command the engine core supports;
/// systems that come later replace their placeholders with `addCommand`. Lives on the main
/// loop next to the engine and must not outlive it.
class Driver {
 public:
  /// Handles one command object; the command's "cmd" names it. Validate every argument before
  /// changing anything, and return `fail(...)` with a message (the driver prefixes the command name).
  using Handler = std::function<Reply(Driver&, const Json& command)>;
  /// How a reference to a component of one type shows in answers.
  using RefView = std::function<Json(const Component&)>;

  Driver(Engine& engine, float frameDt);
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  /// Adds or replaces a command.
  void addCommand(std::string name, Handler handler);
  bool hasCommand(std::string_view name) const;
  /// Shows references to components of `typeName` (or of types derived from it) this way.
  void registerRefView(std::string typeName, RefView view);

  /// Answers one command line (without its newline); the answer is one line of JSON too.
  std::string answerLine(std::string_view line);
  /// Answers one parsed command: `{"ok": true, ...}` or `{"ok": false, "error": ...}`.
  Json answer(const Json& command);

  /// Reads command lines until `quit` or the end of input, writing and flushing each answer.
  void drive(std::istream& in, std::ostream& out);
  /// Runs a script file (blank and '#' lines skipped); returns the exit code: 0 when every
  /// answer was ok or it quit, 1 at the first failed answer (reported on `err` with its line),
  /// 2 when the file cannot be read.
  int runScript(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

  Engine& engine() const { return engine_; }
  float frameDt() const { return frameDt_; }
  /// Runs whole frames of the fixed delta.
  void runFrames(long frames);
  /// The reference rules of answers and of values the driver is given (paths for objects).
  const data::RefCodec& refs() const { return refs_; }
  /// `{"path", "active", "activeSelf"}` of an object, or null.
  Json objectView(ObjectRef ref) const;
  /// The registered view of a component reference, or null when it is gone.
  Json componentView(const ComponentHandle& handle) const;

  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  Engine& engine_;
  float frameDt_;
  bool quit_ = false;
  std::map<std::string, Handler, std::less<>> commands_;
  std::map<std::string, RefView, std::less<>> views_;
  data::RefCodec refs_;
};

/// The whole frames of `frameDt` that cover `seconds` (as a double, so huge asks stay
/// comparable). The delta is a float a few parts in 1e8 off the decimal it was given as, so
/// 1.4 s at 0.7 is 2.00000003 frames: that slack is not a frame.
double wholeFramesCovering(double seconds, float frameDt);

/// Answer lines are compact JSON with "ok" first; invalid UTF-8 in strings is replaced.
std::string answerText(const Json& answer);

}  // namespace bolt::app
