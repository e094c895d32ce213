// Braking for road users along a straight path: who stops the vehicle and who it edges past.
#include "platform/navigation/way_ahead.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ll {
namespace {

TEST(WayAheadTest, StopsForPeopleAndCarsInTheWayButEdgesPastAPersonWaitingForIt) {
  // The vehicle at the origin facing +z, its path straight on for 60 m.
  const std::vector<PathPoint> path{{Vec3(0, 0, 0), 10}, {Vec3(0, 0, 60), 10}};
  struct Case {
    std::string what;
    RoadUser user;
    float atMost, atLeast;  // m/s
  };
  auto person = [](bool waiting) {
    RoadUser u;
    u.position = Vec3(0.2f, 0, 3);
    u.halfLength = u.halfWidth = 0.35f;
    u.giving = waiting;
    u.stepsAside = true;
    return u;
  };
  RoadUser car;
  car.position = Vec3(0, 0, 5);
  car.halfLength = 2.2f;
  car.halfWidth = 1.0f;
  RoadUser carWaiting = car;
  carWaiting.giving = true;
  // right on the line: no side to pass it on
  const WayAheadTuning t;
  const std::vector<Case> cases{
      {"a person walking across just ahead", person(false), 0.01f, 0},
      {"a person stopped short of the vehicle", person(true), t.edgePast, t.edgePast},
      {"a car standing just ahead", car, 0.01f, 0},
      {"a car giving way but square in the path", carWaiting, 0.01f, 0},
  };
  for (const Case& c : cases) {
    const WayAhead way = LookAhead({c.user}, Vec3(0, 0, 0), 2.5f, 1.1f, path);
    EXPECT_LE(way.speed, c.atMost) << c.what;
    EXPECT_GE(way.speed, c.atLeast) << c.what;
  }
}

// A car is waited for where it will be within the foresight when it crosses the way or comes at
// it, not when it drives along its own lane beside the path or ahead on it.
TEST(WayAheadTest, WaitsForACarAboutToCrossTheWayButNotForOneKeepingToItsLane) {
  const std::vector<PathPoint> path{{Vec3(0, 0, 0), 10}, {Vec3(0, 0, 60), 10}};
  auto car = [](Vec3 position, Vec3 velocity) {
    RoadUser u;
    u.position = position;
    u.velocity = velocity;
    u.forward = glm::normalize(velocity);
    u.halfLength = 2.2f;
    u.halfWidth = 1.0f;
    return u;
  };
  struct Case {
    std::string what;
    RoadUser user;
    float atMost, atLeast;  // m/s
  };
  const float kFree = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases{
      {"coming from the left, 10 m ahead, 8 m off the path", car(Vec3(8, 0, 10), Vec3(-6, 0, 0)), 4.5f, 0},
      {"coming head on along the path", car(Vec3(0, 0, 30), Vec3(0, 0, -8)), 7, 0},
      {"oncoming in the other lane", car(Vec3(-5, 0, 20), Vec3(0, 0, -8)), kFree, kFree},
      {"crossing far ahead, where the vehicle has time to brake", car(Vec3(8, 0, 40), Vec3(-6, 0, 0)), kFree, 7},
      {"gone by, driving away to the left", car(Vec3(-6, 0, 10), Vec3(-6, 0, 0)), kFree, kFree},
      {"ahead on the path, driving on", car(Vec3(0, 0, 15), Vec3(0, 0, 8)), kFree, 8},
  };
  for (const Case& c : cases) {
    const WayAhead way = LookAhead({c.user}, Vec3(0, 0, 0), 2.5f, 1.1f, path);
    EXPECT_LE(way.speed, c.atMost) << c.what;
    EXPECT_GE(way.speed, c.atLeast) << c.what;
  }
}

// Backing out: a person who stopped for the vehicle steps aside, one walking by is waited for.
TEST(WayAheadTest, BackingOutWaitsForSomeoneBehindButNotForAPersonWaitingForTheVehicle) {
  RoadUser person;
  person.position = Vec3(0.5f, 0, -4);
  person.halfLength = person.halfWidth = 0.35f;
  person.stepsAside = true;
  EXPECT_TRUE(SomeoneBehind({person}, Vec3(0, 0, 0), Vec3(0, 0, 1), 2.5f, 1.1f, 6));
  person.giving = true;
  EXPECT_FALSE(SomeoneBehind({person}, Vec3(0, 0, 0), Vec3(0, 0, 1), 2.5f, 1.1f, 6));
  RoadUser car;
  car.position = Vec3(0, 0, -6);
  car.halfLength = 2.2f;
  car.halfWidth = 1.0f;
  car.giving = true;  // a car letting the vehicle out still stands where it stands
  EXPECT_TRUE(SomeoneBehind({car}, Vec3(0, 0, 0), Vec3(0, 0, 1), 2.5f, 1.1f, 6));
}

}  // namespace
}  // namespace ll
