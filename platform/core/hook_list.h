#pragma once
// One list per hook: the components that currently get that call, in the order they joined.
#include <cstdint>
#include <vector>

namespace bolt {

class Component;

/// Removal leaves a hole so iteration in progress stays valid; holes are squeezed out at the
/// end of the frame. Each member remembers its slot, so joining and leaving are O(1).
class HookList {
 public:
  void add(Component* c, int32_t& slot) {
    slot = static_cast<int32_t>(items_.size());
    items_.push_back(c);
  }
  void remove(int32_t& slot) {
    if (slot < 0) return;
    items_[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    ++holes_;
  }
  /// Calls f on every member; members added during the pass wait for the next one.
  template <class F>
  void each(F&& f) const {
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = items_[i]) f(*c);
  }
  template <class SlotOf>
  void compact(SlotOf slotOf) {
    if (holes_ == 0) return;
    size_t out = 0;
    for (Component* c : items_)
      if (c) {
        slotOf(*c) = static_cast<int32_t>(out);
        items_[out++] = c;
      }
    items_.resize(out);
    holes_ = 0;
  }
  size_t size() const { return items_.size() - holes_; }

 private:
  std::vector<Component*> items_;
  size_t holes_ = 0;
};

}  // namespace bolt
