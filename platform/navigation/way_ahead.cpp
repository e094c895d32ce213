// Looking along the path for road users in the way.
#include "platform/navigation/way_ahead.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {

Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }
constexpr float kSideTell = 0.3f;  // metres off the way's line that tell which side someone stands on

Vec3 FlatUnit(const Vec3& v) {
  const Vec3 f = Flat(v);
  return glm::length(f) > 1e-4f ? glm::normalize(f) : Vec3(0, 0, 1);
}

// How far p lies outside a box on the ground: its centre, its long axis and half sizes.
float OutsideBox(const Vec3& p, const Vec3& centre, const Vec3& axis, float halfAlong, float halfSide) {
  const Vec3 d = Flat(p - centre);
  const float along = std::max(std::fabs(glm::dot(d, axis)) - halfAlong, 0.0f);
  const float side = std::max(std::fabs(glm::dot(d, Vec3(axis.z, 0, -axis.x))) - halfSide, 0.0f);
  return std::sqrt(along * along + side * side);
}

float OutsideBox(const Vec3& p, const RoadUser& u) {
  return OutsideBox(p, u.position, FlatUnit(u.forward), u.halfLength, u.halfWidth);
}

// The ground a moving user covers from now until `seconds` on: its box swept along its velocity
// (a box round the user's box, laid along the way it moves), as far from p as OutsideBox tells.
float OutsideSweep(const Vec3& p, const RoadUser& u, float seconds) {
  const Vec3 v = Flat(u.velocity);
  const Vec3 axis = FlatUnit(v), side(axis.z, 0, -axis.x);
  const Vec3 f = FlatUnit(u.forward), r(f.z, 0, -f.x);
  const float reach = glm::length(v) * seconds;
  const float halfAlong = std::fabs(glm::dot(f, axis)) * u.halfLength + std::fabs(glm::dot(r, axis)) * u.halfWidth;
  const float halfSide = std::fabs(glm::dot(f, side)) * u.halfLength + std::fabs(glm::dot(r, side)) * u.halfWidth;
  return OutsideBox(p, u.position + axis * (reach / 2), axis, halfAlong + reach / 2, halfSide);
}

struct WayPoint {
  Vec3 position;
  Vec3 direction;
};

// Points every `step` metres from `position` to the point of the path nearest it, then along the path.
std::vector<WayPoint> Way(const Vec3& position, const std::vector<PathPoint>& path, const WayAheadTuning& t) {
  std::vector<WayPoint> way;
  if (path.size() < 2) return way;
  size_t seg = 0;
  float bestD = std::numeric_limits<float>::infinity(), bestT = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vec3 a = Flat(path[i].position), ab = Flat(path[i + 1].position) - a;
    float len2 = glm::dot(ab, ab);
    float u = len2 > 0 ? std::clamp(glm::dot(Flat(position) - a, ab) / len2, 0.0f, 1.0f) : 0;
    float d = glm::length(a + ab * u - Flat(position));
    if (d < bestD) bestD = d, seg = i, bestT = u;
  }
  const Vec3 nearest = Flat(path[seg].position) + (Flat(path[seg + 1].position) - Flat(path[seg].position)) * bestT;
  Vec3 at = Flat(position);
  float covered = 0, carry = 0;
  auto walkTo = [&](const Vec3& end) {
    Vec3 span = end - at;
    float len = glm::length(span);
    if (len < 1e-4f) return;
    Vec3 dir = span / len;
    for (float s = t.step - carry; s <= len && covered < t.reach; s += t.step) {
      way.push_back({at + dir * s, dir});
      covered += t.step;
    }
    carry = std::fmod(carry + len, t.step);
    at = end;
  };
  // Off the path (pulling out of a bay towards where it joins the road), the way runs first from
  // the vehicle to the path, then along it.
  walkTo(nearest);
  for (size_t i = seg; i + 1 < path.size() && covered < t.reach; ++i) walkTo(Flat(path[i + 1].position));
  return way;
}

}  // namespace

WayAhead LookAhead(const std::vector<RoadUser>& users, const Vec3& position, float halfLength, float halfWidth,
                   const std::vector<PathPoint>& path, const WayAheadTuning& t) {
  WayAhead result;
  if (users.empty()) return result;
  const std::vector<WayPoint> way = Way(position, path, t);
  for (const RoadUser& u : users) {
    const float userSpeed = glm::length(Flat(u.velocity));
    const bool moving = userSpeed > t.moving;
    if (FlatDistance(u.position, position) >
        t.reach + u.halfLength + halfLength + (moving ? userSpeed * t.foresight : 0))
      continue;
    for (size_t k = 0; k < way.size(); ++k) {
      const WayPoint& w = way[k];
      // Wider of a user that is not waiting to be passed: the vehicle's body strays off its path
      // when it turns out of a bay.
      const float keep = halfWidth + (u.giving ? t.clearance : t.standClearance);
      const bool following = moving && glm::dot(Flat(u.velocity), w.direction) > t.alongCos * userSpeed;
      // Crossing the way or coming at it, it is waited for where it will be as well as where it is.
      const bool crossing = moving && !following && OutsideSweep(w.position, u, t.foresight) < keep;
      if (!crossing && OutsideBox(w.position, u) >= keep) continue;
      const Vec3 right(w.direction.z, 0, -w.direction.x);
      const float gap = float(k + 1) * t.step - halfLength - t.standGap;
      const float leader = following ? glm::dot(u.velocity, w.direction) : 0.0f;
      const float v = gap > 0 ? std::sqrt(leader * leader + 2 * t.decel * gap) : leader * 0.5f;
      // Pulled over and standing for this vehicle: pass it a little to the other side.
      const float side = glm::dot(u.position - w.position, right);
      const float away = side > 0 ? t.passShift : -t.passShift;
      if (u.giving && std::fabs(side) > kSideTell &&
          OutsideBox(w.position - right * away, u) >= halfWidth + t.clearance) {
        if (std::fabs(away) > std::fabs(result.shift)) result.shift = away;
        result.passSpeed = std::min(result.passSpeed, v);
        break;
      }
      // A person who stopped for the vehicle waits for it to go: it edges past at walking pace
      // and they step out of its way, rather than both waiting for ever.
      result.speed = std::min(result.speed, u.giving && u.stepsAside ? std::max(v, t.edgePast) : v);
      break;
    }
  }
  return result;
}

bool SomeoneBehind(const std::vector<RoadUser>& users, const Vec3& position, const Vec3& forward, float halfLength,
                   float halfWidth, float reach, const WayAheadTuning& t) {
  Vec3 back = -Flat(forward);
  if (glm::length(back) < 1e-4f) return false;
  back = glm::normalize(back);
  for (const RoadUser& u : users) {
    if (u.giving && u.stepsAside) continue;
    if (FlatDistance(u.position, position) > reach + halfLength + u.halfLength) continue;
    for (float s = halfLength; s <= halfLength + reach; s += t.step)
      if (OutsideBox(Flat(position) + back * s, u) < halfWidth + t.clearance) return true;
  }
  return false;
}

}  // namespace ll
