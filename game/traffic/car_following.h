// How a town driver speeds up and slows down: the intelligent driver model. One rule covers
// the open road, the car ahead, a red light (its stop line stands in for a car that waits there)
// and a person on the road; it never runs into what it follows when the step is small.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace ll {

struct FollowingTuning {
  float accel = 1.4f;         // m/s^2 at most when setting off
  float comfortBrake = 2.0f;  // m/s^2 it likes to brake at
  float maxBrake = 8.0f;      // m/s^2 it can brake at
  float timeGap = 1.2f;       // seconds kept to the car ahead
  float jamGap = 2.0f;        // metres kept when standing
  float exponent = 4;
};

// The acceleration of a car at `speed` wanting `wanted` (m/s), with `gap` metres of free road
// to what it follows, which moves at `leaderSpeed` (no leader: an infinite gap).
inline float FollowingAccel(const FollowingTuning& t, float speed, float wanted,
                            float gap = std::numeric_limits<float>::infinity(), float leaderSpeed = 0) {
  float free = wanted > 0.01f ? 1 - std::pow(std::max(speed, 0.0f) / wanted, t.exponent) : (speed > 0.01f ? -1 : 0);
  float interaction = 0;
  if (std::isfinite(gap)) {
    float approach = speed - leaderSpeed;
    float desired =
        t.jamGap + std::max(0.0f, speed * t.timeGap + speed * approach / (2 * std::sqrt(t.accel * t.comfortBrake)));
    float s = std::max(gap, 0.1f);
    interaction = (desired / s) * (desired / s);
  }
  return std::clamp(t.accel * (free - interaction), -t.maxBrake, t.accel);
}

}  // namespace ll
