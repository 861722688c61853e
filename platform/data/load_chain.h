#pragma once
// The files one load is inside right now: a scene, the level it includes, the template that
// level copies... so that an error deep inside names the way it was reached, and a cycle is
// seen before it recurses.
#include <string>
#include <string_view>
#include <vector>

namespace bolt::data {

class LoadChain {
 public:
  struct Step {
    std::string file;
    /// The include or template node of `file` being followed right now.
    std::string pointer;
  };

  /// Leaves the file it entered when it goes, on every way out of a build.
  class Entered {
   public:
    explicit Entered(LoadChain& chain) : chain_(chain) {}
    ~Entered() { chain_.steps_.pop_back(); }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

   private:
    LoadChain& chain_;
  };

  [[nodiscard]] Entered enter(std::string file) {
    steps_.push_back({std::move(file), {}});
    return Entered(*this);
  }
  /// The innermost file goes on into another through its node at `pointer`.
  void follow(std::string pointer) {
    if (!steps_.empty()) steps_.back().pointer = std::move(pointer);
  }
  bool contains(std::string_view file) const;
  /// The file being built right now, or null outside any load.
  const Step* innermost() const { return steps_.empty() ? nullptr : &steps_.back(); }
  /// " (needed by levels/a.json: /objects/0/template, included by scenes/S.json: /objects/2/include)":
  /// how the file about to be entered is reached, innermost first; "" at the top.
  std::string reachedBy() const;
  /// "scenes/S.json -> levels/a.json -> levels/a.json": every file from the top, then `file`.
  std::string through(std::string_view file) const;

  /// An error is given its chain once, by the innermost load it leaves; loads further out see
  /// the same text and pass it on as it is.
  bool named(std::string_view message) const { return message == named_; }
  void setNamed(std::string message) { named_ = std::move(message); }
  /// Once the outermost load is over, a later load's errors are new again.
  void settle() {
    if (steps_.empty()) named_.clear();
  }

 private:
  std::vector<Step> steps_;
  std::string named_;
};

}  // namespace bolt::data
