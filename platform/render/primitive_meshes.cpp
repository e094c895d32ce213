// Building the primitive meshes: box, plane, cylinder, wheel, cone, sphere, capsule and arrow.
#include "platform/render/primitive_meshes.h"

#include <cmath>
#include <functional>

namespace ll {

namespace {

// Facets around round meshes, near and far: enough to read as round at driving distance, few
// enough for a software rasteriser drawing a city of them; a far mesh covers a few pixels.
struct RoundFacets {
  int segments, sphereRings;
};
constexpr RoundFacets kNearFacets{8, 5}, kFarFacets{6, 4};
constexpr float kPi = 3.14159265358979f;
constexpr float kArrowShaftRadius = 0.12f;
constexpr float kArrowHeadRadius = 0.35f;
constexpr float kArrowHeadStart = 0.05f;  // z where the head begins; the shaft starts at -0.5

void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  uint32_t base = uint32_t(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

MeshData Plane() {
  MeshData m;
  AddQuad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

// A surface of revolution about y: `profile` gives (radius, y) at t in 0..1 from bottom to top,
// with the normal's (outward, up) parts.
void AddRevolution(MeshData& m, int rings, int segments, const std::function<void(float, Vec2&, Vec2&)>& profile) {
  uint32_t base = uint32_t(m.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    Vec2 p, n;
    profile(float(r) / float(rings), p, n);
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * float(s) / float(segments);
      Vec3 dir(std::sin(a), 0, std::cos(a));
      m.vertices.push_back({Vec3(dir.x * p.x, p.y, dir.z * p.x), glm::normalize(Vec3(dir.x * n.x, n.y, dir.z * n.x)),
                            {float(s) / float(segments), float(r) / float(rings)}});
    }
  }
  const uint32_t row = uint32_t(segments) + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(MeshData& m, float y, float radius, float facing, int segments) {
  uint32_t centre = uint32_t(m.vertices.size());
  Vec3 n(0, facing, 0);
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * float(s) / float(segments);
    m.vertices.push_back({{std::sin(a) * radius, y, std::cos(a) * radius}, n, {0.5f + std::sin(a) / 2, 0.5f + std::cos(a) / 2}});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = centre + 1 + s, b = a + 1;
    if (facing > 0) m.indices.insert(m.indices.end(), {centre, a, b});
    else m.indices.insert(m.indices.end(), {centre, b, a});
  }
}

MeshData Cylinder(const RoundFacets& f) {
  MeshData m;
  AddRevolution(m, 1, f.segments, [](float t, Vec2& p, Vec2& n) { p = {0.5f, t - 0.5f}, n = {1, 0}; });
  AddDisc(m, 0.5f, 0.5f, 1, f.segments);
  AddDisc(m, -0.5f, 0.5f, -1, f.segments);
  return m;
}

MeshData Cone(const RoundFacets& f) {
  MeshData m;
  const float slope = 0.5f;  // radius 0.5 over height 1
  AddRevolution(m, 1, f.segments,
                [&](float t, Vec2& p, Vec2& n) { p = {0.5f * (1 - t), t - 0.5f}, n = glm::normalize(Vec2(1, slope)); });
  AddDisc(m, -0.5f, 0.5f, -1, f.segments);
  return m;
}

MeshData Sphere(const RoundFacets& f) {
  MeshData m;
  AddRevolution(m, f.sphereRings, f.segments, [](float t, Vec2& p, Vec2& n) {
    float phi = kPi * (t - 0.5f);
    n = {std::cos(phi), std::sin(phi)};
    p = n * 0.5f;
  });
  return m;
}

// Hemispherical ends squeezed into a quarter of the height each, a straight middle half.
MeshData Capsule(const RoundFacets& f) {
  MeshData m;
  AddRevolution(m, f.sphereRings, f.segments, [](float t, Vec2& p, Vec2& n) {
    float phi = kPi * (t - 0.5f);
    n = {std::cos(phi), std::sin(phi)};
    float y = 0.25f * n.y + (t < 0.5f ? -0.25f : 0.25f);
    p = {0.5f * n.x, y};
  });
  return m;
}

MeshData Transformed(MeshData m, const Mat4& t) {
  Mat4 normal = glm::transpose(glm::inverse(t));
  for (auto& v : m.vertices) {
    v.position = Vec3(t * Vec4(v.position, 1));
    v.normal = glm::normalize(Vec3(normal * Vec4(v.normal, 0)));
  }
  return m;
}

void Append(MeshData& into, const MeshData& part) {
  uint32_t base = uint32_t(into.vertices.size());
  into.vertices.insert(into.vertices.end(), part.vertices.begin(), part.vertices.end());
  for (uint32_t i : part.indices) into.indices.push_back(base + i);
}

// A wheel rolls about x: the cylinder laid on its side.
MeshData Wheel(const RoundFacets& f) { return Transformed(Cylinder(f), glm::rotate(Mat4(1), kPi / 2, Vec3(0, 0, 1))); }

// Points along +z: a round shaft and a cone head.
MeshData Arrow(const RoundFacets& f) {
  const Mat4 alongZ = glm::rotate(Mat4(1), kPi / 2, Vec3(1, 0, 0));
  float shaftLength = kArrowHeadStart + 0.5f;
  MeshData m = Transformed(Cylinder(f), glm::translate(Mat4(1), Vec3(0, 0, -0.5f + shaftLength / 2)) * alongZ *
                                           glm::scale(Mat4(1), Vec3(2 * kArrowShaftRadius, shaftLength, 2 * kArrowShaftRadius)));
  float headLength = 0.5f - kArrowHeadStart;
  Append(m, Transformed(Cone(f), glm::translate(Mat4(1), Vec3(0, 0, kArrowHeadStart + headLength / 2)) * alongZ *
                                    glm::scale(Mat4(1), Vec3(2 * kArrowHeadRadius, headLength, 2 * kArrowHeadRadius))));
  return m;
}

}  // namespace

const std::vector<std::string>& PrimitiveMeshNames() {
  static const std::vector<std::string> kNames = {"box", "plane", "cylinder", "wheel", "cone", "sphere", "capsule", "arrow"};
  return kNames;
}

MeshData BuildPrimitiveMesh(const std::string& name, MeshDetail detail) {
  const RoundFacets& f = detail == MeshDetail::Far ? kFarFacets : kNearFacets;
  if (name == "plane") return Plane();
  if (name == "cylinder") return Cylinder(f);
  if (name == "wheel") return Wheel(f);
  if (name == "cone") return Cone(f);
  if (name == "sphere") return Sphere(f);
  if (name == "capsule") return Capsule(f);
  if (name == "arrow") return Arrow(f);
  return Box();
}

}  // namespace ll
