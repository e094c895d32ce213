// The city's street names as the game reads them: every road stretch belongs to a named street,
// each street one straight road from end to end with a name of its own, and every place the game
// names has a street address.
#include <gtest/gtest.h>

#include <set>

#include "game/state/job_table.h"
#include "platform/navigation/road_node.h"
#include "platform/navigation/street_address.h"
#include "tests/world/driving_scene_fixture.h"

namespace ll {
namespace {

class StreetNamesTest : public DrivingSceneTest {};

TEST_F(StreetNamesTest, EveryRoadHasOneNameFromEndToEnd) {
  const RoadGraph roads = BuildRoadGraph(scene());
  ASSERT_GT(roads.nodeCount(), 0);
  for (int a = 0; a < roads.nodeCount(); ++a)
    for (int b : roads.neighbours(a))
      EXPECT_GE(roads.StreetOf(a, b), 0) << "the stretch " << roads.node(a).x << "," << roads.node(a).z << " to "
                                         << roads.node(b).x << "," << roads.node(b).z << " has no name";
  std::set<std::string> names;
  for (const NamedRoad& street : roads.streets()) {
    EXPECT_TRUE(names.insert(street.name).second) << street.name << " names two roads";
    ASSERT_GE(street.nodes.size(), 2u) << street.name;
    const Vec3 along = glm::normalize(roads.node(street.nodes.back()) - roads.node(street.nodes.front()));
    for (size_t i = 0; i + 1 < street.nodes.size(); ++i) {
      const Vec3 step = roads.node(street.nodes[i + 1]) - roads.node(street.nodes[i]);
      EXPECT_GT(glm::dot(glm::normalize(step), along), 0.999f) << street.name << " bends at its node " << i;
      EXPECT_NE(std::find(roads.neighbours(street.nodes[i]).begin(), roads.neighbours(street.nodes[i]).end(),
                          street.nodes[i + 1]),
                roads.neighbours(street.nodes[i]).end())
          << street.name << " is broken after its node " << i;
    }
  }
}

TEST_F(StreetNamesTest, EveryNamedPlaceHasAnAddress) {
  const RoadGraph roads = BuildRoadGraph(scene());
  for (const char* place :
       {"JobBoard", "DropPatient", "CarWashLook", "FuelStation1", "FuelStation2", "LoadIcon_Center", "UnloadCenter"})
    EXPECT_FALSE(StreetAddressText(roads, Object(place).position()).empty()) << place;
  // The jobs' sites are copied from their templates when taken.
  for (const Job& job : JobTable(scene())) {
    const GameObject* site = scene().FindTemplate(job.site);
    ASSERT_NE(site, nullptr) << job.site;
    EXPECT_FALSE(StreetAddressText(roads, site->position()).empty()) << job.place;
  }
  // The school's bay, west of the high street 30 m south of King Street.
  EXPECT_EQ(StreetAddressText(roads, scene().FindTemplate("Mission4Obj")->position()), "19 High Street");
}

}  // namespace
}  // namespace ll
