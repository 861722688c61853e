// The CPU side of a frame with 5,000 primitive objects: gathering the mesh renderers, culling
// and batching them for one camera, against the bare walk over the same objects' world matrices.
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/core/bench_compare.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/frame_builder.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_render.h"
#include "platform/render/render_world.h"

namespace bolt::bench {
namespace {

struct City {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  render::Camera* camera = nullptr;
  std::vector<Object*> objects;
};

// Objects on a grid around the camera (about a third behind it), five primitive kinds, a few
// see-through, each under a parent so that world poses compose.
City city(int n) {
  render::registerRenderTypes();
  City c;
  c.engine->log().echo = false;
  render::RenderWorld::install(*c.engine);
  render::MaterialLibrary::install(*c.engine, {});
  Object* cam = c.engine->create("Camera");
  cam->setPosition({0, 20, -60});
  cam->lookAt({0, 0, 0});
  c.camera = cam->add<render::Camera>();
  const char* meshes[] = {"box", "sphere", "cylinder", "capsule", "plane"};
  const int side = 71;
  for (int i = 0; i < n; ++i) {
    Object* block = c.engine->create("Block");
    block->setPosition({static_cast<float>(i % side - side / 2) * 3, 0, static_cast<float>(i / side - side / 3) * 3});
    Object* o = c.engine->create("Part", block);
    o->setLocalPosition({0, 1, 0});
    o->setLocalScale({1, 2, 1});
    auto* mr = o->add<render::MeshRenderer>();
    mr->mesh = meshes[i % 5];
    if (i % 50 == 0) mr->setColor("_Color", Color(1, 1, 1, 0.5f));
    c.objects.push_back(o);
  }
  c.engine->frame(1.0f / 60.0f);
  return c;
}

// Out of line, so that the compiler cannot drop the walk.
[[gnu::noinline]] float walkMatrices(const std::vector<Object*>& objects) {
  float sum = 0;
  for (const Object* o : objects) {
    const render::Mat4 m = glm::translate(render::Mat4(1), o->position()) * glm::mat4_cast(o->rotation()) * glm::scale(render::Mat4(1), o->lossyScale());
    sum += m[3].x + m[0].x;
  }
  return sum;
}

void BM_SubmitFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  City c = city(n);
  render::FrameBuilder frame;
  const render::Mat4 vp = c.camera->projectionMatrix(16.0f / 9.0f) * c.camera->viewMatrix();
  const Vec3 eye = c.camera->object().position();
  const render::RenderWorld& world = render::RenderWorld::of(*c.engine);
  float sink = 0;
  // Per item here means per frame.
  compare(
      state, 1,
      [&] {
        frame.gather(world);
        frame.buildCamera(*c.camera, vp, eye);
        benchmark::DoNotOptimize(frame.instances().data());
      },
      [&] { sink += walkMatrices(c.objects); });
  benchmark::DoNotOptimize(sink);
  state.counters["drawn"] = static_cast<double>(frame.instances().size());
  state.counters["batches"] = static_cast<double>(frame.batches().size());
}
BENCHMARK(BM_SubmitFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bolt::bench
