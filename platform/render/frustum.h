// View-frustum culling: the six planes of a camera's view-projection and a sphere test, so the
// window backend sends only what a camera can see.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/math.h"

namespace ll {

class Frustum {
 public:
  // The planes of clip space -w <= x, y, z <= w taken back through `viewProjection`.
  explicit Frustum(const Mat4& viewProjection);
  // False only when the sphere lies wholly outside one plane.
  bool MayContain(const Vec3& centre, float radius) const;

 private:
  std::array<Vec4, 6> planes_;  // xyz inward normal, w distance; normalised
};

// A sphere around a unit-cube mesh drawn with `model`: tight for a rotated and scaled cube (its
// half diagonal), still covering one a parent's scale has sheared. A road 250 m long and 10 wide
// gets 125 m, not the 216 m a sphere sized by the longest side would.
inline void BoundingSphere(const Mat4& model, Vec3& centre, float& radius) {
  centre = Vec3(model[3]);
  Vec3 a(model[0]), b(model[1]), c(model[2]);
  // The farthest corner is |+-a +-b +-c| / 2; its square is at most this.
  float squared = glm::dot(a, a) + glm::dot(b, b) + glm::dot(c, c) +
                  2 * (std::fabs(glm::dot(a, b)) + std::fabs(glm::dot(a, c)) + std::fabs(glm::dot(b, c)));
  radius = 0.5f * std::sqrt(squared);
}

// How far `point` lies outside the unit cube drawn with `model` (0 inside), never more than the
// true distance, so a test against a light's range never misses what it reaches: exact for a
// rotated and scaled cube, the distance to the farthest of its bounding slabs for a sheared one.
inline float DistanceOutside(const Mat4& model, const Vec3& point) {
  Vec3 axes[3] = {Vec3(model[0]), Vec3(model[1]), Vec3(model[2])};
  Vec3 units[3];
  for (int i = 0; i < 3; ++i) {
    float length = glm::length(axes[i]);
    if (length < 1e-6f) return 0;  // flattened to nothing: treat as reached
    units[i] = axes[i] / length;
  }
  bool square = std::fabs(glm::dot(units[0], units[1])) < 1e-3f && std::fabs(glm::dot(units[0], units[2])) < 1e-3f &&
                std::fabs(glm::dot(units[1], units[2])) < 1e-3f;
  Vec3 d = point - Vec3(model[3]);
  float squared = 0, largest = 0;
  for (const Vec3& u : units) {
    // The cube's half width along u, for any shear.
    float half = 0.5f * (std::fabs(glm::dot(axes[0], u)) + std::fabs(glm::dot(axes[1], u)) + std::fabs(glm::dot(axes[2], u)));
    float out = std::max(std::fabs(glm::dot(d, u)) - half, 0.0f);
    squared += out * out;
    largest = std::max(largest, out);
  }
  return square ? std::sqrt(squared) : largest;
}

}  // namespace ll
