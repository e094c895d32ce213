// Driving a route the way a careful driver would: in the right-hand lane, slowing before each
// turn, turning into a bay on a slant and stopping in it. The follower only works out pedals and
// steering from the vehicle's pose and speed; whoever owns the vehicle applies them.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/followed_path.h"
#include "platform/navigation/pedals.h"
#include "platform/navigation/road_graph.h"

namespace ll {

struct VehicleTuning;

// Pedals and steering, in the ranges the vehicle's input fields take.
struct DriveCommand {
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1
  float steer = 0;     // -1..1, positive to the right
  bool handbrake = false;
};

// What the follower needs to know of the vehicle's steering.
struct SteeringGeometry {
  float wheelbase = 3.35f;            // metres between the axles
  float maxSteerDeg = 35;             // lock at rest
  float highSpeedSteerScale = 0.35f;  // share of the lock left at steerFadeKmh
  float steerFadeKmh = 100;
};
SteeringGeometry SteeringOf(const VehicleTuning& tuning);

// The tunables of the follower, in one table.
struct FollowerTuning {
  float cruiseKmh = 45;       // on straight roads
  float cornerKmh = 17;       // through a right-angle turn
  float turnBackKmh = 8;      // round a dead end
  float laneOffset = 2.5f;    // from the road's centre line to the middle of the right lane
  float departLength = 10;    // joining the road: aim this far along it, not square onto it
  float approachLength = 12;  // leaving the road: turn off this far before the goal
  float decel = 2.5f;         // m/s^2 planned for braking before corners and the goal
  float maxAccel = 2.5f;      // m/s^2 at most when speeding up
  float brakeDecel = 4;       // m/s^2 at most when slowing down
  float speedGain = 2.0f;     // m/s^2 asked for per m/s off the wanted speed
  float coastDecel = 0.4f;    // m/s^2 the vehicle loses rolling: less than this needs no brake
  float throttleRate = 0.8f;  // pedal travel per second per m/s^2 short of the wanted acceleration
  float brakeRate = 1.5f;     // the same for the brake
  float maxBrake = 0.7f;
  float crawl = 1.2f;            // m/s kept up until the goal is reached
  float finalKmh = 5;            // the last metres into a bay at walking pace: a load dropped on the
  float finalLength = 9;         // back then lands on the vehicle, not behind it
  float lookaheadMin = 4.5f;     // metres ahead the steering aims at, at a standstill
  float lookaheadPerMs = 0.55f;  // and this much more per m/s
  float lookaheadMax = 12;
  float arriveRadius = 2.0f;    // close enough to the goal
  float rejoinDistance = 3;     // this far off the path, drive at turning speed until back on it
  float holdKmh = 3;            // below this, the handbrake holds the vehicle
  float reaction = 0.4f;        // seconds between seeing a corner and the brakes biting
  float reverseOutDeg = 60;     // setting off with the path this far round: back out first (a bay, nose in)
  float reverseOutKmh = 7;      // top speed backing out
  float reverseOutMax = 14;     // metres backed out at most
  float facingDeg = 20;         // backed out once facing the road's way this closely
  float stuckSeconds = 2.5f;    // pushing without moving this long means something is in the way
  float reverseSeconds = 5.0f;  // then back off this long (reverse is gentle), steering the other way
};

// Driving with a loose load on board (cargo on the roof rack holds on by friction alone, about
// 2 m/s^2): every change of speed and every turn stays well below that.
FollowerTuning CarefulTuning();

class RouteFollower {
 public:
  explicit RouteFollower(FollowerTuning tuning = {}, SteeringGeometry geometry = {});

  // Takes a new route (as RoadGraph::Route gives it) and builds the lane path; an empty route
  // leaves nothing to follow.
  void SetRoute(const std::vector<RoutePoint>& route);
  // Drives on along the same route with other tunables (the lane path keeps its corners; only
  // the speeds change).
  void SetTuning(const FollowerTuning& tuning);
  void Clear();
  // For the coming steps: at most this speed (m/s; something stands in the way), and the aim
  // this many metres to the left of the lane (passing a car pulled over to the kerb).
  void SetSpeedCap(float metresPerSecond) { speedCap_ = metresPerSecond; }
  void SetAimShift(float metresLeft) { aimShift_ = metresLeft; }
  // Backing out of a bay, someone stands behind: wait for them.
  void SetReverseBlocked(bool blocked) { reverseBlocked_ = blocked; }

  // The command for the coming moment, from the vehicle's pose (position on the ground, forward
  // and right axes) and its speed along its nose (negative backwards); dt is the time since the
  // last call.
  DriveCommand Step(const Vec3& position, const Vec3& forward, const Vec3& right, float forwardSpeedKmh, float dt);

  bool hasRoute() const { return !path_.empty(); }
  bool arrived() const { return arrived_; }
  // The lane path being driven.
  const std::vector<PathPoint>& path() const { return path_.points(); }
  // Metres still to drive along the path, from the last Step.
  float remaining() const { return remaining_; }
  // How far the vehicle was from its path at the last Step, in metres.
  float offPath() const { return offPath_; }
  // Once on its path, pushed this far off it: the route wants planning again.
  bool lostAt(float distance) const { return joined_ && offPath_ > distance; }
  const FollowerTuning& tuning() const { return tuning_; }

 private:
  // Where the pursuit aims: the steering towards the aim point (-1..1) and the angle from the
  // nose to it (radians, positive to the right).
  struct Pursuit {
    float steer;
    float alpha;
  };
  // Step's command before the brake pedal's rule for reversing is applied, in its steps: at the
  // goal hold still; find where along the path the vehicle is; aim; back out of a bay first when
  // setting off nose in; then drive on.
  DriveCommand Decide(const Vec3& position, const Vec3& forward, const Vec3& right, float forwardSpeedKmh, float dt);
  Pursuit Aim(const Vec3& position, const Vec3& forward, const Vec3& right, float along, float forwardSpeedKmh) const;
  // The pedals and steering on the way: the speed the corners ahead and anything in the way
  // allow, backing off after being stuck, the pedals eased towards the wanted acceleration.
  DriveCommand DriveOn(float along, float forwardSpeedKmh, const Pursuit& pursuit, float dt);
  // The brake pedal down to drive backwards from a standstill.
  void BackOff(DriveCommand& cmd);
  // Backing out of a bay: steering the nose round to the road's way; false once done.
  bool ReverseOut(const Vec3& position, const Vec3& forward, float speed, DriveCommand& cmd);

  FollowerTuning tuning_;
  SteeringGeometry geometry_;
  std::vector<RoutePoint> route_;
  FollowedPath path_;
  Pedals pedals_;
  bool arrived_ = false;
  float remaining_ = 0;
  float offPath_ = 0;
  float stuckTime_ = 0;
  float reverseTime_ = 0;
  bool setOff_ = false;  // the first Step of this route has looked at how to set off
  bool reversingOut_ = false;
  bool joined_ = false;  // has been on its path (the start in a bay is off it)
  Vec3 reverseFrom_{0, 0, 0};
  float speedCap_ = std::numeric_limits<float>::infinity();
  float aimShift_ = 0;
  bool reverseBlocked_ = false;
  bool backingOff_ = false;      // this step's brake is to drive backwards
  bool reversePressed_ = false;  // the last step's brake was, pressed anew
  float lastBrake_ = 0;
};

// The lane path of a route: joins and leaves the road on a slant, keeps to the right-hand lane
// along roads, and carries the speed each corner allows (zero at the goal).
std::vector<PathPoint> LanePath(const std::vector<RoutePoint>& route, const FollowerTuning& tuning);

}  // namespace ll
