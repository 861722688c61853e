/*
 * Simulates rewarded videos with a timed full-screen panel. `show` stores the callback and start
 * time and blocks UI pointers; `pollInput`, run as a frame system, ends the panel on a close or
 * when time is up. `end` moves the callback into `due_`, and `pollInput` delivers it from there,
 * so results have a single way out. `drawPanel` only reads this state, through a renderer overlay.
 * One panel is up at a time, and a request that cannot start goes straight to `due_` as Failed.
 */
#include "platform/ads/desktop_provider.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <fmt/format.h>

#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace bolt::ads {

namespace {

void blockUi(Engine& engine, bool on) {
  if (auto* ui = engine.service<ui::UiSystem>()) ui->setPointerBlocked(on);
}

}  // namespace

// Without a renderer there is no panel to see, but the countdown and its result work the same.
DesktopAds::DesktopAds(Engine& engine, double seconds) : engine_(engine), seconds_(seconds) {
  if (auto* r = engine.service<render::Renderer>())
    overlay_ = r->addOverlay(kOverlayOrder, [this](render::Draw2D& d) { drawPanel(d); });
}

DesktopAds::~DesktopAds() = default;

void DesktopAds::initialise(std::string_view gameId, bool testMode) {
  // An empty identifier does not undo an earlier successful call.
  if (gameId.empty()) {
    engine_.log().print("rewarded videos: initialise needs a game identifier; videos stay unavailable");
    return;
  }
  initialised_ = true;
  engine_.log().info("rewarded videos: desktop adverts for '{}'{}", gameId, testMode ? " (test mode)" : "");
}

bool DesktopAds::isReady(std::string_view) const { return initialised_ && !showing_; }

double DesktopAds::remaining() const {
  // With 5 seconds and a start at 12.0, time 14.0 gives 3; at 18.0 the difference is -1 and is
  // held at 0.
  return showing_ ? std::max(0.0, seconds_ - (engine_.time().unscaledTime - shownAt_)) : 0.0;
}

void DesktopAds::show(std::string_view placement, Callback done) {
  assert(done && "a rewarded video needs a callback");
  if (!initialised_ || showing_) {
    engine_.log().print("rewarded videos: cannot show '{}' ({}); the show fails", placement,
                        showing_ ? "another advert is up" : "not initialised");
    // Stamped with the current frame, so `pollInput` holds it back until a later one.
    due_.push_back({std::move(done), AdResult::Failed, engine_.time().frameCount});
    return;
  }
  showing_ = true;
  shownAt_ = engine_.time().unscaledTime;
  placement_ = placement;
  done_ = std::move(done);
  blockUi(engine_, true);
}

void DesktopAds::close() {
  if (showing_) end(AdResult::Skipped, false);
}

// `pollInput` passes true: the stamp 0 lets the same pass deliver the result. `close` passes
// false, and the result waits for the next frame.
void DesktopAds::end(AdResult result, bool atFrameStart) {
  showing_ = false;
  blockUi(engine_, false);
  engine_.log().info("rewarded videos: '{}' {}", placement_, adResultName(result));
  due_.push_back({std::move(done_), result, atFrameStart ? 0 : engine_.time().frameCount});
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  done_ = {};
}

render::Rect DesktopAds::closeButton(Vec2 screen) {
  // At height 1080 the side is 75.6, leaving a margin of 37.8 above and to the right; below about
  // 457 pixels the minimum of 32 applies.
  const float side = std::max(32.0f, screen.y * 0.07f);
  return {screen.x - side * 1.5f, side * 0.5f, side, side};
}

void DesktopAds::pollInput(Engine&) {
  if (showing_) {
    bool closed = false;
    if (auto* in = engine_.service<input::Input>()) {
      auto* r = engine_.service<render::Renderer>();
      // The hit area comes from the same function as the drawn button, so the two agree.
      const render::Rect button = closeButton(r ? r->draw2d().screenSize() : Vec2(1920, 1080));
      for (const input::PointerEvent& e : in->pointerEvents())
        closed = closed || (e.phase == input::PointerPhase::Up && button.contains(e.position));
      closed = closed || in->keyDown("escape");
    }
    // The close is tested first: a click in the very frame the time runs out still gives Skipped.
    if (closed) end(AdResult::Skipped, true);
    else if (remaining() <= 0) end(AdResult::Finished, true);
  }
  // What ended before this frame, or just now: a show asked for (or closed from code) during
  // the frame before is told here, one asked for earlier in this very frame in the next.
  // A callback may start the next show.
  const uint64_t now = engine_.time().frameCount;
  // Moved out before any call, because a callback may call `show`, which can append to `due_` and
  // would upset a loop over it.
  std::vector<Due> due;
  std::erase_if(due_, [&](Due& d) {
    if (d.frame == now) return false;
    due.push_back(std::move(d));
    return true;
  });
  for (Due& d : due) d.done(d.result);
}

void DesktopAds::drawPanel(render::Draw2D& d) {
  if (!showing_) return;
  const Vec2 screen = d.screenSize();
  // Text sizes are given for a height of 1080: the title's 72 becomes 48 at 720.
  const float unit = screen.y / 1080.0f;
  d.fillRect({0, 0, screen.x, screen.y}, Color(0.05f, 0.06f, 0.12f, 1));
  d.fillRect({screen.x * 0.15f, screen.y * 0.25f, screen.x * 0.7f, screen.y * 0.4f}, Color(0.95f, 0.55f, 0.1f, 1));
  render::TextStyle title;
  title.size = 72 * unit;
  title.bold = true;
  title.align = render::HAlign::Center;
  title.valign = render::VAlign::Middle;
  title.color = Color(0.05f, 0.06f, 0.12f, 1);
  d.text({screen.x * 0.15f, screen.y * 0.25f, screen.x * 0.7f, screen.y * 0.4f}, "Bolt City\nCity heroes wanted", title);
  render::TextStyle caption = title;
  caption.size = 36 * unit;
  caption.bold = false;
  caption.color = Color(1);
  // Rounded up, so 4.2 s reads as 5 and 0 appears only once the time is up.
  const int left = static_cast<int>(std::ceil(remaining()));
  d.text({0, screen.y * 0.72f, screen.x, 60 * unit}, fmt::format("Reward in {} s", left), caption);
  const render::Rect close = closeButton(screen);
  d.fillRect(close, Color(1, 1, 1, 0.85f));
  caption.color = Color(0.05f, 0.06f, 0.12f, 1);
  caption.size = close.h * 0.8f;
  d.text(close, "\u00D7", caption);
}

DesktopAds& installDesktopAds(Engine& engine, double seconds) {
  // The old provider leaves the system list before `setService` replaces it, since that list is
  // given plain pointers. The cast yields null for a provider that is no system.
  if (auto* old = dynamic_cast<System*>(engine.service<RewardedAds>())) engine.removeSystem(old);
  auto ads = std::make_shared<DesktopAds>(engine, seconds);
  // Taken before the move below, which leaves `ads` empty.
  DesktopAds& ref = *ads;
  engine.setService<RewardedAds>(std::move(ads));
  engine.addSystem(&ref);
  return ref;
}

}  // namespace bolt::ads
