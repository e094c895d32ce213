// Frustum planes from a view-projection matrix (rows of clip space added and subtracted).
#include "platform/render/frustum.h"

namespace ll {

Frustum::Frustum(const Mat4& m) {
  Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (auto& p : planes_) {
    float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
}

bool Frustum::MayContain(const Vec3& centre, float radius) const {
  for (const auto& p : planes_)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

}  // namespace ll
