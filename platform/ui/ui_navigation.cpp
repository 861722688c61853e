/*
 * Moves the UI selection with a pad or the arrow keys and activates what is selected. poll() turns
 * held input into single moves and accepts, and act() carries them out, as it does for move() and
 * accept(). Each action gathers fresh candidates from a new layout, so no widget pointers are kept
 * between frames. `active_` says whether the selection frame shows: pointer input or a game
 * control on screen clears it, and the next action brings it back.
 */
#include "platform/ui/ui_navigation.h"

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"

namespace bolt::ui {

namespace {

Vec2 centre(const render::Rect& r) { return Vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f); }

NavDirection padDirection(const input::Input& in) {
  if (in.gamepadButton(SDL_CONTROLLER_BUTTON_DPAD_UP)) return NavDirection::Up;
  if (in.gamepadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) return NavDirection::Down;
  if (in.gamepadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) return NavDirection::Left;
  if (in.gamepadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) return NavDirection::Right;
  const float x = in.gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX), y = in.gamepadAxis(SDL_CONTROLLER_AXIS_LEFTY);
  // Testing the larger axis makes the dead zone a square, and the same comparison then picks the
  // direction, a tie going to left or right.
  if (std::max(std::abs(x), std::abs(y)) < UiNavigation::kStickDeadZone) return NavDirection::None;
  // A stick reports down as positive, as the screen counts.
  if (std::abs(x) >= std::abs(y)) return x > 0 ? NavDirection::Right : NavDirection::Left;
  return y > 0 ? NavDirection::Down : NavDirection::Up;
}

NavDirection keyDirection(const input::Input& in) {
  if (in.key(SDLK_UP)) return NavDirection::Up;
  if (in.key(SDLK_DOWN)) return NavDirection::Down;
  if (in.key(SDLK_LEFT)) return NavDirection::Left;
  if (in.key(SDLK_RIGHT)) return NavDirection::Right;
  return NavDirection::None;
}

Vec2 unit(NavDirection d) {
  switch (d) {
    case NavDirection::Up: return Vec2(0, -1);
    case NavDirection::Down: return Vec2(0, 1);
    case NavDirection::Left: return Vec2(-1, 0);
    case NavDirection::Right: return Vec2(1, 0);
    case NavDirection::None: break;
  }
  return Vec2(0);
}

const UiNavigation::Target* find(const std::vector<UiNavigation::Target>& ts, const Object* o) {
  if (!o) return nullptr;
  for (const auto& t : ts)
    if (&t.widget->object() == o) return &t;
  return nullptr;
}

}  // namespace

// Passing `played` also asks whether a game control can be reached; such controls are reported
// through it and never returned as candidates.
std::vector<UiNavigation::Target> UiNavigation::targets(bool* played) {
  // Layout comes first because the rectangles and the hit tests below depend on it.
  ui_.layout(ui_.screenSize());
  std::vector<Target> out;
  if (played) *played = false;
  const auto& widgets = ui_.widgets();
  for (const UiSystem::Element& e : ui_.elements()) {
    if (e.rect.w <= 0 || e.rect.h <= 0) continue;
    for (uint32_t i = e.firstWidget; i < e.firstWidget + e.widgetCount; ++i) {
      Widget* w = widgets[i];
      const bool wanted = (w->selectable() && w->acceptsPointer()) || (played && w->gameControl());
      // The widget must be the one hit at its element's centre, so a button behind a dialog is no
      // candidate even if a corner of it shows.
      if (!wanted || ui_.widgetAt(centre(e.rect)) != w) continue;
      if (w->gameControl()) {
        if (played) *played = true;
      } else {
        out.push_back({w, e.rect});
      }
    }
  }
  // Reading order, top edge first: a widget at y 100 comes before one at y 101, even when the
  // second is further left.
  std::stable_sort(out.begin(), out.end(), [](const Target& a, const Target& b) {
    return a.rect.y != b.rect.y ? a.rect.y < b.rect.y : a.rect.x < b.rect.x;
  });
  return out;
}

void UiNavigation::poll(const input::Input& in, double now) {
  if (!in.pointerEvents().empty()) active_ = false;  // the mouse or a finger took over
  // While a field is being edited the arrows move its caret and Return ends the edit; the
  // pad still navigates (it cannot type).
  const bool editing = ui_.focusedField() != nullptr;
  // The pad wins over the keys: while it gives a direction, the arrows are not read.
  NavDirection direction = padDirection(in);
  if (direction == NavDirection::None && !editing) direction = keyDirection(in);
  const bool accepted =
      in.gamepadButtonDown(SDL_CONTROLLER_BUTTON_A) || (!editing && (in.keyDown(SDLK_RETURN) || in.keyDown(SDLK_KP_ENTER)));

  bool moved = false;
  // A change of direction moves at once, then waits the longer first delay before repeating.
  // Letting go stores None, so pressing the same direction again counts as a change.
  if (direction != held_) {
    held_ = direction;
    moved = direction != NavDirection::None;
    nextRepeat_ = now + kRepeatDelay;
  } else if (direction != NavDirection::None && now >= nextRepeat_) {
    moved = true;
    nextRepeat_ = now + kRepeatInterval;
  }
  // When both arrive in one poll the move runs first, so the accept works on the new selection.
  if (moved) act(Action::Move, direction);
  if (accepted) act(Action::Accept, NavDirection::None);
}

void UiNavigation::move(NavDirection direction) { act(Action::Move, direction); }

void UiNavigation::accept() { act(Action::Accept, NavDirection::None); }

void UiNavigation::act(Action action, NavDirection direction) {
  bool played = false;
  const std::vector<Target> ts = targets(&played);
  // With a game control reachable, the input is left to the game and the frame is hidden.
  if (played) {
    active_ = false;
    return;
  }
  const ObjectRef selected = ui_.selected();
  const Target* current = find(ts, selected.get());
  // The first press after the frame was hidden just shows it, or picks a new selection if the old
  // one is no candidate. Accept therefore cannot click something the player has not seen marked.
  if (!active_ || !current) {
    active_ = true;
    if (!current) focusReplacement(ts);
    return;
  }
  if (action == Action::Accept) {
    Widget* w = current->widget;
    // The type check makes the static_cast below valid; a selectable widget of another type does
    // nothing on accept.
    if (w->type().isA(Registry::get().of<Button>())) {
      (void)ui_.click(*static_cast<Button*>(w));  // a candidate is active and interactable
    } else if (w->type().isA(Registry::get().of<InputField>())) {
      ui_.setSelected(w->object().ref());
      ui_.focus(*static_cast<InputField*>(w));
    }
    return;
  }
  if (ui_.focusedField()) ui_.endEditing();  // a pad moving on leaves the field, as a press elsewhere does
  const Vec2 from = centre(current->rect), axis = unit(direction);
  const Target* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Target& t : ts) {
    const Vec2 to = centre(t.rect) - from;
    const float along = to.x * axis.x + to.y * axis.y;
    if (&t == current || along <= 0) continue;
    // Distance along the direction plus a weighted sideways distance. Going right from (100, 100),
    // a widget at (300, 100) scores 200 and one at (200, 150) scores 100 plus 50 times the weight,
    // so the nearer one wins if the weight is below 2.
    const float score = along + kOffAxisWeight * std::abs(to.x * axis.y - to.y * axis.x);
    // A strict comparison lets the first in reading order win a tie.
    if (score < bestScore) {
      bestScore = score;
      best = &t;
    }
  }
  // With nothing on that side the selection stays put; it does not wrap round.
  if (best) focus(*best);
}

void UiNavigation::focus(const Target& t) { ui_.setSelected(t.widget->object().ref()); }

void UiNavigation::focusReplacement(const std::vector<Target>& ts) {
  if (ts.empty()) return;
  // The focus that gave way is still laid out where it was last seen (an object that went
  // inactive keeps its last rectangle); without one, reading order decides.
  const Object* gone = ui_.selected().get();
  const auto* rt = gone ? gone->get<RectTransform>() : nullptr;
  // A zero width means there is no last position to measure from.
  if (!rt || rt->screenRect().w <= 0) return focus(ts.front());
  const Vec2 from = centre(rt->screenRect());
  auto distance = [&](const Target& t) {
    const Vec2 d = centre(t.rect) - from;
    // The squared distance orders candidates the same way, without a square root.
    return d.x * d.x + d.y * d.y;
  };
  focus(*std::min_element(ts.begin(), ts.end(), [&](const Target& a, const Target& b) { return distance(a) < distance(b); }));
}

void UiNavigation::draw(render::Draw2D& d) {
  if (!active_) return;
  const Object* focused = ui_.selected().get();
  if (!focused) return;
  const auto& widgets = ui_.widgets();
  for (const UiSystem::Element& e : ui_.elements()) {
    if (e.object != focused) continue;
    for (uint32_t i = e.firstWidget; i < e.firstWidget + e.widgetCount; ++i) {
      Widget* w = widgets[i];
      // The same tests as in targets(), so the frame disappears while the selected widget is
      // covered or disabled.
      if (!w->selectable() || !w->acceptsPointer() || ui_.widgetAt(centre(e.rect)) != w) continue;
      const float out = kFrameGap + kFrameWidth;
      const render::Rect r{e.rect.x - out, e.rect.y - out, e.rect.w + 2 * out, e.rect.h + 2 * out};
      const Color colour(1.0f, 0.82f, 0.1f, 1.0f);
      d.fillRect({r.x, r.y, r.w, kFrameWidth}, colour);
      d.fillRect({r.x, r.y + r.h - kFrameWidth, r.w, kFrameWidth}, colour);
      // The side bars leave out the corners, which the top and bottom bars have already painted.
      d.fillRect({r.x, r.y + kFrameWidth, kFrameWidth, r.h - 2 * kFrameWidth}, colour);
      d.fillRect({r.x + r.w - kFrameWidth, r.y + kFrameWidth, kFrameWidth, r.h - 2 * kFrameWidth}, colour);
      return;
    }
  }
}

}  // namespace bolt::ui
