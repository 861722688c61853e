// The content checker's navmesh rule: what walks or marks the city's mesh in a level must
// stand on it, and an object off it is named with its file, path and distance.
#include <gmock/gmock.h>

#include <algorithm>

#include "platform/nav/register_nav.h"
#include "platform/physics/register_physics.h"
#include "tests/data/data_fixture.h"
#include "tools/content_checker.h"

namespace datatest {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

/// A 40 x 40 ground slab with the city's surface (agent radius 0.5, so the mesh ends 19.5 out).
void writeCity(const TempContent& c) {
  c.write("levels/city.json", R"({"objects": [{"name": "City",
    "components": [{"type": "NavSurface", "fields": {"agentRadius": 0.5, "cellSize": 0.3}}],
    "children": [{"name": "Ground", "position": [0, -0.5, 0], "scale": [40, 1, 40],
                  "components": [{"type": "BoxCollider"}]}]}]})");
}

std::vector<std::string> levelProblems(const TempContent& c) {
  std::vector<std::string> out;
  for (const std::string& p : tools::checkContent(c.root()).problems)
    if (p.starts_with("levels/")) out.push_back(p);
  return out;
}

TEST(NavmeshCheckTest, AgentsPatrolAndSpawnPointsOffTheCityMeshAreNamedWithTheirDistance) {
  registerTypes();
  bolt::physics::registerPhysicsTypes();
  bolt::nav::registerNavTypes();
  TempContent c;
  writeCity(c);
  // On the mesh, or within the snapping reach of its edge, passes; further out or too high up
  // (a marker left on a roof that is not part of the city) fails.
  c.write("levels/level_01.json", R"({"objects": [{"name": "Level", "position": [2, 0, 0], "children": [
    {"name": "Walker", "position": [0, 0, 5], "components": [{"type": "NavAgent"}]},
    {"name": "Edge", "tag": "PathPoint", "position": [18.5, 0, 0]},
    {"name": "Lifted", "tag": "SpawnPoint", "position": [0, 1.5, 0]},
    {"name": "Far", "tag": "PathPoint", "position": [28, 0, 0]},
    {"name": "Roof", "tag": "SpawnPoint", "position": [0, 6, -3]},
    {"name": "Plain", "position": [60, 0, 0]}]}]})");
  EXPECT_THAT(levelProblems(c),
              ElementsAre(MatchesRegex("levels/level_01.json: /Level/Far: 10\\.[0-9] units across and 0\\.[0-9] up or down .*"),
                          MatchesRegex("levels/level_01.json: /Level/Roof: 0\\.0 units across and 6\\.[0-9] up or down .*")));
}

TEST(NavmeshCheckTest, AnObjectWithNoMeshNearAtAllIsNamedToo) {
  registerTypes();
  bolt::physics::registerPhysicsTypes();
  bolt::nav::registerNavTypes();
  TempContent c;
  writeCity(c);
  c.write("levels/level_02.json", R"({"objects": [{"name": "Level", "children": [
    {"name": "Lost", "position": [500, 0, 0], "components": [{"type": "NavAgent"}]}]}]})");
  EXPECT_THAT(levelProblems(c), ElementsAre("levels/level_02.json: /Level/Lost: no navmesh within 100 units of (500.0, 0.0, 0.0)"));
}

}  // namespace
}  // namespace datatest
