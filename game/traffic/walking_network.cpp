// Building the walking network from the lanes' crossings and the road graph.
#include "game/traffic/walking_network.h"

namespace ll {

namespace {
constexpr float kSameCorner = 0.5f;
constexpr float kCheckStep = 0.5f;  // metres between the points of a stretch looked at
Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }
}  // namespace

int WalkingNetwork::Corner(const Vec3& p) {
  for (size_t i = 0; i < corners_.size(); ++i)
    if (glm::length(Flat(corners_[i] - p)) < kSameCorner) return int(i);
  corners_.push_back(Flat(p));
  at_.emplace_back();
  return int(corners_.size()) - 1;
}

void WalkingNetwork::Join(int a, int b, int crossing, const Vec3& away) {
  WalkEdge e{a, b, crossing, away, glm::length(corners_[size_t(b)] - corners_[size_t(a)])};
  at_[size_t(a)].push_back(int(edges_.size()));
  at_[size_t(b)].push_back(int(edges_.size()));
  edges_.push_back(e);
}

WalkingNetwork::WalkingNetwork(const LaneNetwork& lanes, const std::function<bool(const Vec3&)>& keepOut) {
  auto clear = [&](const Vec3& a, const Vec3& b) {
    if (!keepOut) return true;
    const float length = glm::length(b - a);
    for (float s = 0; s <= length; s += kCheckStep)
      if (keepOut(a + (b - a) * (s / std::max(length, 1e-3f)))) return false;
    return !keepOut(b);
  };
  const RoadGraph& g = lanes.graph();
  const float w = lanes.geometry().walkOffset;
  for (int j = 0; j < g.nodeCount(); ++j)
    for (int n : g.neighbours(j)) {
      if (n < j) continue;  // each road once
      Vec3 d = Flat(g.node(n) - g.node(j));
      d /= glm::length(d);
      Vec3 r(d.z, 0, -d.x);
      for (float side : {1.0f, -1.0f}) {
        const Vec3 pa = Flat(g.node(j)) + d * w + r * (side * w), pb = Flat(g.node(n)) - d * w + r * (side * w);
        if (!clear(pa, pb)) continue;
        Join(Corner(pa), Corner(pb), -1, r * side);
      }
    }
  const auto& crossings = lanes.crossings();
  for (size_t c = 0; c < crossings.size(); ++c) {
    // Only corners some sidewalk reaches: the far side of the city's outer roads has none.
    int a = Corner(crossings[c].a), b = Corner(crossings[c].b);
    if (at_[size_t(a)].empty() || at_[size_t(b)].empty() || !clear(crossings[c].a, crossings[c].b)) continue;
    Join(a, b, int(c), Vec3(0));
  }
}

}  // namespace ll
