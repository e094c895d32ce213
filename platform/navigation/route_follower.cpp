// Lane paths and the pure-pursuit driver that follows them: steering aims at a point a little
// way ahead on the path, the speed is the least that any corner ahead allows after braking.
#include "platform/navigation/route_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/vehicle_tuning.h"

namespace ll {

namespace {

constexpr float kKmhPerMs = 3.6f;
constexpr float kDegPerRad = 57.2957795f;
constexpr float kMinPointGap = 0.5f;  // path corners closer than this are merged
constexpr float kUTurnCos = -0.5f;    // stretches meeting sharper than this turn back

Vec3 FlatDir(const Vec3& from, const Vec3& to) {
  Vec3 offset(to.x - from.x, 0, to.z - from.z);
  float length = glm::length(offset);
  return length > 1e-6f ? offset / length : Vec3(0, 0, 0);
}
// The right-hand side of travel along d: heading a faces (sin a, 0, cos a), its right is
// (cos a, 0, -sin a).
Vec3 RightOf(const Vec3& d) { return Vec3(d.z, 0, -d.x); }

// At the goal: brake to a standstill (throttle while rolling back brakes), then hold the
// vehicle with the handbrake.
DriveCommand HoldStill(float forwardSpeedKmh, const FollowerTuning& tuning) {
  DriveCommand cmd;
  if (std::fabs(forwardSpeedKmh) > tuning.holdKmh)
    (forwardSpeedKmh > 0 ? cmd.brake : cmd.throttle) = tuning.maxBrake;
  else
    cmd.handbrake = true;
  return cmd;
}

}  // namespace

FollowerTuning CarefulTuning() {
  FollowerTuning t;
  t.cruiseKmh = 28;
  t.cornerKmh = 9;
  t.turnBackKmh = 6;
  t.decel = 0.9f;
  t.maxAccel = 0.7f;
  t.brakeDecel = 1.2f;
  t.maxBrake = 0.25f;
  t.reverseOutKmh = 4;
  // Nothing is to be dropped on a loaded vehicle, and what it carries must reach the middle of
  // the bay soon after the vehicle's nose does.
  t.finalKmh = 10;
  t.finalLength = 6;
  return t;
}

SteeringGeometry SteeringOf(const VehicleTuning& tuning) {
  SteeringGeometry g;
  g.wheelbase = tuning.wheelMounts[kFrontLeft].z - tuning.wheelMounts[kRearLeft].z;
  g.maxSteerDeg = tuning.maxSteerDeg * tuning.handling.steerAngle;
  g.highSpeedSteerScale = tuning.highSpeedSteerScale;
  g.steerFadeKmh = tuning.steerFadeKmh;
  return g;
}

namespace {

// Joins the road on a slant: aims some way along the first road stretch, not square onto it;
// leaves it the same way, turning off some way before the point beside the goal.
void SlantEnds(std::vector<RoutePoint>& route, const FollowerTuning& tuning) {
  const size_t n = route.size();
  if (n >= 2 && route[1].alongRoad) {
    float len = FlatDistance(route[0].position, route[1].position);
    bool oneStretch = n >= 3 && !route[2].alongRoad;  // join and leave on the same stretch
    float share = oneStretch ? 0.4f : 0.5f;
    route[0].position += FlatDir(route[0].position, route[1].position) * std::min(tuning.departLength, len * share);
  }
  if (n >= 3 && route[n - 2].alongRoad) {
    Vec3& last = route[n - 2].position;
    const Vec3& before = route[n - 3].position;
    float len = FlatDistance(before, last);
    bool oneStretch = n == 3;
    float share = oneStretch ? 0.4f : 0.6f;
    last -= FlatDir(before, last) * std::min(tuning.approachLength, len * share);
  }
}

// Keeps right: every stretch along a road moves over by the lane offset; a corner between two
// such stretches moves to where the two lane lines cross.
std::vector<Vec3> KeptRight(const std::vector<RoutePoint>& route, const FollowerTuning& tuning) {
  const size_t n = route.size();
  auto segmentAlongRoad = [&](size_t i) { return i >= 1 && i < n && route[i].alongRoad; };  // stretch i-1 -> i
  std::vector<Vec3> keptRight;
  for (size_t i = 0; i < n; ++i) {
    Vec3 p = route[i].position;
    bool in = segmentAlongRoad(i), out = segmentAlongRoad(i + 1);
    Vec3 nIn = in ? RightOf(FlatDir(route[i - 1].position, p)) : Vec3(0);
    Vec3 nOut = out ? RightOf(FlatDir(p, route[i + 1].position)) : Vec3(0);
    if (in && out && glm::dot(nIn, nOut) > kUTurnCos) {
      Vec3 bisector = nIn + nOut;
      float bisectorLength = glm::length(bisector);
      if (bisectorLength > 1e-4f) {
        bisector /= bisectorLength;
        p += bisector * (tuning.laneOffset / std::max(0.3f, glm::dot(bisector, nIn)));
      }
    } else if (in && out) {
      // Turning back at a dead end: out along one lane, back along the other.
      keptRight.push_back(p + nIn * tuning.laneOffset);
      p += nOut * tuning.laneOffset;
    } else if (in) {
      p += nIn * tuning.laneOffset;
    } else if (out) {
      p += nOut * tuning.laneOffset;
    }
    keptRight.push_back(p);
  }
  return keptRight;
}

// Each corner's speed: cruising at the start, the turn's speed at each corner, zero at the goal.
void SetSpeeds(std::vector<PathPoint>& path, const FollowerTuning& tuning) {
  const float cruise = tuning.cruiseKmh / kKmhPerMs;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i == 0) {
      path[i].speedLimit = cruise;
      continue;
    }
    if (i + 1 == path.size()) {
      path[i].speedLimit = 0;
      continue;
    }
    Vec3 inDirection = FlatDir(path[i - 1].position, path[i].position);
    Vec3 outDirection = FlatDir(path[i].position, path[i + 1].position);
    float turnDeg = std::acos(std::clamp(glm::dot(inDirection, outDirection), -1.0f, 1.0f)) * kDegPerRad;
    float kmh;
    if (turnDeg > 100)
      kmh = tuning.turnBackKmh;
    else
      kmh = tuning.cruiseKmh + (tuning.cornerKmh - tuning.cruiseKmh) * std::min(1.0f, turnDeg / 90);
    path[i].speedLimit = kmh / kKmhPerMs;
  }
}

}  // namespace

std::vector<PathPoint> LanePath(const std::vector<RoutePoint>& routeIn, const FollowerTuning& tuning) {
  if (routeIn.empty()) return {};
  std::vector<RoutePoint> route = routeIn;
  SlantEnds(route, tuning);
  std::vector<PathPoint> path;
  for (const Vec3& p : KeptRight(route, tuning))
    if (path.empty() || FlatDistance(path.back().position, p) >= kMinPointGap)
      path.push_back({p, 0});
    else
      path.back().position = p;  // the later point wins: the goal stays exact
  SetSpeeds(path, tuning);
  return path;
}

RouteFollower::RouteFollower(FollowerTuning tuning, SteeringGeometry geometry) : tuning_(tuning), geometry_(geometry) {}

void RouteFollower::SetRoute(const std::vector<RoutePoint>& route) {
  Clear();
  route_ = route;
  path_.Set(LanePath(route, tuning_));
  remaining_ = path_.length();
}

void RouteFollower::SetTuning(const FollowerTuning& tuning) {
  tuning_ = tuning;
  path_.TakeSpeeds(LanePath(route_, tuning_));
}

void RouteFollower::Clear() {
  route_.clear();
  path_.Clear();
  arrived_ = false;
  remaining_ = 0;
  offPath_ = 0;
  stuckTime_ = 0;
  reverseTime_ = 0;
  setOff_ = false;
  reversingOut_ = false;
  joined_ = false;
  pedals_.Reset();
}

bool RouteFollower::ReverseOut(const Vec3& position, const Vec3& forward, float speed, DriveCommand& cmd) {
  const std::vector<PathPoint>& path = path_.points();
  if (path.size() < 2) return false;
  const Vec3 roadWay = FlatDir(path[0].position, path[1].position);
  const Vec3 side = RightOf(roadWay);
  const Vec3 nose = FlatDir(Vec3(0), forward);
  float err =
      std::atan2(glm::dot(roadWay, RightOf(nose)), glm::dot(roadWay, nose));  // >0: the road's way is to the right
  float fromLane = std::fabs(glm::dot(position - path[0].position, side));
  // Backed out far enough once facing the road's way, or once on the road's middle line (a lane's
  // offset from its own): stopping short of that, in the other lane, it would wait there to cross
  // in the way of the traffic coming down it.
  if (std::fabs(err) * kDegPerRad < tuning_.facingDeg || fromLane < tuning_.laneOffset ||
      FlatDistance(position, reverseFrom_) > tuning_.reverseOutMax)
    return false;
  // Backwards the steering works the other way round: turning the wheels away from the road's
  // way swings the nose towards it.
  cmd.steer = std::clamp(-err * kDegPerRad / 30, -1.0f, 1.0f);
  if (reverseBlocked_) {
    if (speed < -0.2f)
      cmd.throttle = tuning_.maxBrake;  // throttle while reversing brakes
    else
      cmd.handbrake = true;
  } else if (speed > 0.2f)
    cmd.brake = tuning_.maxBrake;  // stop first
  else if (-speed * kKmhPerMs > tuning_.reverseOutKmh)
    cmd.throttle = 0.3f;  // throttle while reversing brakes
  else
    BackOff(cmd);
  return true;
}

void RouteFollower::BackOff(DriveCommand& cmd) {
  cmd.brake = 1;
  backingOff_ = true;
}

DriveCommand RouteFollower::Step(const Vec3& position, const Vec3& forward, const Vec3& right, float forwardSpeedKmh,
                                 float dt) {
  DriveCommand cmd = Decide(position, forward, right, forwardSpeedKmh, dt);
  // The brake pedal drives backwards only when pressed anew at a standstill; held on from
  // stopping the vehicle it only holds it. So a press to back off that follows a stopping brake
  // waits one step with the pedal up and the handbrake on.
  if (backingOff_ && lastBrake_ > 0 && !reversePressed_) {
    cmd.brake = 0;
    cmd.handbrake = true;
  }
  reversePressed_ = backingOff_ && cmd.brake > 0;
  backingOff_ = false;
  lastBrake_ = cmd.brake;
  return cmd;
}

DriveCommand RouteFollower::Decide(const Vec3& position, const Vec3& forward, const Vec3& right, float forwardSpeedKmh,
                                   float dt) {
  if (path_.empty()) return {};
  const float speed = forwardSpeedKmh / kKmhPerMs;
  const Vec3& goal = path_.points().back().position;
  if (!arrived_ && FlatDistance(position, goal) <= tuning_.arriveRadius) arrived_ = true;
  float along = 0;
  FollowedPath::Place place;
  if (!arrived_ && path_.Locate(position, place)) {
    along = place.along;
    offPath_ = place.off;
    joined_ = joined_ || offPath_ < tuning_.rejoinDistance;
    // Overshot the goal on the last stretch: close enough counts once past it.
    if (place.pastEnd && FlatDistance(position, goal) <= 2 * tuning_.arriveRadius) arrived_ = true;
  }
  if (arrived_) {
    remaining_ = 0;
    return HoldStill(forwardSpeedKmh, tuning_);
  }
  remaining_ = std::max(0.0f, path_.length() - along);
  const Pursuit pursuit = Aim(position, forward, right, along, forwardSpeedKmh);

  // Setting off with the path well round from the nose (nose in, in a bay): back out first.
  if (!setOff_) {
    setOff_ = true;
    reversingOut_ = std::fabs(pursuit.alpha) * kDegPerRad > tuning_.reverseOutDeg;
    reverseFrom_ = position;
  }
  if (reversingOut_) {
    DriveCommand cmd;
    if (ReverseOut(position, forward, speed, cmd)) return cmd;
    reversingOut_ = false;
  }
  return DriveOn(along, forwardSpeedKmh, pursuit, dt);
}

RouteFollower::Pursuit RouteFollower::Aim(const Vec3& position, const Vec3& forward, const Vec3& right, float along,
                                          float forwardSpeedKmh) const {
  // Pure pursuit of the point one lookahead further along the path.
  const float speed = forwardSpeedKmh / kKmhPerMs;
  float look = std::clamp(tuning_.lookaheadMin + tuning_.lookaheadPerMs * std::fabs(speed), tuning_.lookaheadMin,
                          tuning_.lookaheadMax);
  Vec3 target = path_.PointAhead(along + look) - right * aimShift_;
  Vec3 toTarget(target.x - position.x, 0, target.z - position.z);
  float dist = std::max(1.0f, glm::length(toTarget));
  float alpha = std::atan2(glm::dot(toTarget, right), glm::dot(toTarget, forward));
  float curvature = 2 * std::sin(alpha) / dist;
  float wheelDeg = std::atan(curvature * geometry_.wheelbase) * kDegPerRad;
  float fade = std::min(1.0f, std::fabs(forwardSpeedKmh) / geometry_.steerFadeKmh);
  float lock = geometry_.maxSteerDeg * (1 + (geometry_.highSpeedSteerScale - 1) * fade);
  return {std::clamp(wheelDeg / std::max(1.0f, lock), -1.0f, 1.0f), alpha};
}

DriveCommand RouteFollower::DriveOn(float along, float forwardSpeedKmh, const Pursuit& pursuit, float dt) {
  DriveCommand cmd;
  const float speed = forwardSpeedKmh / kKmhPerMs;
  const float steer = pursuit.steer;
  // Speed: what the corners ahead allow; slow right down while the nose points well off the path.
  float want = path_.SpeedTarget(along, speed, tuning_);
  if (std::fabs(pursuit.alpha) * kDegPerRad > 60) want = std::min(want, tuning_.cornerKmh / kKmhPerMs * 0.6f);
  if (offPath_ > tuning_.rejoinDistance) want = std::min(want, tuning_.cornerKmh / kKmhPerMs);
  // Something stands in the way: wait behind it, held by the handbrake once stopped.
  if (speedCap_ < want) {
    want = speedCap_;
    if (want < tuning_.crawl && std::fabs(forwardSpeedKmh) < tuning_.holdKmh) {
      pedals_.Lift();
      stuckTime_ = 0;
      cmd.handbrake = true;
      cmd.steer = steer;
      return cmd;
    }
  }

  // Something in the way: pushing without moving, so back off a little, steering the other way.
  if (reverseTime_ > 0) {
    reverseTime_ -= dt;
    BackOff(cmd);
    cmd.steer = -steer;
    return cmd;
  }
  pedals_.Ease(want, speed, speedCap_, dt, tuning_);
  cmd.throttle = pedals_.throttle();
  cmd.brake = pedals_.brake();
  cmd.steer = steer;
  if (cmd.throttle > 0.3f && std::fabs(speed) < 0.3f) {
    stuckTime_ += dt;
    if (stuckTime_ >= tuning_.stuckSeconds) {
      stuckTime_ = 0;
      reverseTime_ = tuning_.reverseSeconds;
    }
  } else {
    stuckTime_ = 0;
  }
  return cmd;
}

}  // namespace ll
