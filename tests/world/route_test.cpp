// The road graph's searches and the route follower driving the fleet through a grid of roads
// laid out like the city's, with real Bullet vehicle physics on flat ground.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/navigation/guide_route.h"
#include "platform/navigation/road_graph.h"
#include "platform/navigation/route_follower.h"
#include "platform/vehicle/vehicle_dynamics.h"
#include "tests/common/game_data.h"

namespace ll {
namespace {

constexpr float kSpacing = 60;  // between the city's intersections
constexpr int kGrid = 5;        // five by five intersections from -120 to 120
constexpr float kRoadHalf = 5;  // half the asphalt's width
constexpr float kStep = 1.0f / 50;
constexpr float kPi = 3.14159265358979f;

float Coord(int i) { return (i - kGrid / 2) * kSpacing; }

// The city's grid: node (i, j) at (Coord(i), 0, Coord(j)), linked to its four neighbours.
RoadGraph Grid() {
  RoadGraph g;
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) g.AddNode(Vec3(Coord(i), 0, Coord(j)));
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) {
      if (i + 1 < kGrid) g.Connect(i * kGrid + j, (i + 1) * kGrid + j);
      if (j + 1 < kGrid) g.Connect(i * kGrid + j, i * kGrid + j + 1);
    }
  return g;
}
int NodeAt(float x, float z) {
  return (int(std::lround(x / kSpacing)) + kGrid / 2) * kGrid + int(std::lround(z / kSpacing)) + kGrid / 2;
}

// Distance from a point to the nearest road's centre line, within the grid.
float OffRoad(const Vec3& p) {
  float best = 1e9f;
  for (int i = 0; i < kGrid; ++i) {
    float c = Coord(i);
    if (std::fabs(p.z) <= Coord(kGrid - 1) + kRoadHalf) {
      best = std::min(best, std::fabs(p.x - c));
    }
    if (std::fabs(p.x) <= Coord(kGrid - 1) + kRoadHalf) {
      best = std::min(best, std::fabs(p.z - c));
    }
  }
  return best;
}

TEST(RoadGraphTest, ShortestPathAndNearestRoad) {
  RoadGraph g = Grid();
  std::vector<int> path = g.ShortestPath(NodeAt(-120, -120), NodeAt(120, 60));
  ASSERT_FALSE(path.empty());
  float length = 0;
  for (size_t i = 1; i < path.size(); ++i) length += FlatDistance(g.node(path[i - 1]), g.node(path[i]));
  EXPECT_FLOAT_EQ(length, 240 + 180);  // Manhattan distance: no detours
  EXPECT_EQ(path.front(), NodeAt(-120, -120));
  EXPECT_EQ(path.back(), NodeAt(120, 60));

  EdgePoint e = g.NearestOnEdge(Vec3(-73, 0, 30));  // a bay west of the avenue x = -60
  EXPECT_NEAR(e.point.x, -60, 1e-4);
  EXPECT_NEAR(e.point.z, 30, 1e-4);
  EXPECT_NEAR(e.distance, 13, 1e-4);

  RoadGraph lonely;
  lonely.AddNode(Vec3(0));
  lonely.AddNode(Vec3(100, 0, 0));
  EXPECT_TRUE(lonely.ShortestPath(0, 1).empty());
  EXPECT_TRUE(lonely.Route(Vec3(0), Vec3(0, 0, 1), Vec3(50, 0, 0)).empty());
}

// Routes turn back only where they may: never, they reach a goal behind the vehicle on its own
// road by driving on and round a block; allowed to turn round (at the next junction, or on the
// spot a few metres on), they do so once, and only when driving on is clearly longer.
TEST(RoadGraphTest, RoutesSetOffTheWayTheVehicleFacesAndTurnRoundOnlyWhereAllowed) {
  RoadGraph g = Grid();
  const Vec3 at(2, 0, -20), north(0, 0, 1);
  struct Case {
    const char* what;
    Vec3 from, to;
    TurnRound turnRound;
    float minLength, maxLength;
    Vec3 turnsAt;  // where the one turn back is; the start itself for none
  } cases[] = {
      {"goal ahead on the same road", Vec3(2, 0, -50), Vec3(13, 0, -30), TurnRound::OnTheSpot, 30, 40, Vec3(2, 0, -50)},
      {"goal behind on the same road", at, Vec3(13, 0, -40), TurnRound::Never, 200, 280, at},
      {"goal behind, turning on the spot", at, Vec3(13, 0, -40), TurnRound::OnTheSpot, 40, 50, Vec3(0, 0, -14)},
      {"goal behind, turning at the junction", at, Vec3(13, 0, -40), TurnRound::AtJunction, 68, 78, Vec3(0, 0, 0)},
      {"goal behind round a corner, on the spot", at, Vec3(20, 0, -73), TurnRound::OnTheSpot, 80, 90, Vec3(0, 0, -14)},
      {"goal behind round a corner, at the junction", at, Vec3(20, 0, -73), TurnRound::AtJunction, 108, 118,
       Vec3(0, 0, 0)},
      {"goal across town", at, Vec3(-73, 0, 90), TurnRound::Never, 170, 230, at},
      {"goal across town, turning allowed", at, Vec3(-73, 0, 90), TurnRound::OnTheSpot, 170, 230, at},
      {"goal a little behind on a crossing road", at, Vec3(-73, 0, -10), TurnRound::OnTheSpot, 98, 108, at},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RoutePoint> route = g.Route(c.from, north, c.to, c.turnRound);
    ASSERT_GE(route.size(), 3u);
    EXPECT_FALSE(route.front().alongRoad);
    EXPECT_FALSE(route.back().alongRoad);
    EXPECT_EQ(route.back().position, c.to);
    float length = 0;
    for (size_t i = 1; i < route.size(); ++i) length += FlatDistance(route[i - 1].position, route[i].position);
    EXPECT_GE(length, c.minLength);
    EXPECT_LE(length, c.maxLength);
    // The first stretch goes the way the vehicle faces.
    Vec3 firstLeg = route[1].position - route[0].position;
    EXPECT_GT(glm::dot(firstLeg, north), 0);
    // At most the one turn back that was asked for, where it was asked for.
    std::vector<Vec3> turnsBack;
    for (size_t i = 1; i + 1 < route.size(); ++i) {
      Vec3 a = route[i].position - route[i - 1].position, b = route[i + 1].position - route[i].position;
      if (route[i + 1].alongRoad && glm::length(a) > 1e-3f && glm::length(b) > 1e-3f &&
          glm::dot(glm::normalize(a), glm::normalize(b)) < -0.9f)
        turnsBack.push_back(route[i].position);
    }
    if (c.turnsAt == c.from) {
      EXPECT_TRUE(turnsBack.empty()) << "turns back at (" << turnsBack[0].x << ", " << turnsBack[0].z << ")";
    } else {
      ASSERT_EQ(turnsBack.size(), 1u);
      EXPECT_LT(FlatDistance(turnsBack[0], c.turnsAt), 0.01f);
    }
  }
}

TEST(LanePathTest, KeepsRightSlowsForTurnsAndStopsAtTheGoal) {
  // North up the avenue x = 0, right at z = 60 into the street, then into a bay on its north side.
  std::vector<RoutePoint> route{{Vec3(0, 0, -20), false},
                                {Vec3(0, 0, 0), true},
                                {Vec3(0, 0, 60), true},
                                {Vec3(30, 0, 60), true},
                                {Vec3(30, 0, 73), false}};
  FollowerTuning t;
  std::vector<PathPoint> path = LanePath(route, t);
  ASSERT_EQ(path.size(), 5u);
  // Joining on a slant, in the northbound lane (east of the centre line).
  EXPECT_NEAR(path[0].position.x, t.laneOffset, 1e-4);
  EXPECT_GT(path[0].position.z, -20);
  EXPECT_NEAR(path[1].position.x, t.laneOffset, 1e-4);
  // The corner sits where the northbound and eastbound lanes cross.
  EXPECT_NEAR(path[2].position.x, t.laneOffset, 1e-4);
  EXPECT_NEAR(path[2].position.z, 60 - t.laneOffset, 1e-4);
  EXPECT_NEAR(path[2].speedLimit * 3.6f, t.cornerKmh, 1e-3);
  EXPECT_NEAR(path[1].speedLimit * 3.6f, t.cruiseKmh, 1e-3);  // straight on
  // Leaving the road some way before the bay, from the eastbound lane (south of the line).
  EXPECT_NEAR(path[3].position.z, 60 - t.laneOffset, 1e-4);
  EXPECT_LT(path[3].position.x, 30);
  EXPECT_EQ(path[4].position, Vec3(30, 0, 73));
  EXPECT_EQ(path[4].speedLimit, 0);
}

// One vehicle of the fleet on a flat ground the size of the city.
struct Drive {
  explicit Drive(int slot, Vec3 start, float headingDeg) {
    world.setGravity(btVector3(0, -9.81f, 0));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &groundShape);
    info.m_startWorldTransform.setOrigin(btVector3(0, -1, 0));
    ground = std::make_unique<btRigidBody>(info);
    world.addRigidBody(ground.get());
    tuning = GameFleetVehicle(slot);
    float lowest = 0;
    for (const Vec3& m : tuning.wheelMounts) lowest = std::min(lowest, m.y);
    rideHeight = tuning.suspensionRestLength + tuning.wheelRadius - lowest;
    vehicle = std::make_unique<VehicleDynamics>(world, tuning, start + Vec3(0, rideHeight, 0),
                                                glm::angleAxis(headingDeg * kPi / 180, Vec3(0, 1, 0)));
    for (int i = 0; i < 50; ++i) StepOnce({});
  }
  ~Drive() {
    vehicle.reset();
    world.removeRigidBody(ground.get());
  }
  void StepOnce(const DriveCommand& c) {
    vehicle->SetInput({c.throttle, c.brake, c.steer, c.handbrake});
    vehicle->PreStep(kStep);
    world.stepSimulation(kStep, 0);
  }
  Vec3 Ground() const { return vehicle->chassis().position() - vehicle->chassis().rotation() * Vec3(0, rideHeight, 0); }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(1000, 1, 1000)};
  std::unique_ptr<btRigidBody> ground;
  VehicleTuning tuning;
  float rideHeight = 0;
  std::unique_ptr<VehicleDynamics> vehicle;
};

struct Trip {
  float seconds = 0;
  float topKmh = 0;
  float worstOffRoad = 0;    // metres from a road's centre line, away from the start and the goal
  float fastestTurnKmh = 0;  // speed at the heart of the intersections where the route turns
  bool arrived = false;
  Vec3 end{0};
};

Trip DriveTo(Drive& d, const RoadGraph& g, const Vec3& goal, float limitSeconds) {
  Trip trip;
  Vec3 start = d.Ground();
  RouteFollower follower({}, SteeringOf(d.tuning));
  std::vector<RoutePoint> route = g.Route(start, d.vehicle->chassis().rotation() * Vec3(0, 0, 1), goal);
  follower.SetRoute(route);
  struct Turn {
    Vec3 at;
    float nearest = 1e9f, kmh = 0;
  };
  std::vector<Turn> turns;
  for (size_t i = 1; i + 1 < route.size(); ++i) {
    Vec3 a = route[i].position - route[i - 1].position, b = route[i + 1].position - route[i].position;
    if (route[i].alongRoad && route[i + 1].alongRoad && glm::length(a) > 1 && glm::length(b) > 1 &&
        glm::dot(glm::normalize(a), glm::normalize(b)) < 0.5f)
      turns.push_back({route[i].position});
  }
  while (trip.seconds < limitSeconds) {
    Vec3 p = d.Ground();
    DriveCommand c =
        follower.Step(p, d.vehicle->chassis().rotation() * Vec3(0, 0, 1),
                      d.vehicle->chassis().rotation() * Vec3(1, 0, 0), d.vehicle->chassis().forwardSpeedKmh(), kStep);
    d.StepOnce(c);
    trip.seconds += kStep;
    float kmh = d.vehicle->chassis().speedKmh();
    trip.topKmh = std::max(trip.topKmh, kmh);
    if (FlatDistance(p, start) > 25 && FlatDistance(p, goal) > 25)
      trip.worstOffRoad = std::max(trip.worstOffRoad, OffRoad(p));
    for (Turn& t : turns)
      if (float dist = FlatDistance(p, t.at); dist < t.nearest) t.nearest = dist, t.kmh = kmh;
    if (follower.arrived() && kmh < 1) {
      trip.arrived = true;
      break;
    }
  }
  trip.end = d.Ground();
  for (const Turn& t : turns) trip.fastestTurnKmh = std::max(trip.fastestTurnKmh, t.kmh);
  return trip;
}

// Every vehicle of the fleet drives from the start point across town to a job site's bay and
// then on to the hospital's ambulance bay: on the road, braking for the turns, stopping in the bay.
class FleetDriveTest : public ::testing::TestWithParam<int> {};

TEST_P(FleetDriveTest, DrivesTheRoadsToTheBayAndStopsThere) {
  RoadGraph g = Grid();
  Drive d(GetParam(), Vec3(0, 0, -20), 0);
  struct Leg {
    Vec3 goal;
    float limit;
  } legs[] = {{Vec3(-73, 0, 90), 60}, {Vec3(30, 0, 13), 90}};
  for (const Leg& leg : legs) {
    Trip trip = DriveTo(d, g, leg.goal, leg.limit);
    SCOPED_TRACE(testing::Message() << "to (" << leg.goal.x << ", " << leg.goal.z << ")");
    ASSERT_TRUE(trip.arrived) << "stopped at (" << trip.end.x << ", " << trip.end.z << ") after " << trip.seconds
                              << " s";
    EXPECT_LT(FlatDistance(trip.end, leg.goal), 3.0f);  // inside an 8 m trigger volume
    EXPECT_LT(trip.worstOffRoad, kRoadHalf);
    EXPECT_GT(trip.topKmh, 35);
    EXPECT_GT(trip.fastestTurnKmh, 0);
    EXPECT_LT(trip.fastestTurnKmh, 24);
  }
}

INSTANTIATE_TEST_SUITE_P(Fleet, FleetDriveTest, ::testing::Range(1, int(GameFleet().size()) + 1));

// The shown way: cut to start at the vehicle as it drives along it, planned again once the
// player has left it or turned round for a moment, and not for a wobble.
TEST(GuideRouteTest, FollowsTheVehicleAndPlansAgainOnlyWhenItLeaves) {
  const RoadGraph g = Grid();
  const Vec3 start(2, 0, -50), north(0, 0, 1), goal(-73, 0, 90);
  constexpr float kFrame = 1.0f / 60;

  GuideRoute way;
  ASSERT_TRUE(way.Update(g, start, north, goal, kFrame));
  const std::vector<Vec3> planned = way.points();
  const float full = way.length();
  EXPECT_GE(full, FlatDistance(start, goal));
  EXPECT_EQ(planned.back(), goal);
  for (size_t i = 1; i + 1 < planned.size(); ++i) EXPECT_LT(OffRoad(planned[i]), kRoadHalf) << "point " << i;

  // Driving along it at 15 m/s: one plan, the way starts at the vehicle and shrinks by what was
  // driven.
  Vec3 at = start;
  float driven = 0;
  for (size_t leg = 1; leg + 1 < planned.size(); ++leg) {
    Vec3 to = planned[leg];
    while (FlatDistance(at, to) > 0.3f) {
      Vec3 step = glm::normalize(to - at) * std::min(15 * kFrame, FlatDistance(at, to));
      at += step;
      driven += glm::length(step);
      EXPECT_FALSE(way.Update(g, at, glm::normalize(step), goal, kFrame)) << "at (" << at.x << ", " << at.z << ")";
      ASSERT_EQ(way.points().front(), at);
    }
  }
  EXPECT_EQ(way.plans(), 1);
  EXPECT_NEAR(way.length() + driven, full, 1.0f);

  struct Case {
    const char* what;
    Vec3 offset;  // from the lane, held
    Vec3 motion;  // m/s, along the northbound lane of x = 0 from (2.5, 0, -40)
    float seconds;
    bool plansAgain;
  } cases[] = {
      {"a wobble across the lane", Vec3(5, 0, 0), Vec3(0, 0, 10), 2, false},
      {"off the road for a moment", Vec3(15, 0, 0), Vec3(0, 0, 10), 0.3f, false},
      {"off the road for a second", Vec3(15, 0, 0), Vec3(0, 0, 10), 1, true},
      {"turned round", Vec3(-5, 0, 0), Vec3(0, 0, -10), 1, true},
      {"stopped in the lane", Vec3(0), Vec3(0), 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuideRoute w;
    Vec3 p(2.5f, 0, -40);
    w.Update(g, p, north, goal, kFrame);
    bool planned = false;
    for (float t = 0; t < c.seconds; t += kFrame) {
      p += c.motion * kFrame;
      planned |= w.Update(g, p + c.offset, north, goal, kFrame);
    }
    EXPECT_EQ(planned, c.plansAgain);
  }

  // The goal moving (another job) plans at once; the way then leads there.
  EXPECT_TRUE(way.Update(g, at, north, Vec3(13, 0, -30), kFrame));
  EXPECT_EQ(way.points().back(), Vec3(13, 0, -30));
  way.Clear();
  EXPECT_TRUE(way.empty());
}

// A goal behind the vehicle: at town speed the shown way turns round in the road; faster, it
// turns at the next junction. Either way it is about as long as the road there, not a block.
TEST(GuideRouteTest, TurnsRoundInTheRoadAtTownSpeedAndAtTheJunctionWhenFaster) {
  const RoadGraph g = Grid();
  const Vec3 north(0, 0, 1), ahead(13, 0, 30), behind(13, 0, -40);
  constexpr float kFrame = 1.0f / 60;
  struct Case {
    float metresPerSecond;
    TurnRound turnRound;
    float minLength, maxLength;
  } cases[] = {{5, TurnRound::OnTheSpot, 33, 48}, {12, TurnRound::AtJunction, 70, 85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metresPerSecond);
    GuideRoute way;
    Vec3 p(2.5f, 0, -30);
    for (int i = 0; i < 30; ++i) way.Update(g, p += north * (c.metresPerSecond * kFrame), north, ahead, kFrame);
    ASSERT_TRUE(way.Update(g, p += north * (c.metresPerSecond * kFrame), north, behind, kFrame));
    EXPECT_EQ(way.turnRound(), c.turnRound);
    EXPECT_GE(way.length(), c.minLength);
    EXPECT_LE(way.length(), c.maxLength);
  }
}

// Nosed into a bay west of the avenue with the way north, across the road: the vehicle backs
// out onto the road's middle, not only into the southbound lane, so it does not then stand in
// that lane, waiting to cross, across the way of the traffic coming down it.
TEST(RouteFollowerTest, BacksOutOfABayAcrossTheRoadOntoItsMiddle) {
  RoadGraph g = Grid();
  const Vec3 bay(-9, 0, -28.6f);
  Drive d(1, bay, -110);  // nose in, facing west, a little south of it as it came in on a slant
  const Vec3 forward = d.vehicle->chassis().rotation() * Vec3(0, 0, 1);
  RouteFollower follower({}, SteeringOf(d.tuning));
  follower.SetRoute(g.RouteForVehicle(bay, forward, Vec3(2.5f, 0, 40)));
  bool reversed = false;
  for (float t = 0; t < 20; t += kStep) {
    const float kmh = d.vehicle->chassis().forwardSpeedKmh();
    reversed = reversed || kmh < -2;
    if (reversed && kmh > 0.5f) break;  // backed out: driving forward now
    d.StepOnce(follower.Step(d.Ground(), d.vehicle->chassis().rotation() * Vec3(0, 0, 1),
                             d.vehicle->chassis().rotation() * Vec3(1, 0, 0), kmh, kStep));
  }
  ASSERT_TRUE(reversed);
  EXPECT_GT(d.Ground().x, -0.5f) << "backed out to x " << d.Ground().x;
  EXPECT_LT(d.Ground().x, kRoadHalf);
}

// Nosed into a wall it cannot pass, the follower backs off and tries again instead of pushing
// for ever.
TEST(RouteFollowerTest, BacksOffWhenPushingWithoutMoving) {
  RouteFollower f;
  f.SetRoute({{Vec3(0, 0, 0), false}, {Vec3(0, 0, 30), true}, {Vec3(0, 0, 60), true}, {Vec3(0, 0, 80), false}});
  DriveCommand c;
  float t = 0;
  for (; t < 2; t += kStep) c = f.Step(Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 0), 0, kStep);
  EXPECT_GT(c.throttle, 0.3f);  // pushing harder and harder
  EXPECT_EQ(c.brake, 0);
  for (; t < 3.5f; t += kStep) c = f.Step(Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 0), 0, kStep);
  EXPECT_EQ(c.throttle, 0);
  EXPECT_EQ(c.brake, 1);  // at a standstill the brake pedal reverses
}

}  // namespace
}  // namespace ll
