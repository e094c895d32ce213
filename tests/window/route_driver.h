// A driver for window tests that plays as a player does: it looks at the route line the game
// draws (the route's points), its own vehicle and the speedometer, and answers with the keys to
// hold, W and S for the pedals, A and D to steer. Nothing else of the game reaches it.
#pragma once

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ll {

struct RouteView {
  std::vector<Vec3> points;  // from the vehicle to the target, along the roads
  float length = 0;          // metres along the points
};

class RouteDriver {
 public:
  // Tunables: how far ahead along the line the driver aims, the cruising speed, how sharply it
  // takes corners, and where it stops.
  static constexpr float kLookAhead = 7.0f;
  static constexpr float kCruiseKmh = 40.0f;
  static constexpr float kCornerKmh = 15.0f;
  static constexpr float kSteerDeadDeg = 3.0f;
  static constexpr float kStopShort = 2.0f;   // metres of the line left when it wants to stand still
  static constexpr float kBrakeDecel = 3.0f;  // m/s² it plans its stop with

  // The keys to hold for this glance at the route; `forward` is the vehicle's nose.
  std::set<std::string> Keys(const RouteView& route, Vec3 position, Vec3 forward, float speedKmh) const {
    std::set<std::string> keys;
    if (route.points.size() < 2) return StopKeys(speedKmh);
    const Vec3 aim = PointAhead(route.points, position, kLookAhead);
    const float turn = SignedAngleDeg(forward, aim - position);
    if (std::fabs(turn) > kSteerDeadDeg) keys.insert(turn > 0 ? "D" : "A");

    const float left = std::max(0.0f, route.length - kStopShort);
    const float stopKmh = std::sqrt(2 * kBrakeDecel * left) * 3.6f;
    float want = std::min(kCruiseKmh, stopKmh);
    if (std::fabs(turn) > 25) want = std::min(want, kCornerKmh);
    if (left <= 0) return StopKeys(speedKmh);
    if (speedKmh < want - 1)
      keys.insert("W");
    else if (speedKmh > want + 4)
      keys.insert("S");
    return keys;
  }

  // Brakes to a standstill, then lets go so that the brake never turns into reverse.
  static std::set<std::string> StopKeys(float speedKmh) {
    if (speedKmh > 1) return {"S"};
    return {};
  }
  // The angle from `a` to `b` seen from above, degrees; positive turns right (towards +x of a
  // vehicle facing +z).
  static float SignedAngleDeg(Vec3 a, Vec3 b) {
    const float ang = std::atan2(a.x, a.z) - std::atan2(b.x, b.z);
    return -std::remainder(ang, 2 * 3.14159265f) * 180 / 3.14159265f;
  }
  // The point `ahead` metres along the line past the point of it nearest the vehicle.
  static Vec3 PointAhead(const std::vector<Vec3>& pts, Vec3 at, float ahead) {
    size_t best = 0;
    float bestD = 1e30f, bestT = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      Vec3 a = pts[i], b = pts[i + 1], ab = b - a;
      ab.y = 0;
      Vec3 ap = at - a;
      ap.y = 0;
      float len2 = glm::dot(ab, ab);
      float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
      Vec3 d = ap - ab * t;
      if (float dd = glm::dot(d, d); dd < bestD) bestD = dd, best = i, bestT = t;
    }
    Vec3 p = glm::mix(pts[best], pts[best + 1], bestT);
    for (size_t i = best + 1; i < pts.size(); ++i) {
      float step = glm::distance(p, pts[i]);
      if (step >= ahead) return p + (pts[i] - p) * (ahead / step);
      ahead -= step;
      p = pts[i];
    }
    return pts.back();
  }
};

}  // namespace ll
