// The primitive meshes and frustum culling, without a window: every mesh faces outward (the
// renderer culls back faces, so a turned triangle would vanish) and fits the unit cube the
// renderer's bounding sphere assumes; the frustum keeps what a camera sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/frustum.h"
#include "platform/render/primitive_meshes.h"

namespace ll {

TEST(PrimitiveMeshes, EveryMeshFitsTheUnitCubeAndFacesOutwardAtBothLevelsOfDetail) {
  for (MeshDetail detail : {MeshDetail::Near, MeshDetail::Far})
  for (const std::string& name : PrimitiveMeshNames()) {
    SCOPED_TRACE(name + (detail == MeshDetail::Far ? " (far)" : " (near)"));
    MeshData m = BuildPrimitiveMesh(name, detail);
    // The far mesh is the cheaper one.
    EXPECT_LE(m.indices.size(), BuildPrimitiveMesh(name, MeshDetail::Near).indices.size());
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 centroid(0);
    for (const auto& v : m.vertices) {
      EXPECT_LE(glm::max(glm::abs(v.position.x), glm::max(glm::abs(v.position.y), glm::abs(v.position.z))), 0.5f + 1e-4f);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      centroid += v.position;
    }
    centroid /= float(m.vertices.size());
    int inward = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
           c = m.vertices[m.indices[i + 2]].position;
      Vec3 n = glm::cross(b - a, c - a);
      if (glm::length(n) < 1e-6f) continue;  // a pole's sliver
      // The winding's normal agrees with the stored normals (the shading and culling agree) ...
      Vec3 stored = m.vertices[m.indices[i]].normal + m.vertices[m.indices[i + 1]].normal + m.vertices[m.indices[i + 2]].normal;
      EXPECT_GT(glm::dot(n, stored), 0) << "triangle " << i / 3;
      // ... and, for the closed convex meshes, points away from the middle.
      if (name != "arrow" && name != "plane" && glm::dot(n, (a + b + c) / 3.0f - centroid) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(PrimitiveMeshes, AnUnknownNameDrawsTheBox) {
  EXPECT_EQ(BuildPrimitiveMesh("teapot").indices.size(), BuildPrimitiveMesh("box").indices.size());
}

TEST(Frustum, KeepsWhatTheCameraSeesAndDropsWhatIsBehindOrBeside) {
  Mat4 view = glm::lookAt(Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0));
  Frustum f(glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f) * view);
  struct Case {
    Vec3 centre;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {{0, 0, -10}, 1, true},     // straight ahead
      {{0, 0, 10}, 1, false},     // behind
      {{0, 0, -150}, 1, false},   // past the far plane
      {{40, 0, -10}, 1, false},   // far to the side
      {{9, 0, -10}, 5, true},     // outside the side plane's centre but overlapping it
      {{0, 0, 0.5f}, 1, true},    // round the eye: overlaps the near plane
  };
  for (const Case& c : cases) EXPECT_EQ(f.MayContain(c.centre, c.radius), c.seen) << c.centre.x << " " << c.centre.z;
}

TEST(Frustum, TheBoundingSphereAndTheDistanceOutsideHoldForRotatedScaledAndShearedMeshes) {
  const Mat4 rotated = glm::rotate(Mat4(1), 0.7f, glm::normalize(Vec3(1, 2, 3)));
  struct Case {
    const char* name;
    Mat4 model;
    bool sheared;
  } cases[] = {
      {"moved and scaled", glm::translate(Mat4(1), Vec3(5, 1, -3)) * glm::scale(Mat4(1), Vec3(4, 1, 2)), false},
      {"a long thin road", glm::translate(Mat4(1), Vec3(0, 0.01f, 0)) * glm::scale(Mat4(1), Vec3(10, 0.02f, 250)), false},
      {"rotated", glm::translate(Mat4(1), Vec3(-2, 0, 7)) * rotated * glm::scale(Mat4(1), Vec3(3, 0.5f, 6)), false},
      {"sheared by a parent's scale", glm::scale(Mat4(1), Vec3(5, 1, 1)) * rotated * glm::scale(Mat4(1), Vec3(1, 2, 1)), true},
  };
  const std::vector<Vec3> probes = {{0, 0, 0}, {30, 2, -1}, {4, 8, 150}, {-9, -3, 2}, {6, 0.5f, -4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 centre;
    float radius;
    BoundingSphere(c.model, centre, radius);
    EXPECT_EQ(centre, Vec3(c.model[3]));
    float farthest = 0;
    std::vector<Vec3> corners;
    for (const auto& v : BuildPrimitiveMesh("box").vertices) {
      Vec3 corner = Vec3(c.model * Vec4(v.position, 1));
      corners.push_back(corner);
      farthest = std::max(farthest, glm::length(corner - centre));
    }
    EXPECT_LE(farthest, radius + 1e-3f);
    if (!c.sheared) {
      EXPECT_NEAR(radius, farthest, 1e-3f) << "a rotated, scaled cube's sphere is its half diagonal";
    }
    // Never farther than the nearest corner, and 0 at the centre.
    EXPECT_EQ(DistanceOutside(c.model, centre), 0.0f);
    for (const Vec3& p : probes) {
      float nearestCorner = 1e9f;
      for (const Vec3& corner : corners) nearestCorner = std::min(nearestCorner, glm::length(corner - p));
      EXPECT_LE(DistanceOutside(c.model, p), nearestCorner + 1e-3f) << p.x << " " << p.y << " " << p.z;
    }
  }
  // Exact beside an unrotated box: 3 m past the end of a 10 m one.
  EXPECT_NEAR(DistanceOutside(glm::scale(Mat4(1), Vec3(10, 1, 1)), Vec3(8, 0, 0)), 3.0f, 1e-4f);
}

}  // namespace ll
