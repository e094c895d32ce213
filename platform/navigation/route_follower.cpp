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
constexpr float kMinPointGap = 0.5f;     // path corners closer than this are merged
constexpr float kSpeedHorizon = 120;     // metres of path ahead that can slow the vehicle
constexpr float kUTurnCos = -0.5f;       // stretches meeting sharper than this turn back
constexpr float kAccelSmoothing = 0.3f;  // share of a new acceleration reading taken each step
constexpr float kCornerExit = 6;         // metres past a corner still driven at its speed
constexpr float kCapSlack = 1;           // m/s over a cap for something ahead before the brake is forced
constexpr float kCapBrakePerMs = 0.2f;   // brake pedal per m/s over that cap

Vec3 FlatDir(const Vec3& from, const Vec3& to) {
  Vec3 offset(to.x - from.x, 0, to.z - from.z);
  float length = glm::length(offset);
  return length > 1e-6f ? offset / length : Vec3(0, 0, 0);
}
// The right-hand side of travel along d: heading a faces (sin a, 0, cos a), its right is
// (cos a, 0, -sin a).
Vec3 RightOf(const Vec3& d) { return Vec3(d.z, 0, -d.x); }

// The parameter of the point of segment ab nearest to p, unclamped, in the ground plane.
float ProjectOpen(const Vec3& a, const Vec3& b, const Vec3& p) {
  Vec2 ab(b.x - a.x, b.z - a.z);
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0) return 1;
  return glm::dot(Vec2(p.x - a.x, p.z - a.z), ab) / len2;
}

// The distance from p to stretch s of the path (path[s] to path[s + 1]), in the ground plane.
float DistanceToStretch(const std::vector<PathPoint>& path, size_t s, const Vec3& p) {
  float t = std::clamp(ProjectOpen(path[s].position, path[s + 1].position, p), 0.0f, 1.0f);
  return FlatDistance(p, path[s].position + (path[s + 1].position - path[s].position) * t);
}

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

std::vector<PathPoint> LanePath(const std::vector<RoutePoint>& routeIn, const FollowerTuning& tuning) {
  std::vector<RoutePoint> route = routeIn;
  const size_t n = route.size();
  if (n == 0) return {};
  // Join the road on a slant: aim some way along the first road stretch, not square onto it.
  // Leave it the same way: turn off some way before the point beside the goal.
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

  // Keep right: every stretch along a road moves over by the lane offset; a corner between two
  // such stretches moves to where the two lane lines cross.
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
  std::vector<PathPoint> path;
  for (const Vec3& p : keptRight)
    if (path.empty() || FlatDistance(path.back().position, p) >= kMinPointGap)
      path.push_back({p, 0});
    else
      path.back().position = p;  // the later point wins: the goal stays exact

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
  return path;
}

RouteFollower::RouteFollower(FollowerTuning tuning, SteeringGeometry geometry) : tuning_(tuning), geometry_(geometry) {}

void RouteFollower::SetRoute(const std::vector<RoutePoint>& route) {
  Clear();
  route_ = route;
  path_ = LanePath(route, tuning_);
  cumulative_.assign(path_.size(), 0);
  for (size_t i = 1; i < path_.size(); ++i)
    cumulative_[i] = cumulative_[i - 1] + FlatDistance(path_[i - 1].position, path_[i].position);
  remaining_ = cumulative_.empty() ? 0 : cumulative_.back();
}

void RouteFollower::SetTuning(const FollowerTuning& tuning) {
  tuning_ = tuning;
  std::vector<PathPoint> again = LanePath(route_, tuning_);
  if (again.size() != path_.size()) return;
  for (size_t i = 0; i < path_.size(); ++i) path_[i].speedLimit = again[i].speedLimit;
}

void RouteFollower::Clear() {
  route_.clear();
  path_.clear();
  cumulative_.clear();
  segment_ = 0;
  arrived_ = false;
  remaining_ = 0;
  offPath_ = 0;
  stuckTime_ = 0;
  reverseTime_ = 0;
  setOff_ = false;
  reversingOut_ = false;
  joined_ = false;
  throttle_ = brake_ = accel_ = lastSpeed_ = 0;
}

bool RouteFollower::ReverseOut(const Vec3& position, const Vec3& forward, float speed, DriveCommand& cmd) {
  if (path_.size() < 2) return false;
  const Vec3 roadWay = FlatDir(path_[0].position, path_[1].position);
  const Vec3 side = RightOf(roadWay);
  const Vec3 nose = FlatDir(Vec3(0), forward);
  float err =
      std::atan2(glm::dot(roadWay, RightOf(nose)), glm::dot(roadWay, nose));  // >0: the road's way is to the right
  float fromLane = std::fabs(glm::dot(position - path_[0].position, side));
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

float RouteFollower::SpeedTarget(float along, float speed) const {
  // Braking starts a moment after the need for it shows: plan from where the vehicle is by then.
  const float reach = std::max(0.0f, speed) * tuning_.reaction;
  // The fastest speed from which every corner ahead can still be taken at its own limit.
  float v = tuning_.cruiseKmh / kKmhPerMs;
  // A corner cut short still holds its speed until the vehicle is out of it.
  if (along - cumulative_[segment_] < kCornerExit) v = std::min(v, std::max(path_[segment_].speedLimit, tuning_.crawl));
  for (size_t j = segment_ + 1; j < path_.size(); ++j) {
    float d = std::max(0.0f, cumulative_[j] - along - reach);
    if (d > kSpeedHorizon) break;
    v = std::min(v, std::sqrt(path_[j].speedLimit * path_[j].speedLimit + 2 * tuning_.decel * d));
  }
  const float toGoal = std::max(0.0f, cumulative_.back() - along - reach - tuning_.finalLength);
  const float final = tuning_.finalKmh / kKmhPerMs;
  v = std::min(v, std::sqrt(final * final + 2 * tuning_.decel * toGoal));
  return std::max(v, tuning_.crawl);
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
  if (!arrived_ && FlatDistance(position, path_.back().position) <= tuning_.arriveRadius) arrived_ = true;
  const float along = arrived_ ? 0 : Locate(position);
  if (arrived_) {
    remaining_ = 0;
    return HoldStill(forwardSpeedKmh, tuning_);
  }
  remaining_ = std::max(0.0f, cumulative_.back() - along);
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

float RouteFollower::Locate(const Vec3& position) {
  // Move on to the next stretch once past this one, or once the next one is the nearer (cutting
  // a corner).
  const size_t last = path_.size() - 1;
  if (path_.size() == 1) segment_ = 0;
  while (segment_ + 1 < last) {
    float t = ProjectOpen(path_[segment_].position, path_[segment_ + 1].position, position);
    if (t >= 1 ||
        (t > 0.5f && DistanceToStretch(path_, segment_ + 1, position) < DistanceToStretch(path_, segment_, position)))
      ++segment_;
    else
      break;
  }
  if (path_.size() < 2) return 0;
  const Vec3& a = path_[segment_].position;
  const Vec3& b = path_[segment_ + 1].position;
  float t = ProjectOpen(a, b, position);
  float seg = cumulative_[segment_ + 1] - cumulative_[segment_];
  const float along = cumulative_[segment_] + std::clamp(t, 0.0f, 1.0f) * seg;
  offPath_ = DistanceToStretch(path_, segment_, position);
  joined_ = joined_ || offPath_ < tuning_.rejoinDistance;
  // Overshot the goal on the last stretch: close enough counts once past it.
  if (segment_ + 1 == last && t >= 1 && FlatDistance(position, path_.back().position) <= 2 * tuning_.arriveRadius)
    arrived_ = true;
  return along;
}

RouteFollower::Pursuit RouteFollower::Aim(const Vec3& position, const Vec3& forward, const Vec3& right, float along,
                                          float forwardSpeedKmh) const {
  // Pure pursuit of the point one lookahead further along the path.
  const float speed = forwardSpeedKmh / kKmhPerMs;
  float look = std::clamp(tuning_.lookaheadMin + tuning_.lookaheadPerMs * std::fabs(speed), tuning_.lookaheadMin,
                          tuning_.lookaheadMax);
  float aim = along + look;
  Vec3 target = path_.back().position;
  for (size_t j = segment_; j + 1 < path_.size(); ++j) {
    if (cumulative_[j + 1] >= aim) {
      float seg = cumulative_[j + 1] - cumulative_[j];
      float u = seg > 0 ? (aim - cumulative_[j]) / seg : 1;
      target = path_[j].position + (path_[j + 1].position - path_[j].position) * u;
      break;
    }
  }
  target -= right * aimShift_;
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
  float want = SpeedTarget(along, speed);
  if (std::fabs(pursuit.alpha) * kDegPerRad > 60) want = std::min(want, tuning_.cornerKmh / kKmhPerMs * 0.6f);
  if (offPath_ > tuning_.rejoinDistance) want = std::min(want, tuning_.cornerKmh / kKmhPerMs);
  // Something stands in the way: wait behind it, held by the handbrake once stopped.
  if (speedCap_ < want) {
    want = speedCap_;
    if (want < tuning_.crawl && std::fabs(forwardSpeedKmh) < tuning_.holdKmh) {
      throttle_ = brake_ = 0;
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
  // Pedals: ask for an acceleration in proportion to the speed error, within the limits, and
  // ease each pedal towards whatever gives it.
  if (dt > 0) accel_ += ((speed - lastSpeed_) / dt - accel_) * kAccelSmoothing;
  lastSpeed_ = speed;
  float aWant = std::clamp(tuning_.speedGain * (want - speed), -tuning_.brakeDecel, tuning_.maxAccel);
  if (aWant > -tuning_.coastDecel) {
    brake_ = 0;
    throttle_ = std::clamp(throttle_ + tuning_.throttleRate * (aWant - accel_) * dt, 0.0f, 1.0f);
  } else {
    throttle_ = 0;
    brake_ = std::clamp(brake_ + tuning_.brakeRate * (accel_ - aWant) * dt, 0.0f, tuning_.maxBrake);
  }
  // Over the speed something ahead allows: the brake bites at once, not after the pedal's easing.
  if (speed > speedCap_ + kCapSlack) {
    throttle_ = 0;
    brake_ = std::max(brake_, std::min(tuning_.maxBrake, kCapBrakePerMs * (speed - speedCap_)));
  }
  cmd.throttle = throttle_;
  cmd.brake = brake_;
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
