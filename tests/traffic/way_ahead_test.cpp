// Braking for road users along a straight path: who stops the vehicle and who it edges past.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/navigation/way_ahead.h"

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

}  // namespace
}  // namespace ll
