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

// The unit direction of `forward` on the ground (north when it has none there).
inline Vec3 UnitFlat(const Vec3& forward) {
  const Vec3 f = FlatOf(forward);
  return glm::length(f) > 1e-4f ? glm::normalize(f) : Vec3(0, 0, 1);
}

// The ground-plane distance from `p` to a box at `centre` facing `unitForward` (UnitFlat's), 0 inside.
inline float OutsideUnitBox(const Vec3& p, const Vec3& centre, const Vec3& unitForward, float halfLength,
                            float halfWidth) {
  Vec3 d = FlatOf(p - centre);
  float along = std::max(std::fabs(glm::dot(d, unitForward)) - halfLength, 0.0f);
  float side = std::max(std::fabs(glm::dot(d, RightOfFlat(unitForward))) - halfWidth, 0.0f);
  return std::sqrt(along * along + side * side);
}

// The ground-plane distance from `p` to a box at `centre` facing `forward` (0 inside).
inline float OutsideBox(const Vec3& p, const Vec3& centre, const Vec3& forward, float halfLength, float halfWidth) {
  return OutsideUnitBox(p, centre, UnitFlat(forward), halfLength, halfWidth);
}

// Whether two boxes standing on the ground (centre, facing, half length and half width) come
// nearer each other than `margin`, by the separating axes of their sides.
inline bool BoxesMeet(const Vec3& centreA, const Vec3& forwardA, float halfLengthA, float halfWidthA,
                      const Vec3& centreB, const Vec3& forwardB, float halfLengthB, float halfWidthB, float margin) {
  const Vec3 fa = UnitFlat(forwardA), fb = UnitFlat(forwardB);
  const Vec3 ra = RightOfFlat(fa), rb = RightOfFlat(fb);
  const Vec3 d = FlatOf(centreB - centreA);
  for (const Vec3& axis : {fa, ra, fb, rb}) {
    const float reachA = halfLengthA * std::fabs(glm::dot(fa, axis)) + halfWidthA * std::fabs(glm::dot(ra, axis));
    const float reachB = halfLengthB * std::fabs(glm::dot(fb, axis)) + halfWidthB * std::fabs(glm::dot(rb, axis));
    if (std::fabs(glm::dot(d, axis)) > reachA + reachB + margin) return false;
  }
  return true;
}

}  // namespace ll
