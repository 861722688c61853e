// Colliders as scene files, scale and centre, fields changed at run time, the debug view and
// the static geometry handed to navigation.
#include <fstream>

#include "platform/data/scene_files.h"
#include "platform/physics/static_geometry.h"
#include "tests/physics/physics_fixture.h"
#include "tests/support/temp_dir.h"

namespace bolt::test {
namespace {

// Puts collider shapes into a running engine and measures them from outside, mostly by casting
// rays and reading the hit point. The fixture lends the tests a temporary directory for scene and
// template JSON, and a ray helper that answers with the x of the first solid surface. Tests change
// an object, run a step where the change needs one, and measure again. The last two read lists
// instead: the debug outline, and the geometry collected under one root.
class Colliders : public PhysicsTest {
 public:
  void write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative) << text;
  }
  /// Where a ray from far along +x, back towards the origin at height y, first hits.
  float surfaceX(float y = 0, float z = 0) {
    auto hit = world->raycast({50, y, z}, {-1, 0, 0}, 100, physics::kAllLayers, physics::QueryTriggers::Ignore);
    // The ray covers x from 50 down to -50, so -999 can't be mistaken for a real hit.
    return hit ? hit->point.x : -999.0f;
  }
  TempDir dir;
};

TEST_F(Colliders, SceneFilesAndTemplatesBuildBodiesByTheirRegisteredNames) {
  write("build.json", R"({"scenes": ["Level"]})");
  // The level's box spans y -1 to 0, so its top is a floor at y 0. The two triangles make a second
  // floor at the same height from x 30 to 50, and the ball at x 40, z 0 comes down on the diagonal
  // they share.
  write("scenes/Level.json", R"({"objects": [
    {"name": "Level", "components": [{"type": "MeshCollider", "fields": {
       "boxes": [{"center": [0, -0.5, 0], "size": [20, 1, 20]}],
       "triangles": [[30, 0, -10], [30, 0, 10], [50, 0, 10], [30, 0, -10], [50, 0, 10], [50, 0, -10]]}}]},
    {"name": "Crate", "position": [0, 3, 0], "components": [
       {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
       {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.1}}]},
    {"name": "Ball", "position": [40, 3, 0], "components": [
       {"type": "SphereCollider", "fields": {"radius": 0.5}}, {"type": "Rigidbody"}]},
    {"name": "Zone", "position": [0, 1, 5], "layer": 4, "components": [
       {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2], "center": [0, 0.5, 0]}}]},
    {"name": "Fan", "position": [-5, 3, 0], "components": [
       {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 3, "axis": 0}},
       {"type": "Rigidbody", "fields": {"useGravity": false}},
       {"type": "HingeJoint", "fields": {"axis": [0, 0, 1], "useMotor": true, "motor": {"targetVelocity": 90, "force": 20}}}]}
  ]})");
  write("templates/Barrel.json", R"({"objects": [{"name": "Barrel", "components": [
       {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.2}}, {"type": "Rigidbody"}]}]})");
  auto library = std::make_shared<data::SceneLibrary>(dir.path());
  ASSERT_TRUE(library->install(engine));
  auto loaded = engine.scenes().loadNow("Level");
  ASSERT_TRUE(loaded) << loaded.error();
  Object* a = data::spawn(engine, TemplateRef{{"template:Barrel"}}, {3, 2, 0}, Quat(1, 0, 0, 0));
  Object* b = data::spawn(engine, TemplateRef{{"template:Barrel"}}, {-3, 2, 0}, Quat(1, 0, 0, 0));
  ASSERT_TRUE(a && b);
  steps(150);
  EXPECT_NEAR(engine.find("Crate")->position().y, 0.5f, 0.02f) << "on the mesh's box";
  EXPECT_NEAR(engine.find("Ball")->position().y, 0.5f, 0.02f) << "on the mesh's triangles";
  EXPECT_NEAR(a->position().y, 0.6f, 0.02f);
  EXPECT_NEAR(b->position().y, 0.6f, 0.02f) << "each copy has a body of its own";
  EXPECT_EQ(engine.find("Crate")->get<Rigidbody>()->mass, 2.0f);
  EXPECT_NEAR(engine.find("Fan")->get<HingeJoint>()->velocity, 90.0f, 1.0f);
  // The mask holds layer 4 alone, so colliders on other layers don't stop the ray. The zone's top
  // is at 1 + 0.5 + 1 = 2.5.
  auto zone = world->raycast({0, 10, 5}, {0, -1, 0}, 100, 1u << 4);
  ASSERT_TRUE(zone);
  EXPECT_NEAR(zone->point.y, 2.5f, 1e-3f) << "the trigger's centre lifts it half a unit";
}

TEST_F(Colliders, ScaleCentreAndRotationShapeTheCollider) {
  struct Case {
    const char* name;
    std::function<void(Colliders&, Object*)> build;
    Vec3 scale;
    Vec3 euler;
    float expectedX;  // where a ray along -x at y = z = 0 hits
  };
  // Scale multiplies both size and centre: the off-centre box has its middle at 1 * 2 and a half
  // width of 0.5 * 2, so its face is at 3. The sphere stays round and takes 1 * 3, although x is
  // scaled by only 1. The turned box shows the ray its short side, half of 1.
  const Case cases[] = {
      {"a box of 2 scaled by 3", [](Colliders& t, Object* o) { t.boxCollider(o, {2, 2, 2}); }, {3, 3, 3}, {0, 0, 0}, 3},
      {"a box off centre, scaled", [](Colliders& t, Object* o) { t.boxCollider(o, {1, 1, 1})->center = {1, 0, 0}; },
       {2, 2, 2}, {0, 0, 0}, 3},
      {"a sphere takes the largest axis",
       [](Colliders& t, Object* o) { t.add<SphereCollider>(o, [](SphereCollider& s) { s.radius = 1; }); }, {1, 3, 2},
       {0, 0, 0}, 3},
      {"a capsule along x",
       [](Colliders& t, Object* o) {
         t.add<CapsuleCollider>(o, [](CapsuleCollider& c) {
           // The height counts the round ends, so the capsule reaches 4 / 2 = 2 along its axis.
           c.height = 4;
           c.axis = 0;
         });
       },
       {1, 1, 1}, {0, 0, 0}, 2},
      {"a capsule along y is only as wide as its radius",
       [](Colliders& t, Object* o) { t.add<CapsuleCollider>(o, [](CapsuleCollider& c) { c.height = 4; }); }, {1, 1, 1},
       {0, 0, 0}, 0.5f},
      {"a long box turned a quarter about y", [](Colliders& t, Object* o) { t.boxCollider(o, {4, 1, 1}); }, {1, 1, 1},
       {0, 90, 0}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = make("Shape", {0, 0, 0});
    o->setLocalScale(c.scale);
    o->setEulerAngles(c.euler);
    c.build(*this, o);
    EXPECT_NEAR(surfaceX(), c.expectedX, 1e-3f);
    o->destroy();
    // The removal is carried out in this frame; without it the next case's ray could hit this
    // shape.
    engine.frame(0);
  }
}

TEST_F(Colliders, FieldsChangedAtRunTimeRebuildTheShapeAtTheNextStep) {
  Object* o = make("Box", {0, 0, 0});
  BoxCollider* box = boxCollider(o, {1, 1, 1});
  EXPECT_NEAR(surfaceX(), 0.5f, 1e-3f);
  box->size = {4, 1, 1};
  steps(1);
  EXPECT_NEAR(surfaceX(), 2.0f, 1e-3f);
  o->setLocalScale({2, 1, 1});
  steps(1);
  EXPECT_NEAR(surfaceX(), 4.0f, 1e-3f);
  box->isTrigger = true;
  steps(1);
  EXPECT_EQ(surfaceX(), -999.0f) << "a trigger now, which this ray ignores";
  // Disabled before the trigger flag is cleared, so the miss that follows comes from the collider
  // being off, not from the flag.
  box->setEnabled(false);
  box->isTrigger = false;
  steps(1);
  EXPECT_EQ(surfaceX(), -999.0f) << "disabled";
  // No step is needed here: enabling brings the shape back at once, with the size, scale and flag
  // as they stand now.
  box->setEnabled(true);
  EXPECT_NEAR(surfaceX(), 4.0f, 1e-3f);

  Object* level = make("Level", {0, 0, 10});
  auto* mesh = add<MeshCollider>(level, [](MeshCollider& m) { m.boxes = {{.center = {0, 0, 0}, .size = {1, 1, 1}}}; });
  EXPECT_NEAR(surfaceX(0, 10), 0.5f, 1e-3f);
  mesh->boxes.push_back({.center = {5, 0, 0}, .size = {2, 1, 1}});
  steps(1);
  EXPECT_NEAR(surfaceX(0, 10), 0.5f, 1e-3f) << "lists are not compared every step";
  // Takes effect at once, without a step, so code that edits the lists has to call this itself.
  mesh->Rebuild();
  EXPECT_NEAR(surfaceX(0, 10), 6.0f, 1e-3f);
}

TEST_F(Colliders, TheDebugViewOutlinesCollidersOnlyWhenSwitchedOn) {
  wall("Crate", {0, 0, 0}, {1, 1, 1});
  wall("Zone", {5, 0, 0}, {2, 2, 2}, true);
  std::vector<physics::DebugLine> lines;
  world->debugLines(lines);
  EXPECT_TRUE(lines.empty()) << "off by default";
  world->debugDraw = true;
  world->debugLines(lines);
  ASSERT_EQ(lines.size(), 24u) << "twelve edges per box";
  for (const auto& l : lines) {
    const bool trigger = l.from.x > 2.5f;
    EXPECT_EQ(l.color.y > 0.8f && l.color.x < 0.5f, trigger) << "triggers are green";
    const Vec3 c = trigger ? Vec3(5, 0, 0) : Vec3(0, 0, 0);
    const float half = trigger ? 1.0f : 0.5f;
    // Only at a corner does the distance from the centre equal the half size on all three axes,
    // which makes the difference zero.
    EXPECT_NEAR(glm::length(glm::abs(l.from - c) - Vec3(half)), 0.0f, 1e-4f) << "lines run along the box's corners";
  }
}

TEST_F(Colliders, StaticGeometryForNavigation) {
  Object* level = make("Level", {0, 0, 0});
  Object* building = make("Building", {10, 2, 0}, level);
  boxCollider(building, {4, 4, 4});
  Object* zone = make("Zone", {0, 1, 0}, level);
  boxCollider(zone, {2, 2, 2}, true);
  Object* crate = make("Crate", {5, 1, 0}, level);
  boxCollider(crate, {1, 1, 1});
  add<Rigidbody>(crate);
  // The lid has no body of its own but hangs below the crate, which has one, so it is left out
  // together with the crate.
  Object* onCrate = make("Lid", {5, 2, 0}, crate);
  boxCollider(onCrate, {1, 0.1f, 1});
  Object* post = make("Post", {-5, 1, 0}, level);
  // A sphere is handed over as the box around it, here with half extents of 0.5.
  add<SphereCollider>(post, [](SphereCollider& s) { s.radius = 0.5f; });
  Object* hidden = make("Hidden", {0, 0, 20}, level);
  boxCollider(hidden, {1, 1, 1});
  hidden->setActive(false);
  Object* hero = make("Hero", {0, 0, -5}, level);
  add<CharacterMover>(hero);
  Object* ground = make("Ground", {0, 0, 0}, level);
  // Scale reaches both lists: the box's half extents become 0.5 * 2 = 1 in x and z, and the vertex
  // (10, 0, 10) becomes (20, 0, 20).
  ground->setLocalScale({2, 1, 2});
  add<MeshCollider>(ground, [](MeshCollider& m) {
    m.triangles = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}};
    m.boxes = {{.center = {0, -1, 0}, .size = {1, 1, 1}}};
  });
  Object* outside = make("Outside", {100, 0, 0});
  boxCollider(outside, {1, 1, 1});

  physics::StaticGeometry g;
  physics::collectStaticGeometry(*level, g);
  ASSERT_EQ(g.boxes.size(), 3u) << "the building, the post and the mesh's box; no trigger, body, inactive or mover";
  // The indexed checks rely on the boxes coming in the order their objects were made under the
  // level.
  EXPECT_EQ(g.boxes[0].center, Vec3(10, 2, 0));
  EXPECT_EQ(g.boxes[0].halfExtents, Vec3(2));
  EXPECT_EQ(g.boxes[1].center, Vec3(-5, 1, 0));
  EXPECT_EQ(g.boxes[1].halfExtents, Vec3(0.5f));
  EXPECT_EQ(g.boxes[2].center, Vec3(0, -1, 0));
  EXPECT_EQ(g.boxes[2].halfExtents, Vec3(1, 0.5f, 1));
  ASSERT_EQ(g.triangles, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(g.vertices[2], Vec3(20, 0, 20)) << "in world space, scaled";
}

}  // namespace
}  // namespace bolt::test
