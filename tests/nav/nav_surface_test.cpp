// NavSurface: building from a level's static colliders at its start, handing the agents over
// when another level starts or this one goes away, rebuilds, and the debug outline.
#include "platform/physics/rigidbody.h"
#include "tests/nav/nav_fixture.h"

namespace bolt::test {
namespace {

using NavSurfaceTest = NavTest;

// The level is put together first and looked at twice, before and after the first frame, because
// that frame is what starts it and triggers the build. Three boxes stand on the floor and only the
// plain one may leave a hole.
TEST_F(NavSurfaceTest, ALevelBuildsFromItsStaticCollidersOnlyWhenItStarts) {
  Object* root = level("Level");
  box(root, "Crate", {5, 0.5f, 5}, {1, 1, 1})->add<physics::Rigidbody>();   // moves: not part of the mesh
  box(root, "Zone", {-5, 1, -5}, {4, 2, 4})->get<physics::BoxCollider>()->isTrigger = true;  // a trigger: not either
  box(root, "Block", {5, 1, -5}, {4, 2, 4});
  EXPECT_EQ(world.mesh(), nullptr) << "nothing is built before the level starts";

  frames(1);
  ASSERT_NE(world.mesh(), nullptr);
  EXPECT_EQ(world.surface(), root->get<NavSurface>());
  EXPECT_GT(root->get<NavSurface>()->polygonCount, 0);
  const nav::NavMesh& mesh = *world.mesh();
  // Half a box must be wider than this reach, or a probe at its middle could find floor beside it.
  // The block is 4 wide, so its edge is 2 from the probe, and the 1-wide crate's edge would be 0.5
  // away, both more than 0.3.
  const Vec3 reach(0.3f, 0.5f, 0.3f);
  EXPECT_TRUE(mesh.nearest({5, 0, 5}, reach)) << "the body's crate does not cut the floor";
  EXPECT_TRUE(mesh.nearest({-5, 0, -5}, reach)) << "nor does the trigger";
  EXPECT_FALSE(mesh.nearest({5, 0, -5}, reach)) << "the static block does";
}

// The floors are 40 wide and 100 apart, so they span x -20 to 20 and 80 to 120. No spot belongs to
// both, which lets isOnNavMesh tell which mesh is current.
TEST_F(NavSurfaceTest, ALevelThatStartsLaterTakesOverAndHandsBackWhenItGoes) {
  Object* first = level("First");
  NavAgent* a = agent("A", {0, 0, 0});
  frames(1);
  ASSERT_TRUE(a->isOnNavMesh);

  Object* second = level("Second", {100, 0, 0});
  NavAgent* b = agent("B", {100, 0, 0});
  frames(1);
  EXPECT_EQ(world.surface(), second->get<NavSurface>());
  EXPECT_FALSE(a->isOnNavMesh) << "the first level's agent is off the new mesh";
  ASSERT_TRUE(b->isOnNavMesh);
  b->setDestination({110, 0, 0});
  EXPECT_TRUE(a->setDestination({5, 0, 0}) == false);
  // At 60 frames a second this allows about 600 frames, and walk stops sooner once the agent has
  // no path. The frames move the whole engine, so the exact comparison below also shows that the
  // first agent stood still throughout.
  walk(b, 10);
  EXPECT_LT(glm::distance(b->object().position(), Vec3(110, 0, 0)), 0.1f);
  EXPECT_EQ(a->object().position(), Vec3(0, 0, 0));

  second->setActive(false);  // the level is put away: the first one's mesh is current again
  // No frame runs between setActive and these checks, so the handover has to happen inside the
  // call itself.
  EXPECT_EQ(world.surface(), first->get<NavSurface>());
  EXPECT_TRUE(a->isOnNavMesh);
  a->setDestination({5, 0, 0});
  walk(a, 10);
  EXPECT_LT(glm::distance(a->object().position(), Vec3(5, 0, 0)), 0.1f);

  second->setActive(true);  // back without a rebuild
  EXPECT_EQ(world.surface(), second->get<NavSurface>());
  second->destroy();
  frames(1);
  EXPECT_EQ(world.surface(), first->get<NavSurface>());
}

// The wall is as long as the floor is deep, z -20 to 20, so there is no way round it and an agent
// starting at x = -10 has to end on the negative side.
TEST_F(NavSurfaceTest, RebuildTakesTheCollidersAsTheyAreNow) {
  Object* root = level("Level");
  NavAgent* a = agent("A", {-10, 0, 0});
  frames(1);
  box(root, "Wall", {0, 1.5f, 0}, {1, 3, 40});
  frames(1);
  EXPECT_TRUE(world.mesh()->nearest({0, 0, 0}, {0.3f, 0.5f, 0.3f})) << "no change until asked";

  // The agent is already on the old mesh at this point, so the rebuild has to carry it over as
  // well as cut the floor.
  ASSERT_TRUE(root->get<NavSurface>()->rebuild());
  EXPECT_FALSE(world.mesh()->nearest({0, 0, 0}, {0.3f, 0.5f, 0.3f}));
  EXPECT_TRUE(a->isOnNavMesh) << "the agent moved onto the new mesh";
  a->setDestination({10, 0, 0});
  walk(a, 20);
  EXPECT_LT(a->object().position().x, 0) << "the new wall blocks";
}

// The city's surface also takes the running level's cover: the roots it names join the build
// while they are active, and only then.
TEST_F(NavSurfaceTest, RootsItAlsoBuildsFromJoinWhileActive) {
  // Both covers hang under one parent, and only that parent is named in alsoFrom. Which of them is
  // built from therefore depends on their own active state at the time of the build.
  Object* city = level("City");
  Object* levels = engine.create("Levels");
  Object* running = engine.create("Running", levels);
  Object* waiting = engine.create("Waiting", levels);
  box(running, "Crate", {6, 1, 6}, {4, 2, 4});
  box(waiting, "Barricade", {-6, 1, -6}, {4, 2, 4});
  waiting->setActive(false);
  city->get<NavSurface>()->alsoFrom = {levels->ref()};
  frames(1);
  const Vec3 reach(0.3f, 0.5f, 0.3f);
  EXPECT_FALSE(world.mesh()->nearest({6, 0, 6}, reach)) << "the running level's crate is walked round";
  EXPECT_TRUE(world.mesh()->nearest({-6, 0, -6}, reach)) << "a level put away cuts nothing";

  // The two roots swap roles and the surface is rebuilt, so both probes must give the opposite of
  // what they gave before.
  running->setActive(false);
  waiting->setActive(true);
  ASSERT_TRUE(city->get<NavSurface>()->rebuild());
  EXPECT_TRUE(world.mesh()->nearest({6, 0, 6}, reach));
  EXPECT_FALSE(world.mesh()->nearest({-6, 0, -6}, reach)) << "the next level's barricade is";
}

// The surfaces fail for different reasons, one on its settings although it has a floor, the other
// on having no collider at all. Each message carries the object's path, so the counts of 1 are
// separate and also catch a repeated message.
TEST_F(NavSurfaceTest, ASurfaceWithBadSettingsOrNoCollidersLogsAndLeavesNoMesh) {
  Object* bad = level("Bad");
  bad->get<NavSurface>()->agentHeight = 0.1f;
  Object* empty = engine.create("Empty");
  empty->add<NavSurface>();
  frames(1);
  EXPECT_EQ(world.mesh(), nullptr);
  EXPECT_EQ(logged("NavSurface /Bad: no navmesh: agent height 0.1 is below three cell heights"), 1);
  EXPECT_EQ(logged("NavSurface /Empty: no static colliders"), 1);
}

TEST_F(NavSurfaceTest, TheDebugOutlineIsOffByDefaultAndFollowsTheCurrentMesh) {
  level("Level");
  frames(1);
  std::vector<nav::NavLine> lines;
  world.debugLines(lines);
  EXPECT_TRUE(lines.empty());
  world.debugDraw = true;
  world.debugLines(lines);
  ASSERT_FALSE(lines.empty());
  // The floor reaches 20 to each side of x = 0, and the extra 0.01 is room for rounding.
  EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](const nav::NavLine& l) { return std::abs(l.from.x) <= 20.01f; }));

  level("Far", {100, 0, 0});
  frames(1);
  std::vector<nav::NavLine> far;
  world.debugLines(far);
  ASSERT_FALSE(far.empty());
  // The second floor begins at x = 100 - 20 = 80, while the first ends at 20, so a line starting
  // beyond 79 can only come from the new mesh.
  EXPECT_GT(far.front().from.x, 79.0f);
}

}  // namespace
}  // namespace bolt::test
