// Orientation angles as the game uses them: roll, then pitch, then heading; heading a faces
// (sin a, 0, cos a); angles read back in [0, 360).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/math.h"

namespace ll {
namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

TEST(OrientationTest, HeadingFacesAlongSinCos) {
  for (float a : {0.0f, 30.0f, 90.0f, 180.0f, 250.0f, -45.0f}) {
    Vec3 f = QuatFromEuler({0, a, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, std::sin(a * kDeg), 1e-5) << a;
    EXPECT_NEAR(f.y, 0, 1e-5) << a;
    EXPECT_NEAR(f.z, std::cos(a * kDeg), 1e-5) << a;
  }
}

TEST(OrientationTest, RollThenPitchThenHeading) {
  Euler e{20, 70, 35};
  Quat expected = glm::angleAxis(e.heading * kDeg, Vec3(0, 1, 0)) * glm::angleAxis(e.pitch * kDeg, Vec3(1, 0, 0)) *
                  glm::angleAxis(e.roll * kDeg, Vec3(0, 0, 1));
  Quat q = QuatFromEuler(e);
  EXPECT_NEAR(std::fabs(glm::dot(q, expected)), 1, 1e-5);
}

TEST(OrientationTest, AnglesReadBackWrappedIntoZeroTo360) {
  struct Case {
    Euler in, out;
  } cases[] = {
      {{0, -90, 0}, {0, 270, 0}},
      {{10, 400, 0}, {10, 40, 0}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, 0, -10}, {0, 0, 350}},
      {{15, 200, 5}, {15, 200, 5}},
  };
  for (auto& c : cases) {
    Euler e = EulerFromQuat(QuatFromEuler(c.in));
    for (float v : {e.pitch, e.heading, e.roll}) {
      EXPECT_GE(v, 0);
      EXPECT_LT(v, 360);
    }
    // Compare as rotations: near 0 and near 360 are the same angle.
    auto close = [](float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)) < 1e-2f; };
    EXPECT_TRUE(close(e.pitch, c.out.pitch) && close(e.heading, c.out.heading) && close(e.roll, c.out.roll))
        << c.in.pitch << " " << c.in.heading << " " << c.in.roll << " read back as " << e.pitch << " " << e.heading
        << " " << e.roll;
  }
}

}  // namespace
}  // namespace ll
