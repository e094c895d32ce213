// The route's ribbon: level, facing up (the renderer culls back faces), as wide as asked along
// straight stretches and mitred at corners, its u running to 1 where it is cut.
#include "platform/render/ribbon_mesh.h"

#include <gtest/gtest.h>

namespace ll {

TEST(RibbonMesh, FacesUpKeepsItsWidthAndEndsWhereItsFadeEnds) {
  // North 20 m, then a right-angle turn east for 30 m.
  const std::vector<Vec3> line = {Vec3(0, 0.3f, 0), Vec3(0, 0, 20), Vec3(30, 1, 20)};
  const RibbonStyle style{.halfWidth = 1, .height = 0.1f, .length = 35};
  MeshData m = BuildRibbon(line, style);
  ASSERT_EQ(m.vertices.size(), 6u);  // the corner, and the end cut 15 m along the second stretch
  ASSERT_EQ(m.indices.size(), 12u);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 &a = m.vertices[m.indices[t]].position, &b = m.vertices[m.indices[t + 1]].position,
               &c = m.vertices[m.indices[t + 2]].position;
    EXPECT_GT(glm::cross(b - a, c - a).y, 0) << "triangle " << t / 3 << " faces down";
  }
  for (const MeshVertex& v : m.vertices) EXPECT_FLOAT_EQ(v.position.y, style.height);
  // Square across the start, mitred at the corner (half diagonal of the two lanes' square).
  EXPECT_NEAR(glm::distance(m.vertices[0].position, m.vertices[1].position), 2, 1e-4);
  EXPECT_NEAR(glm::distance(m.vertices[2].position, m.vertices[3].position), 2 * std::sqrt(2.0f), 1e-3);
  // Cut at 35 m: u is 1 there, and 20 / 35 at the corner.
  EXPECT_NEAR(m.vertices[4].position.x, 15, 1e-3);
  EXPECT_NEAR(m.vertices[2].uv.x, 20.0f / 35, 1e-5);
  EXPECT_NEAR(m.vertices[5].uv.x, 1, 1e-5);

  EXPECT_TRUE(BuildRibbon({Vec3(1, 0, 1)}, style).indices.empty());
  EXPECT_TRUE(BuildRibbon({Vec3(1, 0, 1), Vec3(1, 2, 1.01f)}, style).indices.empty());  // one place
}

}  // namespace ll
