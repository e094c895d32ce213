// The manoeuvres read off a route: turns with their side and the street turned into, a turn
// where the road ends, a turn round, and the arrival on the goal's side.
#include "platform/navigation/manoeuvres.h"

#include <gtest/gtest.h>

namespace ll {
namespace {

// A T: "Long Road" runs south to a junction where it ends on "Cross Street", west to east.
struct Tee {
  RoadGraph g;
  int south, centre, west, east;
  Tee() {
    south = g.AddNode({0, 0, -100});
    centre = g.AddNode({0, 0, 0});
    west = g.AddNode({-100, 0, 0});
    east = g.AddNode({100, 0, 0});
    g.Connect(south, centre);
    g.Connect(west, centre);
    g.Connect(centre, east);
    g.AddStreet("Long Road", {south, centre});
    g.AddStreet("Cross Street", {west, centre, east});
  }
};

TEST(ManoeuvresTest, TurnsTheirSidesAndStreetsAndTheArrival) {
  Tee t;
  const struct {
    const char* what;
    Vec3 from, forward, to;
    std::vector<ManoeuvreKind> kinds;
    std::vector<Side> sides;
    std::vector<const char*> streets;
  } cases[] = {
      {"north to the end of the road, then right to a bay on the left",
       {2, 0, -80},
       {0, 0, 1},
       {60, 0, 12},
       {ManoeuvreKind::TurnAtEnd, ManoeuvreKind::Arrive},
       {Side::Right, Side::Left},
       {"Cross Street", "Cross Street"}},
      {"east along the cross street, then right down the long road to a bay on its right",
       {-80, 0, -2},
       {1, 0, 0},
       {-12, 0, -50},
       {ManoeuvreKind::Turn, ManoeuvreKind::Arrive},
       {Side::Right, Side::Right},
       {"Long Road", "Long Road"}},
      {"west, then left down the long road",
       {80, 0, 2},
       {-1, 0, 0},
       {12, 0, -50},
       {ManoeuvreKind::Turn, ManoeuvreKind::Arrive},
       {Side::Left, Side::Left},
       {"Long Road", "Long Road"}},
      {"straight over the junction is no manoeuvre",
       {-80, 0, -2},
       {1, 0, 0},
       {60, 0, -12},
       {ManoeuvreKind::Arrive},
       {Side::Right},
       {"Cross Street"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Manoeuvre> got = RouteManoeuvres(t.g, t.g.RouteForVehicle(c.from, c.forward, c.to));
    ASSERT_EQ(got.size(), c.kinds.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.kinds[i]) << i;
      EXPECT_EQ(got[i].side, c.sides[i]) << i;
      EXPECT_EQ(t.g.StreetName(got[i].street), c.streets[i]) << i;
    }
  }
}

TEST(ManoeuvresTest, AGoalBehindOnTheSameRoadIsATurnRound) {
  Tee t;
  // Facing north on the long road with the goal behind: turned in the road.
  const auto route = t.g.RouteForVehicle({2, 0, -40}, {0, 0, 1}, {-12, 0, -80}, TurnRound::OnTheSpot);
  const std::vector<Manoeuvre> got = RouteManoeuvres(t.g, route);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, ManoeuvreKind::TurnRound);
  EXPECT_EQ(got[1].kind, ManoeuvreKind::Arrive);
  EXPECT_EQ(got[1].side, Side::Right) << "going south, the west side is the right";
  EXPECT_NEAR(got[1].heading.z, -1, 1e-4f);
}

}  // namespace
}  // namespace ll
