// People from primitives, without a window: a figure stands on its soles and reaches its height
// whatever its build, keeps a foot on the ground through the walk while its step lengthens with
// the stride, lies flat on its back (not in the ground) once fallen, and sits with its thighs
// forward; the walk cycle follows the ground covered.
#include "platform/render/figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/primitive_meshes.h"

namespace ll {

namespace {

struct Extent {
  Vec3 low{1e9f}, high{-1e9f};
};

// The box around a part as drawn (its mesh's vertices), and around the whole figure.
Extent Around(const FigurePart& part) {
  static const MeshData meshes[] = {BuildPrimitiveMesh("box"), BuildPrimitiveMesh("sphere"),
                                    BuildPrimitiveMesh("capsule")};
  Extent e;
  for (const MeshVertex& v : meshes[int(part.mesh)].vertices) {
    const Vec3 p = Vec3(part.local * Vec4(v.position, 1));
    e.low = glm::min(e.low, p), e.high = glm::max(e.high, p);
  }
  return e;
}

Extent Around(const Figure& figure) {
  FigureParts parts;
  PoseFigure(figure, parts);
  Extent all;
  for (const FigurePart& part : parts) {
    const Extent e = Around(part);
    all.low = glm::min(all.low, e.low), all.high = glm::max(all.high, e.high);
  }
  return all;
}

Vec3 CentreOf(const FigurePart& part) { return Vec3(part.local[3]); }

constexpr float kPi = 3.14159265f;
// The parts' order: hips, trunk, neck, head, hair, left arm (2), right arm (2), left leg (2), left
// shoe, right leg (2), right shoe.
constexpr int kHead = 3, kLeftShoe = 11, kRightShoe = 14, kLeftThigh = 9;

}  // namespace

TEST(Figure, StandsOnItsSolesAndReachesItsHeightWhateverItsBuild) {
  for (float height : {1.55f, 1.75f, 1.9f})
    for (float breadth : {0.86f, 1.0f, 1.27f}) {
      SCOPED_TRACE(std::to_string(height) + " m, build " + std::to_string(breadth));
      Figure f;
      f.height = height, f.breadth = breadth;
      const Extent e = Around(f);
      EXPECT_NEAR(e.low.y, 0, 0.005f);
      EXPECT_NEAR(e.high.y, height, 0.03f * height);
      EXPECT_NEAR(e.low.x, -e.high.x, 1e-4f) << "left and right alike";
      EXPECT_LT(e.high.x, 0.25f * height * breadth) << "arms by the sides";
    }
}

TEST(Figure, KeepsAFootOnTheGroundThroughTheWalkAndStepsFurtherWithALongerStride) {
  float lastStep = -1;
  for (float stride : {0.0f, 0.5f, 1.0f, 1.4f}) {
    SCOPED_TRACE("stride " + std::to_string(stride));
    Figure f;
    f.stride = stride;
    float widest = 0;
    for (int i = 0; i < 32; ++i) {
      f.walkPhase = 2 * kPi * float(i) / 32;
      EXPECT_NEAR(Around(f).low.y, 0, 0.01f) << "phase " << f.walkPhase;
      FigureParts parts;
      PoseFigure(f, parts);
      widest = std::max(widest, std::fabs(CentreOf(parts[kLeftShoe]).z - CentreOf(parts[kRightShoe]).z));
    }
    if (stride == 0) EXPECT_NEAR(widest, 0, 1e-4f) << "feet together standing";
    EXPECT_GT(widest, lastStep);
    lastStep = widest;
  }
  EXPECT_GT(lastStep, 0.5f) << "a full stride is a real step";
}

TEST(Figure, LiesFlatOnItsBackOnceFallenAndSitsWithItsThighsForward) {
  Figure f;
  f.fall = 1;
  const Extent lying = Around(f);
  EXPECT_GE(lying.low.y, -0.01f) << "not in the ground";
  EXPECT_LT(lying.high.y, 0.45f) << "flat";
  FigureParts parts;
  PoseFigure(f, parts);
  EXPECT_LT(CentreOf(parts[kHead]).z, -1.2f) << "fallen back, away from what it faced";

  Figure halfway;
  halfway.fall = 0.5f;
  EXPECT_GE(Around(halfway).low.y, -0.01f);

  Figure seated;
  seated.seated = true;
  PoseFigure(seated, parts);
  const Extent thigh = Around(parts[kLeftThigh]);
  EXPECT_GT(thigh.high.z - thigh.low.z, 0.3f) << "thighs forward";
  EXPECT_LT(Around(seated).high.y, f.height - 0.3f);
  EXPECT_NEAR(Around(seated).low.y, 0, 0.01f);
}

TEST(Figure, TheWalkFollowsTheGroundCovered) {
  auto walk = [](Figure& f, float speed, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) AdvanceWalk(f, speed / 60, 1.0f / 60);
  };
  Figure slow, fast;
  walk(slow, 1.2f, 2);
  walk(fast, 3.0f, 2);
  EXPECT_NEAR(slow.stride, 0.8f, 0.05f);
  EXPECT_GT(fast.stride, 1.3f);
  // Standing still, the legs come together within a second.
  walk(fast, 0, 1);
  EXPECT_LT(fast.stride, 0.01f);
  // A placing far away is no walk; walking back turns the cycle back.
  Figure f;
  AdvanceWalk(f, 20, 1.0f / 60);
  EXPECT_EQ(f.walkPhase, 0);
  AdvanceWalk(f, 0.05f, 1.0f / 60);
  const float ahead = f.walkPhase;
  AdvanceWalk(f, -0.05f, 1.0f / 60);
  EXPECT_GT(ahead, 0);
  EXPECT_NEAR(std::remainder(f.walkPhase, 2 * kPi), 0, 1e-4f) << "back from " << ahead;
}

}  // namespace ll
