// Building a ribbon: one pair of vertices at each corner, pushed out along the corner's mitre.
#include "platform/render/ribbon_mesh.h"

#include <algorithm>

namespace ll {

namespace {

constexpr float kMinStep = 0.05f;   // metres: points closer than this to the one before are skipped
constexpr float kMaxMitre = 2;      // a hairpin's corner stretches at most this many half widths
const Vec3 kUp(0, 1, 0);

Vec3 FlatDirection(const Vec3& from, const Vec3& to) {
  Vec3 d(to.x - from.x, 0, to.z - from.z);
  float l = glm::length(d);
  return l > 1e-6f ? d / l : Vec3(0);
}
// The right-hand side of travel along d (heading a faces (sin a, 0, cos a), its right is
// (cos a, 0, -sin a)).
Vec3 RightOf(const Vec3& d) { return Vec3(d.z, 0, -d.x); }

}  // namespace

MeshData BuildRibbon(const std::vector<Vec3>& points, const RibbonStyle& style) {
  // The points drawn: distinct in the ground plane, cut where the band ends.
  std::vector<Vec3> line;
  std::vector<float> along;
  for (const Vec3& p : points) {
    Vec3 q(p.x, style.height, p.z);
    if (!line.empty()) {
      float step = glm::length(q - line.back());
      if (step < kMinStep) continue;
      if (along.back() + step >= style.length) {
        line.push_back(line.back() + (q - line.back()) * ((style.length - along.back()) / step));
        along.push_back(style.length);
        break;
      }
      along.push_back(along.back() + step);
    } else {
      along.push_back(0);
    }
    line.push_back(q);
  }
  MeshData m;
  if (line.size() < 2) return m;
  const float uPerMetre = style.length > 0 ? 1 / style.length : 0;
  for (size_t i = 0; i < line.size(); ++i) {
    Vec3 in = i > 0 ? FlatDirection(line[i - 1], line[i]) : Vec3(0);
    Vec3 out = i + 1 < line.size() ? FlatDirection(line[i], line[i + 1]) : Vec3(0);
    Vec3 side = RightOf(glm::length(in + out) > 1e-4f ? glm::normalize(in + out) : out);
    float mitre = std::clamp(1 / std::max(glm::dot(side, RightOf(i > 0 ? in : out)), 1e-3f), 1.0f, kMaxMitre);
    Vec3 offset = side * (style.halfWidth * mitre);
    float u = std::min(along[i] * uPerMetre, 1.0f);
    m.vertices.push_back({line[i] - offset, kUp, {u, 0}});
    m.vertices.push_back({line[i] + offset, kUp, {u, 1}});
  }
  // Counter-clockwise seen from above: left, next left, next right; left, next right, right.
  for (uint32_t i = 0; i + 1 < uint32_t(line.size()); ++i) {
    uint32_t l = 2 * i, r = 2 * i + 1, nl = 2 * i + 2, nr = 2 * i + 3;
    m.indices.insert(m.indices.end(), {l, nl, nr, l, nr, r});
  }
  return m;
}

}  // namespace ll
