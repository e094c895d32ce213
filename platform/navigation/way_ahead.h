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
  float reach = 45;             // metres of path looked along
  float step = 1.5f;            // between the points looked at
  float clearance = 0.5f;       // sideways room kept to what stands beside the way, waiting to be passed
  float standClearance = 0.8f;  // and to anything else
  float standGap = 4;           // metres left to what it stops behind
  float decel = 2;              // m/s^2 planned for braking to it
  float passShift = 1.3f;       // metres aside to pass a car pulled over for the vehicle
  float edgePast = 1.5f;        // m/s past a person who stands waiting for the vehicle and steps aside
  float foresight = 2.5f;       // seconds ahead a user crossing or coming towards the way is looked for
  float moving = 0.5f;          // m/s: a user slower than this stands where it is
  float alongCos = 0.7f;        // moving this closely along the way there, a user is one to follow
};

struct WayAhead {
  float speed = std::numeric_limits<float>::infinity();      // m/s at most
  float shift = 0;                                           // metres to the left (negative: right)
  float passSpeed = std::numeric_limits<float>::infinity();  // at most until the shift is made
};

// `halfLength` and `halfWidth` are the vehicle's. Users that give way are passed to their other
// side (the shift is negative to the right) when the room is there. One that crosses the way or
// comes towards it counts where it will be within the foresight as well as where it is: a car
// about to cross the vehicle's turn stops it as a car standing there would.
WayAhead LookAhead(const std::vector<RoadUser>& users, const Vec3& position, float halfLength, float halfWidth,
                   const std::vector<PathPoint>& path, const WayAheadTuning& tuning = {});

// Whether a road user stands within `reach` metres behind a vehicle backing up (its rear bumper
// `halfLength` behind `position`), or beside that stretch. A person who stopped for the vehicle
// does not count: they step aside from a vehicle backing at walking pace, and wait for it to go.
bool SomeoneBehind(const std::vector<RoadUser>& users, const Vec3& position, const Vec3& forward, float halfLength,
                   float halfWidth, float reach, const WayAheadTuning& tuning = {});

}  // namespace ll
