#pragma once
// Scene manager: loads scenes by name or build index at the end of the frame.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace bolt {

class Engine;
class Scene;

/// Loads are requested during the frame and carried out at its end. A scene is built into a
/// fresh dormant scene first; only when that succeeds is the old one torn down, so a bad scene
/// file leaves the running scene as it was.
class SceneManager {
 public:
  /// Fills a new scene with the named scene's objects; the data layer provides this.
  using Loader = std::function<Result<void>(Engine&, Scene&, std::string_view name)>;

  explicit SceneManager(Engine& e) : engine_(e) {}

  void setLoader(Loader l) { loader_ = std::move(l); }
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int buildIndexOf(std::string_view name) const;

  /// Requests a load at the end of this frame; the last request of a frame wins.
  void load(std::string name);
  /// Requests a load by build-list index; out-of-range indexes are logged and ignored.
  void load(int buildIndex);
  /// Loads now (outside a frame, e.g. at start-up or from the driver); the result says why not.
  Result<void> loadNow(std::string_view name);

  const std::string& currentName() const;
  int currentBuildIndex() const;
  bool hasPending() const { return pending_.has_value(); }
  /// The frame loop calls this at the end of the frame.
  void applyPending();

 private:
  Engine& engine_;
  Loader loader_;
  std::vector<std::string> buildList_;
  std::optional<std::string> pending_;
};

}  // namespace bolt
