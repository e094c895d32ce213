// Orientation-angle conversions (heading about y, pitch about x, roll about z).
#include "platform/core/math.h"

#include <cmath>

namespace ll {

Quat QuatFromEuler(const Euler& e) {
  const Quat qy = glm::angleAxis(glm::radians(e.heading), Vec3(0, 1, 0));
  const Quat qx = glm::angleAxis(glm::radians(e.pitch), Vec3(1, 0, 0));
  const Quat qz = glm::angleAxis(glm::radians(e.roll), Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

float WrapDegrees(float a) {
  float w = std::fmod(a, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  // Values a hair below zero round up to 360 in float; keep the half-open range.
  if (w >= 360.0f || w < 0) w = 0;
  return w;
}

Euler EulerFromQuat(const Quat& q) {
  // R = Ry(heading) * Rx(pitch) * Rz(roll); m[c][r] is column c, row r in glm.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1];  // row 1, column 2 = -sin(pitch)
  Euler e;
  if (std::fabs(m12) < 0.999999f) {
    e.pitch = glm::degrees(std::asin(-m12));
    e.heading = glm::degrees(std::atan2(m[2][0], m[2][2]));
    e.roll = glm::degrees(std::atan2(m[0][1], m[1][1]));
  } else {
    // Looking straight up or down: fold the roll into the heading.
    e.pitch = m12 < 0 ? 90.0f : -90.0f;
    e.heading = glm::degrees(std::atan2(-m[0][2], m[0][0]));
    e.roll = 0;
  }
  e.pitch = WrapDegrees(e.pitch);
  e.heading = WrapDegrees(e.heading);
  e.roll = WrapDegrees(e.roll);
  return e;
}

Quat LookRotation(const Vec3& dir, const Vec3& up) {
  const float len = glm::length(dir);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = dir / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right (x), up (y), forward (z)
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace ll
