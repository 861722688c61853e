#include "platform/render/renderer.h"

#include "platform/render/render_world.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace bolt::render {

struct Renderer::OverlayList {
  struct Entry {
    uint64_t id;
    int order;
    Overlay overlay;
  };
  std::vector<Entry> entries;  // sorted by order, then by registration
  uint64_t nextId = 1;
};

std::shared_ptr<Renderer::OverlayList> Renderer::makeOverlayList() { return std::make_shared<OverlayList>(); }

Renderer::~Renderer() = default;

Subscription Renderer::addOverlay(int order, Overlay overlay) {
  const uint64_t id = overlays_->nextId++;
  auto& e = overlays_->entries;
  auto at = std::upper_bound(e.begin(), e.end(), order, [](int o, const OverlayList::Entry& x) { return o < x.order; });
  e.insert(at, {id, order, std::move(overlay)});
  return Subscription([weak = std::weak_ptr<OverlayList>(overlays_), id] {
    if (auto list = weak.lock())
      std::erase_if(list->entries, [id](const OverlayList::Entry& x) { return x.id == id; });
  });
}

void Renderer::runOverlays(Draw2D& d) {
  // An overlay may add or drop overlays while it runs: walk a snapshot of the ids.
  std::vector<uint64_t> ids;
  ids.reserve(overlays_->entries.size());
  for (const auto& e : overlays_->entries) ids.push_back(e.id);
  for (uint64_t id : ids) {
    auto& e = overlays_->entries;
    auto it = std::find_if(e.begin(), e.end(), [id](const OverlayList::Entry& x) { return x.id == id; });
    if (it == e.end()) continue;
    Overlay call = it->overlay;  // the entry may go away during the call
    call(d);
  }
}

void Renderer::drawLines(std::span<const LineSegment> segments, Color colour) {
  if (segments.empty()) return;
  if (!lines_.empty() && lines_.back().colour == colour) {
    lines_.back().segments.insert(lines_.back().segments.end(), segments.begin(), segments.end());
    return;
  }
  lines_.push_back({colour, std::vector<LineSegment>(segments.begin(), segments.end())});
}

Renderer& install(Engine& engine, std::shared_ptr<Renderer> renderer) {
  // A second one would leave the first registered as a system after the service let it go.
  assert(!engine.service<Renderer>() && "one renderer per engine");
  Renderer& r = engine.setService<Renderer>(std::move(renderer));
  engine.addSystem(&r);
  r.draw2d().setLog(engine.log());
  RenderWorld::install(engine);
  return r;
}

}  // namespace bolt::render
