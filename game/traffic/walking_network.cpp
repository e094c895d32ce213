// Building the walking network from the lanes' crossings and the road graph.
#include "game/traffic/walking_network.h"

namespace ll {

namespace {
constexpr float kSameCorner = 0.5f;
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

WalkingNetwork::WalkingNetwork(const LaneNetwork& lanes) {
  const RoadGraph& g = lanes.graph();
  const float w = lanes.geometry().walkOffset;
  for (int j = 0; j < g.nodeCount(); ++j)
    for (int n : g.neighbours(j)) {
      if (n < j) continue;  // each road once
      Vec3 d = Flat(g.node(n) - g.node(j));
      d /= glm::length(d);
      Vec3 r(d.z, 0, -d.x);
      for (float side : {1.0f, -1.0f}) {
        int a = Corner(Flat(g.node(j)) + d * w + r * (side * w));
        int b = Corner(Flat(g.node(n)) - d * w + r * (side * w));
        Join(a, b, -1, r * side);
      }
    }
  const auto& crossings = lanes.crossings();
  for (size_t c = 0; c < crossings.size(); ++c) {
    // Only corners some sidewalk reaches: the far side of the city's outer roads has none.
    int a = Corner(crossings[c].a), b = Corner(crossings[c].b);
    if (at_[size_t(a)].empty() || at_[size_t(b)].empty()) continue;
    Join(a, b, int(c), Vec3(0));
  }
}

}  // namespace ll
