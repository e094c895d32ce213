// View-frustum culling: the six planes of a camera's view-projection and a sphere test, so the
// window backend sends only what a camera can see.
#pragma once

#include <array>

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

// A sphere around a unit-cube mesh drawn with `model`.
inline void BoundingSphere(const Mat4& model, Vec3& centre, float& radius) {
  centre = Vec3(model[3]);
  float s = glm::max(glm::length(Vec3(model[0])), glm::max(glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))));
  radius = 0.8660254f * s;  // half the unit cube's diagonal
}

}  // namespace ll
