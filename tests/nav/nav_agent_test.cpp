// NavAgent on a real navmesh and crowd: reaching a destination, standing still without a path,
// stop and resume, priorities, warps and teleports, and fields written from outside.
#include <algorithm>
#include <cmath>

#include "tests/nav/nav_fixture.h"

namespace bolt::test {
namespace {

using NavAgentTest = NavTest;

// The wall is 30 long and centred on z = -5, so it ends at z = 10 and the way round is on the +z
// side.
TEST_F(NavAgentTest, AnAgentWalksAroundAWallToItsDestinationAndReportsTheDistanceLeft) {
  Object* root = level("Level");
  box(root, "Wall", {0, 1.5f, -5}, {1, 3, 30});  // across x = 0 for z < 10
  NavAgent* a = agent("Tank", {-10, 0, 0});
  frames(1);
  ASSERT_TRUE(a->isOnNavMesh);

  ASSERT_TRUE(a->setDestination({10, 0, 0}));
  // Before the crowd has planned, the distance left is the straight line, not the old 0.
  EXPECT_NEAR(a->remainingDistance, 20, 0.1f);
  EXPECT_TRUE(a->hasPath);

  float longest = 0;
  bool hitWall = false;
  // Arrival is read from hasPath turning false. The cap of 60 * 30 frames, 30 seconds, only keeps
  // an agent that never arrives from hanging the test; the check on hasPath after the loop then
  // fails.
  for (int i = 0; i < 60 * 30 && a->hasPath; ++i) {
    frames(1);
    const Vec3 p = a->object().position();
    // The wall reaches 0.5 from x = 0 and the agent's radius adds another 0.5, so its centre
    // should stay about 1.0 away; 0.9 leaves a little slack. The z limit stops just short of the
    // wall's end, where the agent turns the corner.
    hitWall = hitWall || (std::abs(p.x) < 0.9f && p.z < 9.9f);
    longest = std::max(longest, a->remainingDistance);
  }
  EXPECT_FALSE(hitWall) << "the agent keeps its radius off the wall";
  EXPECT_GT(longest, 28.0f) << "the path around the wall is longer than the straight line";
  EXPECT_FALSE(a->hasPath);
  EXPECT_LT(a->remainingDistance, 1.0f);
  EXPECT_LT(glm::distance(a->object().position(), Vec3(10, 0, 0)), 0.1f);
  EXPECT_EQ(logged("NavAgent"), 0);
}

TEST_F(NavAgentTest, AnAgentWithNoPathStandsStillAndSaysSoOnce) {
  // `accepted` is what setDestination returns. Without any navmesh it still returns true, and the
  // agent simply never gets a path; a point or an agent off an existing mesh makes it return
  // false.
  const struct {
    const char* name;
    bool surface;
    Vec3 start, destination;
    bool accepted;
    const char* message;
  } cases[] = {
      {"destination off the mesh", true, {0, 0, 0}, {100, 0, 100}, false, "destination is off the navmesh"},
      {"agent off the mesh", true, {100, 0, 100}, {0, 0, 0}, false, "is not on the navmesh"},
      {"no navmesh at all", false, {0, 0, 0}, {10, 0, 0}, true, "no navmesh to walk on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The messages are counted per case, so each case has to start with an empty log.
    engine.log().clear();
    Object* root = level("Level", Vec3(0), c.surface);
    NavAgent* a = agent("Agent", c.start);
    frames(1);
    // Three equal requests and 60 frames must leave a single message, so neither a repeated call
    // nor a passing frame may log it again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a->setDestination(c.destination), c.accepted);
    frames(60);
    EXPECT_EQ(a->object().position(), c.start);
    EXPECT_FALSE(a->hasPath);
    EXPECT_EQ(a->remainingDistance, 0.0f);
    EXPECT_EQ(a->velocity, Vec3(0));
    EXPECT_EQ(logged(c.message), 1);
    // Level and agent go before the next case, with a frame run after them, so that no earlier
    // mesh is there for the case that needs none.
    root->destroy();
    a->object().destroy();
    frames(1);
  }
}

TEST_F(NavAgentTest, AnUnreachableDestinationLeadsToTheClosestReachablePoint) {
  Object* root = level("Level");
  box(root, "Wall", {0, 1.5f, 0}, {1, 3, 40});  // all the way across
  NavAgent* a = agent("Agent", {-10, 0, 0});
  frames(1);
  ASSERT_TRUE(a->setDestination({10, 0, 0}));
  // Until the crowd has planned, remainingDistance is the straight line, here 20; these frames let
  // the real path replace it.
  frames(5);
  EXPECT_TRUE(a->pathPartial);
  // The wall's near face is at x = -0.5 and the radius keeps the agent 0.5 from it, so the path
  // ends at x = -1, which is 9 from the start at -10.
  EXPECT_NEAR(a->remainingDistance, 9.0f, 0.5f) << "to the wall, not through it";
  walk(a, 20);
  EXPECT_FALSE(a->hasPath);
  EXPECT_NEAR(a->object().position().x, -1.0f, 0.1f) << "stopped at the wall, its radius away";
}

TEST_F(NavAgentTest, AStoppedAgentHoldsItsPlaceAndPathAndResumesWhereItWasSent) {
  level("Level");
  NavAgent* a = agent("Agent", {-10, 0, 0});
  frames(1);
  a->setDestination({10, 0, 0});
  frames(30);
  // The agent must already be under way, or standing still after stop() would prove nothing.
  ASSERT_GT(a->object().position().x, -9.5f);

  a->stop();
  const Vec3 held = a->object().position();
  frames(30);
  // Compared exactly: a stopped agent may not slide on or be nudged at all.
  EXPECT_EQ(a->object().position(), held);
  EXPECT_EQ(a->velocity, Vec3(0));
  EXPECT_TRUE(a->hasPath) << "stopping keeps the path";

  // Sent elsewhere while stopped: it plans but stays, as a stopped patrol does.
  a->setDestination({0, 0, 10});
  frames(30);
  EXPECT_EQ(a->object().position(), held);

  a->isStopped = false;  // as the driver or a scene would write it
  walk(a, 20);
  EXPECT_LT(glm::distance(a->object().position(), Vec3(0, 0, 10)), 0.1f);
}

TEST_F(NavAgentTest, TheMoreImportantAgentHoldsItsLineWhenTwoMeetHeadOn) {
  // Both assignments are run so that the result has to follow the priority and not the order in
  // which the agents were created.
  for (const bool firstMatters : {true, false}) {
    SCOPED_TRACE(firstMatters ? "first has priority 1" : "second has priority 1");
    Object* root = level("Level");
    NavAgent* a = agent("A", {-10, 0, 0});
    NavAgent* b = agent("B", {10, 0, 0.2f});
    // The lower number is the more important one.
    a->avoidancePriority = firstMatters ? 1 : 99;
    b->avoidancePriority = firstMatters ? 99 : 1;
    frames(1);
    a->setDestination({10, 0, 0});
    b->setDestination({-10, 0, 0.2f});
    float swerveA = 0, swerveB = 0;
    for (int i = 0; i < 60 * 15 && (a->hasPath || b->hasPath); ++i) {
      frames(1);
      swerveA = std::max(swerveA, std::abs(a->object().position().z));
      // B travels along z = 0.2, so its swerve is measured from there and not from 0.
      swerveB = std::max(swerveB, std::abs(b->object().position().z - 0.2f));
    }
    EXPECT_FALSE(a->hasPath || b->hasPath) << "both get through";
    const float important = firstMatters ? swerveA : swerveB, other = firstMatters ? swerveB : swerveA;
    EXPECT_GT(other, 0.5f) << "the less important one steps aside";
    // If the other one swerves by 0.8, the important one has to stay under 0.4.
    EXPECT_LT(important, other * 0.5f);
    root->destroy();
    a->object().destroy();
    b->object().destroy();
    frames(1);
  }
}

TEST_F(NavAgentTest, WarpAndTeleportPutTheAgentThereAndItWalksOnFromThere) {
  level("Level");
  NavAgent* a = agent("Agent", {-10, 0, 0});
  frames(1);
  a->setDestination({10, 0, 0});
  frames(10);

  // The target is 0.5 above the ground. The 0.3 tolerance below includes height, so a warp that
  // kept y = 0.5 would fail.
  ASSERT_TRUE(a->warp({0, 0.5f, 12}));
  EXPECT_LT(glm::distance(a->object().position(), Vec3(0, 0, 12)), 0.3f) << "snapped onto the mesh at once";
  frames(1);
  EXPECT_LT(glm::distance(a->object().position(), Vec3(0, 0, 12)), 0.3f) << "and not pulled back";

  const Vec3 before = a->object().position();
  EXPECT_FALSE(a->warp({100, 0, 0}));
  // A refused warp leaves the agent exactly where it was.
  EXPECT_EQ(a->object().position(), before);
  EXPECT_EQ(logged("cannot warp"), 1);

  // A move from elsewhere (a teleport, the driver's `move`) counts as a warp.
  a->object().setPosition({5, 0, -5});
  frames(1);
  EXPECT_LT(glm::distance(a->object().position(), Vec3(5, 0, -5)), 0.2f);
  // No new destination is given: the one set before the warp has to survive both moves.
  walk(a, 20);
  EXPECT_LT(glm::distance(a->object().position(), Vec3(10, 0, 0)), 0.1f);
}

TEST_F(NavAgentTest, FieldsWrittenFromOutsideTakeEffectAtTheNextCrowdUpdate) {
  level("Level");
  NavAgent* a = agent("Agent", {0, 0, 0});
  frames(1);
  a->destination = {0, 0, 10};  // a field write, as a scene file or the driver makes it
  a->speed = 7;
  frames(1);
  EXPECT_TRUE(a->hasPath);
  frames(60);
  EXPECT_GT(a->object().position().z, 4.0f) << "well past what 3.5 units a second would reach in a second";
  walk(a, 10);
  EXPECT_EQ(a->destination, Vec3(0, 0, 10));
  // Facing where it walked (+z), as updateRotation asks.
  const Vec3 forward = a->object().forward();
  EXPECT_GT(forward.z, 0.99f);

  a->updateRotation = false;
  // From (0, 0, 10) this lies straight along +x, so an agent that still turned would end with
  // forward.z near 0.
  a->setDestination({10, 0, 10});
  walk(a, 10);
  EXPECT_GT(a->object().forward().z, 0.99f) << "no turn without updateRotation";
}

TEST_F(NavAgentTest, ManyAgentsJoinBeyondTheFirstCrowdsRoomAndLeaveWhenRemoved) {
  level("Level");
  std::vector<NavAgent*> agents;
  // Ten rows of ten, 3 units apart, from -15 to 12 on both axes.
  for (int i = 0; i < 100; ++i)
    agents.push_back(agent("Agent", {-15 + 3.0f * static_cast<float>(i % 10), 0, -15 + 3.0f * static_cast<float>(i / 10)}));
  frames(1);
  ASSERT_NE(world.crowd(), nullptr);
  EXPECT_GE(world.crowd()->capacity(), 100);
  EXPECT_EQ(world.crowd()->size(), 100);
  for (NavAgent* a : agents) {
    EXPECT_TRUE(a->isOnNavMesh);
    // Each goes 2 units, less than the spacing of 3, so no agent's goal is where another one
    // started.
    a->setDestination(a->object().position() + Vec3(0, 0, 2));
  }
  // The pointers to these 50 are not used again once their objects are destroyed, which is why the
  // last loop starts at 50.
  for (int i = 0; i < 50; ++i) agents[static_cast<size_t>(i)]->object().destroy();
  frames(60 * 5);
  EXPECT_EQ(world.crowd()->size(), 50);
  EXPECT_EQ(world.agentCount(), 50u);
  for (size_t i = 50; i < agents.size(); ++i) EXPECT_FALSE(agents[i]->hasPath) << "agent " << i << " arrived";
}

}  // namespace
}  // namespace bolt::test
