// Primitive meshes, camera projections and the CPU half of the 3D pass.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/frame_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "tests/render/render_fixture.h"

namespace bolt::test {
namespace {

using render::Camera;
using render::FrameBuilder;
using render::MeshKind;
using render::MeshRenderer;

// Walks all mesh kinds by number, so a newly added kind is held to the same rules: its name leads
// back to it, its indices form whole triangles within the vertex list, and its bounding radius
// covers every vertex.
TEST(Primitives, AreClosedOutwardFacingAndBounded) {
  for (int k = 0; k < render::kMeshKindCount; ++k) {
    const auto kind = static_cast<MeshKind>(k);
    const std::string name(render::meshKindName(kind));
    EXPECT_EQ(render::meshKindFromName(name), kind);
    const render::MeshData& m = render::primitiveMesh(kind);
    ASSERT_FALSE(m.indices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
    for (const auto& v : m.vertices) EXPECT_LE(glm::length(v.position), m.boundingRadius + 1e-5f) << name;
    // Every shape is convex around its origin (the plane faces up): a face points away from it.
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                 c = m.vertices[m.indices[t + 2]].position;
      const Vec3 n = glm::cross(b - a, c - a);
      // For a convex shape around the origin, the middle of a triangle already points outwards.
      // The plane passes through the origin, where that vector would lie within the face and give
      // a product of 0, so it is checked against up instead. A triangle without area fails too, as
      // its normal is zero.
      const Vec3 outward = kind == MeshKind::Plane ? Vec3(0, 1, 0) : (a + b + c) / 3.0f;
      ASSERT_GT(glm::dot(n, outward), 0) << name << " triangle " << t / 3;
    }
  }
  // Names are matched with their case: "box" is known, "Box" is not.
  EXPECT_FALSE(render::meshKindFromName("Box").has_value());
  // The radius reaches the farthest corner: half the diagonal of a unit cube is about 0.866, and
  // that of a plane reaching 5 each way is about 7.07.
  EXPECT_NEAR(render::primitiveMesh(MeshKind::Box).boundingRadius, std::sqrt(3.0f) / 2, 1e-5f);
  EXPECT_NEAR(render::primitiveMesh(MeshKind::Capsule).boundingRadius, 1.0f, 1e-5f);
  EXPECT_NEAR(render::primitiveMesh(MeshKind::Plane).boundingRadius, std::sqrt(50.0f), 1e-4f);
}

class CameraMath : public RenderFixture {
 protected:
  // The position is set before the aim, because the direction to the target depends on it.
  Camera* cameraAt(Vec3 position, Vec3 target) {
    Object* o = engine.create("Cam");
    o->setPosition(position);
    o->lookAt(target);
    return o->add<Camera>();
  }
  const Vec2 screen{800, 600};
};

TEST_F(CameraMath, ProjectsWhatItLooksAtToTheCentreAndRaysGoBack) {
  Camera* cam = cameraAt({0, 5, -10}, {0, 0, 0});
  const auto centre = cam->worldToScreenPoint({0, 0, 0}, screen);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 400, 1e-3f);
  EXPECT_NEAR(centre->y, 300, 1e-3f);
  // The third component is depth along the view: from (0, 5, -10) to the origin is the root of 25
  // + 100, about 11.18.
  EXPECT_NEAR(centre->z, std::sqrt(125.0f), 1e-3f);
  // The world is left-handed: +x shows to the right, +y up (smaller pixel y).
  EXPECT_GT(cam->worldToScreenPoint({1, 0, 0}, screen)->x, 400);
  EXPECT_LT(cam->worldToScreenPoint({0, 1, 0}, screen)->y, 300);
  // This point lies on the view line extended backwards, so dividing by its negative depth would
  // put it at the very centre of the screen. Only a check of the depth can reject it.
  EXPECT_FALSE(cam->worldToScreenPoint({0, 6, -12}, screen)) << "behind the camera";

  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    // The viewport counts up from the bottom of the screen in fractions, while pixels count down
    // from the top, so a bottom of 0 becomes pixel rows 300 to 600.
    cam->viewport = {0.5f, 0, 0.5f, 0.5f};  // the bottom-right quarter
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(2, 1, 3), Vec3(-3, 0.5f, -1)}) {
      const auto s = cam->worldToScreenPoint(p, screen);
      ASSERT_TRUE(s);
      EXPECT_TRUE((render::Rect{400, 300, 400, 300}).contains(Vec2(*s))) << ortho;
      const render::Ray ray = cam->screenPointToRay(Vec2(*s), screen);
      const Vec3 toP = p - ray.origin;
      // Taking away the part of toP that runs along the ray leaves its sideways distance from the
      // ray, which is near 0 if the ray passes through the point.
      EXPECT_LT(glm::length(toP - ray.direction * glm::dot(toP, ray.direction)), 1e-3f) << "ray misses " << p.x;
    }
  }
}

// The lowest depth draws first, so -1 wins over 1 until a camera carries the tag. The tag outranks
// depth, but only while its object is active.
TEST_F(CameraMath, MainCameraAndLayers) {
  Camera* low = cameraAt({0, 0, -1}, {0, 0, 0});
  Camera* high = cameraAt({0, 0, -2}, {0, 0, 0});
  low->depth = 1;
  high->depth = -1;
  EXPECT_EQ(Camera::main(engine), high) << "without a tag, the first to draw";
  low->object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(engine), low);
  low->object().setActive(false);
  EXPECT_EQ(Camera::main(engine), high);

  struct Case {
    int mask, layer;
    bool sees;
  };
  // Each layer is one bit of the mask: -1 sets them all, and 0b100 sets layer 2 alone. Layer 40
  // has no bit in a 32-bit mask and must count as unseen.
  for (const Case& c : {Case{-1, 0, true}, Case{-1, 31, true}, Case{1, 0, true}, Case{1, 1, false}, Case{0b100, 2, true},
                        Case{0, 0, false}, Case{1, 40, false}}) {
    high->cullingMask = c.mask;
    EXPECT_EQ(high->seesLayer(c.layer), c.sees) << c.mask << " " << c.layer;
  }
}

TEST_F(CameraMath, TheFrameBatchesByMeshCullsAndSortsSeeThroughFarToNear) {
  Camera* cam = cameraAt({0, 0, -10}, {0, 0, 0});
  // An alpha of 0.5 is what makes this material see-through. The file is written before the
  // library is installed on the engine.
  write("materials/glass.json", R"({"color": [1, 1, 1, 0.5]})");
  std::filesystem::create_directories(content / "scenes");
  auto library = std::make_shared<data::SceneLibrary>(content.path());
  ASSERT_TRUE(library->install(engine));
  auto add = [&](const char* name, const char* mesh, Vec3 at, const char* material = "") {
    Object* o = engine.create(name);
    o->setPosition(at);
    auto* mr = o->add<MeshRenderer>();
    mr->mesh = mesh;
    if (*material) mr->materials = {{{material}}};
    return o;
  };
  Object* box = add("box", "box", {1, 2, 3});
  // Uneven scale together with rotation makes the order of the matrix steps matter, so the
  // placement check at the end would notice a wrong order.
  box->setLocalScale({2, 1, 0.5f});
  box->setEulerAngles({0, 45, 10});
  add("box2", "box", {-1, 0, 0});
  add("ball", "sphere", {0, 1, 0});
  add("behind", "box", {0, 0, -20});
  add("far away", "box", {0, 0, 2000});
  add("hidden layer", "sphere", {0, 0, 0})->setLayer(3);
  add("near glass", "plane", {0, 0, 0}, "material:glass");
  add("far glass", "plane", {0, 0, 5}, "material:glass");
  add("unknown", "torus", {0, 0, 0});
  add("off", "box", {0, 0, 0})->setActive(false);
  cam->cullingMask = ~(1 << 3);

  FrameBuilder fb;
  fb.gather(render::RenderWorld::of(engine));
  // Ten objects are made. Those behind the camera, too far away or on a hidden layer still count
  // here, as gathering does not depend on a camera.
  EXPECT_EQ(fb.gathered(), 8u) << "the unknown mesh and the inactive object are left out";
  EXPECT_TRUE(logged("unknown mesh \"torus\""));
  const render::Mat4 vp = cam->projectionMatrix(4.0f / 3.0f) * cam->viewMatrix();
  fb.buildCamera(*cam, vp, cam->object().position());
  // The three are the box behind the camera, the one 2000 away and the sphere on masked layer 3,
  // which leaves five instances.
  EXPECT_EQ(fb.culled(), 3);

  ASSERT_EQ(fb.batches().size(), 3u);
  EXPECT_EQ(fb.batches()[0].mesh, MeshKind::Box);
  EXPECT_EQ(fb.batches()[0].count, 2u);
  EXPECT_EQ(fb.batches()[1].mesh, MeshKind::Sphere);
  EXPECT_EQ(fb.batches()[2].mesh, MeshKind::Plane);
  EXPECT_TRUE(fb.batches()[2].transparent);
  EXPECT_EQ(fb.batches()[2].count, 2u) << "equal meshes in a row share a call";
  const auto& inst = fb.instances();
  ASSERT_EQ(inst.size(), 5u);
  // Two boxes and a sphere fill the first three places, so 3 and 4 are the glass planes. Blending
  // needs the farther one, at z 5, drawn before the one at z 0, although it was added later.
  EXPECT_GT(inst[3].model[3].z, inst[4].model[3].z) << "the farther glass first";

  // The instance matrix places a local point where the object does.
  const auto it = std::find_if(inst.begin(), inst.end(), [](const auto& d) { return d.model[3] == Vec4(1, 2, 3, 1); });
  ASSERT_NE(it, inst.end());
  for (Vec3 local : {Vec3(0.5f, 0.5f, 0.5f), Vec3(-0.5f, 0.2f, 0)}) {
    // The object's own transform serves as the reference, and two different local points keep a
    // lucky match at one of them from passing.
    const Vec3 placed = Vec3(it->model * Vec4(local, 1)), expected = box->transformPoint(local);
    EXPECT_LT(glm::length(placed - expected), 1e-5f);
  }
}

}  // namespace
}  // namespace bolt::test
