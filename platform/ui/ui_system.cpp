/*
 * Turns the canvases into a flat list of elements in drawing order, then draws, hit-tests and
 * routes input from that one list. Layout rebuilds `elements_` and `widgets_` from scratch, a
 * parent ahead of its children; drawing walks them forwards and hit tests walk them backwards, so
 * what is painted last is pressed first. A press captures the widget it lands on, and that
 * pointer's later events go there until it is released. Captures and the typing focus outlive a
 * layout, so they are kept as handles and resolved at each use.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toasts.h"
#include "platform/ui/widget.h"

namespace bolt::ui {

namespace {

// Where an object stands in hierarchy order: its scene (running first, then persistent),
// then its root's place and each child index down to it.
std::vector<size_t> hierarchyKey(Engine& engine, const Object& o) {
  // Built from the object up to its root, then reversed. The third child of the second root in the
  // active scene gives {0, 1, 2}; a parent's key is a prefix of its child's, so the parent sorts
  // first.
  std::vector<size_t> key;
  for (const Object* at = &o; at; at = at->parent()) {
    const auto& siblings = at->parent() ? at->parent()->children() : at->scene().roots();
    key.push_back(static_cast<size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
  }
  key.push_back(&o.scene() == &engine.activeScene() ? 0 : 1);
  std::reverse(key.begin(), key.end());
  return key;
}

bool isWidget(const Component& c) {
  static const ComponentType& widget = Registry::get().of<Widget>();
  return c.type().isA(widget);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) { gui_.log_ = &engine.log(); }

UiSystem::~UiSystem() = default;

// The callbacks capture `this`, so the system must stay at one address while it is subscribed.
void UiSystem::attach(render::Renderer& renderer) {
  renderer_ = &renderer;
  canvasOverlay_ = renderer.addOverlay(kCanvasOverlay, [this](render::Draw2D& d) { drawCanvases(d); });
  toastOverlay_ = renderer.addOverlay(kToastOverlay, [this](render::Draw2D& d) { drawToasts(d); });
}

Vec2 UiSystem::screenSize() const { return renderer_ ? renderer_->draw2d().screenSize() : Vec2(1920, 1080); }

void UiSystem::addCanvas(Canvas& c) {
  const ComponentHandle h = c.handle();
  // Adding twice is harmless: the scan in `install` and a canvas's own enabling may both report
  // it.
  if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
}

void UiSystem::removeCanvas(Canvas& c) { std::erase(canvases_, c.handle()); }

Widget* UiSystem::resolve(const ComponentHandle& h) const {
  Component* c = h.get();
  return c && isWidget(*c) ? static_cast<Widget*>(c) : nullptr;
}

std::vector<Canvas*> UiSystem::orderedCanvases() {
  // Dropping dead handles first lets the loop below use each canvas without a null check.
  std::erase_if(canvases_, [](const ComponentHandle& h) { return h.get() == nullptr; });
  struct Entry {
    Canvas* canvas;
    std::vector<size_t> key;
  };
  std::vector<Entry> roots;
  for (const ComponentHandle& h : canvases_) {
    auto* c = static_cast<Canvas*>(h.get());
    if (!c->isActiveAndEnabled()) continue;
    bool nested = false;
    // A canvas under another one is reached by `visit` from the outer canvas; listing it here too
    // would lay it out and draw it twice.
    for (Object* p = c->object().parent(); p && !nested; p = p->parent()) nested = p->get<Canvas>() != nullptr;
    if (!nested) roots.push_back({c, hierarchyKey(engine_, c->object())});
  }
  // Ascending, so later means on top. Sorting orders 5, 0, 0 become the two zeros in hierarchy
  // order, then the 5.
  std::sort(roots.begin(), roots.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  for (auto& e : roots) out.push_back(e.canvas);
  return out;
}

void UiSystem::layout(Vec2 screen) {
  elements_.clear();
  widgets_.clear();
  for (Canvas* c : orderedCanvases()) {
    // The root rectangle is in canvas units: 1920 x 1080 pixels at a scale of 2 give 960 x 540
    // units, and the same scale passed on turns units back into pixels.
    const float scale = c->scaleFactor(screen);
    visit(c->object(), Rect{0, 0, screen.x / scale, screen.y / scale}, Vec2(scale), Vec2(0), -1, true);
  }
}

// Each object lays out in its own space: its parent's space scaled about its pivot by its
// transform's scale (and a pressed button's). `s` and `offset` map that space to pixels.
void UiSystem::visit(Object& o, const Rect& parentLocal, Vec2 s, Vec2 offset, int parent, bool canvasRoot) {
  // Skips the whole subtree, so objects under an inactive one get no element and can be neither
  // drawn nor hit.
  if (!o.activeInHierarchy()) return;
  static const ComponentType& rectType = Registry::get().of<RectTransform>();
  auto* rt = static_cast<RectTransform*>(o.find(rectType));
  const Rect local = canvasRoot || !rt ? parentLocal : layoutRect(parentLocal, rt->layout());

  const auto first = static_cast<uint32_t>(widgets_.size());
  // A canvas root's own scale is ignored, because the canvas scale is already in `s`. The absolute
  // value keeps a mirrored object's rectangle from getting a negative size.
  Vec2 own = canvasRoot ? Vec2(1) : Vec2(std::abs(o.localScale().x), std::abs(o.localScale().y));
  for (const auto& c : o.components())
    if (c->isActiveAndEnabled() && isWidget(*c)) {
      auto* w = static_cast<Widget*>(c.get());
      widgets_.push_back(w);
      own *= w->visualScale();
    }
  const Vec2 pivotAt = pointIn(local, rt && !canvasRoot ? rt->pivot : Vec2(0.5f));
  const Vec2 childScale = s * own;
  // Keeps the pivot on the same pixel. With `s` 1, `offset` 0, a pivot at 100 and `own` 0.5, the
  // child offset is 50: the pivot stays at 50 + 0.5 * 100 = 100, while an edge at 80 moves to 90.
  const Vec2 childOffset = offset + s * pivotAt * (Vec2(1) - own);
  const Rect screen{childOffset.x + childScale.x * local.x, childOffset.y + childScale.y * local.y,
                    std::max(0.0f, childScale.x * local.w), std::max(0.0f, childScale.y * local.h)};
  if (rt) rt->screenRect_ = screen;

  const int index = static_cast<int>(elements_.size());
  // Pushed before the children, so a parent's index is always lower than theirs and this object's
  // widgets form one unbroken run in `widgets_`.
  elements_.push_back({&o, screen, childScale, parent, first, static_cast<uint32_t>(widgets_.size()) - first});
  const WidgetPlace place{screen, childScale};
  // Has to come before the children are visited: the loop runs to the end of `widgets_`, which
  // their widgets would extend.
  for (uint32_t i = first; i < widgets_.size(); ++i) widgets_[i]->prepare(place);
  for (Object* child : o.children()) visit(*child, local, childScale, childOffset, index, false);
}

void UiSystem::drawCanvases(render::Draw2D& d) {
  const Vec2 screen = d.screenSize();
  layout(screen);
  for (const Element& e : elements_) {
    const WidgetPlace place{e.rect, e.scale};
    // Asked again here because a widget may have been switched off since layout listed it.
    for (uint32_t i = e.firstWidget; i < e.firstWidget + e.widgetCount; ++i)
      if (widgets_[i]->isActiveAndEnabled()) widgets_[i]->draw(d, place);
  }
  navigation_.draw(d);
  // The Gui has a target only while the hooks run; the pointer is cleared afterwards because `d`
  // belongs to this pass.
  gui_.d_ = &d;
  gui_.screen_ = screen;
  engine_.drawGui();
  gui_.d_ = nullptr;
}

void UiSystem::drawToasts(render::Draw2D& d) {
  const Toasts* toasts = engine_.service<Toasts>();
  const Toast* t = toasts ? toasts->onScreen() : nullptr;
  if (!t) return;
  const double now = engine_.time().unscaledTime;
  // The nearer end of the toast's life sets the opacity. For a toast from 10 to 13, time 10.05
  // gives 0.05 / 0.2 = 0.25, and 11.5 gives 7.5, clamped to 1.
  const float fade = static_cast<float>(std::clamp(std::min(now - t->from, t->until - now) / kToastFade, 0.0, 1.0));
  const Vec2 screen = d.screenSize();
  const ToastLook look = toastLook(screen);
  const Rect box = toastBox(screen, d.measureText(t->text, look.fontSize, look.maxTextWidth));
  const float pad = look.padding;
  d.fillRect(box, Color(0.1f, 0.1f, 0.1f, 0.85f * fade));
  render::TextStyle style;
  style.size = look.fontSize;
  style.color = Color(1, 1, 1, fade);
  style.align = render::HAlign::Center;
  style.valign = render::VAlign::Middle;
  style.wrap = true;
  d.text({box.x + pad, box.y + pad, box.w - 2 * pad, box.h - 2 * pad}, t->text, style);
}

Widget* UiSystem::hitTest(Vec2 point) {
  layout(screenSize());
  return widgetAt(point);
}

Widget* UiSystem::widgetAt(Vec2 point) const {
  for (size_t i = elements_.size(); i-- > 0;) {
    const Element& e = elements_[i];
    if (!e.rect.contains(point)) continue;
    bool candidate = false;
    for (uint32_t w = e.firstWidget; w < e.firstWidget + e.widgetCount; ++w)
      candidate = candidate || widgets_[w]->blocksPointer() || widgets_[w]->handlesPointer();
    // An element that neither blocks nor handles pointers is see-through, and the search goes on
    // below it.
    if (!candidate) continue;
    // The pointer goes to the nearest handler at or above what it hit (a button's label
    // hands it to the button).
    Widget* handler = nullptr;
    for (int at = static_cast<int>(i); at >= 0 && !handler; at = elements_[static_cast<size_t>(at)].parent) {
      const Element& up = elements_[static_cast<size_t>(at)];
      for (uint32_t w = up.firstWidget; w < up.firstWidget + up.widgetCount && !handler; ++w)
        if (widgets_[w]->handlesPointer()) handler = widgets_[w];
    }
    if (!handler) return nullptr;  // a panel: what lies below stays untouched
    // A handler that refuses does not end the search. Over a disabled button's label, the loop
    // passes the label, then the button itself, then tries what lies beneath.
    if (handler->acceptsPointer()) return handler;
  }
  return nullptr;
}

void UiSystem::setPointerBlocked(bool blocked) {
  pointerBlocked_ = blocked;
  if (!blocked) return;
  // Taken out of the member before any callback, so a `pointerUp` that changes `captures_` cannot
  // disturb this loop. `inside` is false, so the widget sees a release outside its rectangle.
  auto held = std::move(captures_);
  captures_.clear();
  for (auto& [id, c] : held)
    if (Widget* w = resolve(c.widget)) {
      PointerInfo info{id, c.lastPosition, c.pressPosition, Vec2(0), false, {}};
      w->pointerUp(info);
    }
}

void UiSystem::pollInput(Engine&) {
  auto* in = engine_.service<input::Input>();
  if (!in) return;
  if (!pointerBlocked_)
    for (const input::PointerEvent& e : in->pointerEvents()) routePointer(e);
  // Before the typing, so the Return that ends an edit is not also taken as a press.
  if (!pointerBlocked_) navigation_.poll(*in, engine_.time().unscaledTime);
  // Looked up after the pointers are routed, so a press that moved the focus this frame already
  // decides which field gets the text.
  if (InputField* f = focusedField())
    for (const input::TextEvent& t : in->textEvents()) {
      if (focusedField() != f) break;  // Submit ended the edit
      f->apply(t);
    }
}

void UiSystem::routePointer(const input::PointerEvent& e) {
  // The rectangle is from the latest layout, but the scale is the one stored at the press.
  auto placeOf = [](Widget& w, const Capture& c) {
    auto* rt = w.object().get<RectTransform>();
    return WidgetPlace{rt ? rt->screenRect() : Rect{}, c.scale};
  };
  if (e.phase == input::PointerPhase::Down) {
    // A pointer that goes down again without having gone up (an event lost with the focus)
    // lets go of what it held first.
    if (auto old = captures_.find(e.id); old != captures_.end()) {
      // Copied because the erase destroys the entry, and erased before the callback so the widget
      // no longer counts as held while it runs.
      const Capture held = old->second;
      captures_.erase(old);
      if (Widget* w = resolve(held.widget)) w->pointerUp({e.id, held.lastPosition, held.pressPosition, Vec2(0), false, placeOf(*w, held)});
    }
    Widget* w = hitTest(e.position);
    // Runs before the null check below, so a press on empty space ends the edit as well.
    if (InputField* f = focusedField(); f && static_cast<Widget*>(f) != w) endEditing();
    if (!w) return;
    Capture c{w->handle(), e.position, e.position, Vec2(1)};
    for (const Element& el : elements_)
      if (el.object == &w->object()) c.scale = el.scale;
    captures_[e.id] = c;
    if (w->selectable()) selected_ = w->object().ref();
    if (w->type().isA(Registry::get().of<InputField>())) focus(*static_cast<InputField*>(w));
    PointerInfo info{e.id, e.position, e.position, Vec2(0), true, placeOf(*w, c)};
    w->pointerDown(info);
    return;
  }
  auto it = captures_.find(e.id);
  // No capture means the press hit nothing or was already let go; the rest of that gesture is
  // ignored.
  if (it == captures_.end()) return;
  Capture& c = it->second;
  Widget* w = resolve(c.widget);
  if (!w) {
    captures_.erase(it);
    return;
  }
  // Built before `lastPosition` is updated, since `delta` is measured from the previous event.
  PointerInfo info{e.id, e.position, c.pressPosition, e.position - c.lastPosition, false, placeOf(*w, c)};
  info.inside = info.place.rect.contains(e.position);
  c.lastPosition = e.position;
  if (e.phase == input::PointerPhase::Move) {
    w->pointerDrag(info);
  } else {
    // `c` is a reference into the map and dies here; `info` already holds copies of what the
    // callback needs.
    captures_.erase(it);
    w->pointerUp(info);
  }
}

// The driver's presses and typing, focus

Result<void> UiSystem::click(Button& b) {
  if (!b.isActiveAndEnabled()) return fail(fmt::format("the Button on {} is inactive", b.object().path()));
  if (!b.acceptsPointer()) return fail(fmt::format("the Button on {} is not interactable", b.object().path()));
  selected_ = b.object().ref();
  // Calls the button directly with no hit test, so one covered by another widget is pressed too.
  b.click();
  return {};
}

Result<void> UiSystem::type(InputField& f, std::string text) {
  if (!f.isActiveAndEnabled()) return fail(fmt::format("the InputField on {} is inactive", f.object().path()));
  if (!f.acceptsPointer()) return fail(fmt::format("the InputField on {} is not interactable", f.object().path()));
  selected_ = f.object().ref();
  // Drops the focus by hand because `endEditing` would run the end-of-edit bindings on the old
  // text, before the new text is set.
  if (focusedField() == &f) {
    focused_ = {};
    f.setFocused(false);
  }
  f.setText(std::move(text));
  f.endEdit();
  return {};
}

InputField* UiSystem::focusedField() const {
  Component* c = focused_.get();
  return c && c->type().isA(Registry::get().of<InputField>()) ? static_cast<InputField*>(c) : nullptr;
}

void UiSystem::focus(InputField& f) {
  if (focusedField() == &f) return;
  // Must precede `setTextInput(true)`, because ending an edit turns text input off even when no
  // field was focused.
  endEditing();
  focused_ = f.handle();
  f.setFocused(true);
  if (auto* in = engine_.service<input::Input>()) in->setTextInput(true);
}

void UiSystem::endEditing() {
  InputField* f = focusedField();
  // Cleared before the field's callbacks, so one that calls `endEditing` again finds no field and
  // the edit ends once.
  focused_ = {};
  if (auto* in = engine_.service<input::Input>()) in->setTextInput(false);
  if (!f) return;
  // The key that ended the edit (Return, Escape) was the typist's: no shortcut takes it too.
  shortcutFrame_ = engine_.time().frameCount;
  f->setFocused(false);
  f->endEdit();
}

namespace {

void collectCanvases(Object& o, UiSystem& ui) {
  if (auto* c = o.get<Canvas>(); c && c->isActiveAndEnabled()) ui.addCanvas(*c);
  for (Object* child : o.children()) collectCanvases(*child, ui);
}

}  // namespace

UiSystem& install(Engine& engine) {
  auto ui = std::make_shared<UiSystem>(engine);
  UiSystem& ref = engine.setSystemService<UiSystem>(ui);
  // This pointer shares ownership with the UI system but points at its `gui_` member, so holding
  // the Gui service keeps the whole system alive.
  engine.setService<Gui>(std::shared_ptr<Gui>(ui, &ref.gui()));
  if (auto* r = engine.service<render::Renderer>()) ref.attach(*r);
  // Canvases enabled before the system existed had nothing to report to, so both scenes are
  // searched for them.
  for (Scene* s : {&engine.activeScene(), &engine.persistentScene()})
    for (Object* root : s->roots()) collectCanvases(*root, ref);
  return ref;
}

ObjectRef selectedElement(const Engine& engine) {
  const UiSystem* ui = engine.service<UiSystem>();
  return ui ? ui->selected() : ObjectRef{};
}

}  // namespace bolt::ui
