// Boxes standing on the ground, seen from above: how far a point lies outside one. Cars, the
// player's vehicle and people all take up the road this way.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace ll {

inline Vec3 FlatOf(const Vec3& v) { return Vec3(v.x, 0, v.z); }
// The right-hand side of a direction on the ground (x east, z north: north's right is east).
inline Vec3 RightOfFlat(const Vec3& d) { return Vec3(d.z, 0, -d.x); }

// The ground-plane distance from `p` to a box at `centre` facing `forward` (0 inside).
inline float OutsideBox(const Vec3& p, const Vec3& centre, const Vec3& forward, float halfLength, float halfWidth) {
  Vec3 d = FlatOf(p - centre);
  Vec3 f = FlatOf(forward);
  f = glm::length(f) > 1e-4f ? glm::normalize(f) : Vec3(0, 0, 1);
  float along = std::max(std::fabs(glm::dot(d, f)) - halfLength, 0.0f);
  float side = std::max(std::fabs(glm::dot(d, RightOfFlat(f))) - halfWidth, 0.0f);
  return std::sqrt(along * along + side * side);
}

}  // namespace ll
