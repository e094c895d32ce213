// Braking for road users: how fast a vehicle driving a lane path may go so that it stops short of
// every road user standing or moving on its way, and how far to ease left to pass one that has
// pulled over to the kerb for the vehicle's siren.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/road_users.h"
#include "platform/navigation/route_follower.h"

namespace ll {

struct WayAheadTuning {
  float reach = 45;          // metres of path looked along
  float step = 1.5f;         // between the points looked at
  float clearance = 0.35f;   // sideways room kept to what stands beside the way
  float standGap = 3;        // metres left to what it stops behind
  float decel = 3;           // m/s^2 planned for braking to it
  float passShift = 1.3f;    // metres left to pass a car pulled over for the siren
};

struct WayAhead {
  float speed = std::numeric_limits<float>::infinity();  // m/s at most
  float shift = 0;                                       // metres to the left
};

// `halfLength` and `halfWidth` are the vehicle's; `siren` lets it pass users that give way.
WayAhead LookAhead(const std::vector<RoadUser>& users, const Vec3& position, float halfLength, float halfWidth,
                   const std::vector<PathPoint>& path, bool siren, const WayAheadTuning& tuning = {});

}  // namespace ll
