#pragma once
// WindowManager: the hero's game windows (inventory, skills, status...) as named panels.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace bolt::kits::combat {

/// Opens and closes the panels listed in `windows`; a window is named by its object's name.
/// At most one window is open at a time when `exclusive` is on.
class WindowManager : public Component {
 public:
  std::vector<ObjectRef> windows;
  bool exclusive = true;
  /// Windows start closed (their objects deactivated) when the manager starts.
  bool closeOnStart = true;

  void start() override;

  /// Opens the named window; false (logged) when there is none of that name.
  bool open(std::string_view name);
  void close(std::string_view name);
  /// Opens a closed window and closes an open one; answers whether it is open now.
  bool toggle(std::string_view name);
  bool isOpen(std::string_view name) const;
  /// Closes every window (the hero's defeat calls this).
  void closeAll();
  /// How many windows are open.
  int openCount() const;

  static void reflect();

 private:
  Object* window(std::string_view name) const;
};

}  // namespace bolt::kits::combat
