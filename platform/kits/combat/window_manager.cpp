/*
 * Shows and hides panels by switching their objects active or inactive. No open state is stored:
 * isOpen, toggle and openCount read the objects' own flags, so a panel switched by other code is
 * reported as it stands. Operations that take a name find their panel through window().
 */
#include "platform/kits/combat/window_manager.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bolt::kits::combat {

void WindowManager::start() {
  if (closeOnStart) closeAll();
}

Object* WindowManager::window(std::string_view name) const {
  // References whose object is gone are skipped, and of two windows with the same name the first
  // listed wins.
  for (ObjectRef r : windows)
    if (Object* w = r.get(); w && w->name() == name) return w;
  return nullptr;
}

bool WindowManager::open(std::string_view name) {
  Object* w = window(name);
  // Returns before anything is closed, so an unknown name leaves the current window up.
  if (!w) {
    engine().log().print("WindowManager {}: no window named '{}'", object().path(), name);
    return false;
  }
  // The others close before this one opens. The window itself is left out, so opening it again
  // does not switch it off and on.
  if (exclusive)
    for (ObjectRef r : windows)
      if (Object* other = r.get(); other && other != w) other->setActive(false);
  w->setActive(true);
  return true;
}

void WindowManager::close(std::string_view name) {
  if (Object* w = window(name)) w->setActive(false);
}

bool WindowManager::toggle(std::string_view name) {
  // An unknown name counts as closed, so it goes on to open(), which logs it and answers false.
  if (isOpen(name)) {
    close(name);
    return false;
  }
  return open(name);
}

bool WindowManager::isOpen(std::string_view name) const {
  Object* w = window(name);
  // Reads the object's own flag, so a window under an inactive parent still counts as open.
  return w && w->activeSelf();
}

void WindowManager::closeAll() {
  for (ObjectRef r : windows)
    if (Object* w = r.get()) w->setActive(false);
}

int WindowManager::openCount() const {
  int n = 0;
  for (ObjectRef r : windows)
    if (Object* w = r.get(); w && w->activeSelf()) ++n;
  return n;
}

void WindowManager::reflect() {
  Registry::get()
      .type<WindowManager>("WindowManager")
      .field("windows", &WindowManager::windows)
      .field("exclusive", &WindowManager::exclusive)
      .field("closeOnStart", &WindowManager::closeOnStart)
      .op("open", &WindowManager::open)
      .op("close", &WindowManager::close)
      .op("toggle", &WindowManager::toggle)
      .op("isOpen", &WindowManager::isOpen)
      .op("closeAll", &WindowManager::closeAll)
      .op("openCount", &WindowManager::openCount);
}

}  // namespace bolt::kits::combat
