// Where people walk: the middle of every sidewalk between the corners of the blocks, and the
// zebra crossings that join the corners across each arm of a junction.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/lane_network.h"

namespace ll {

struct WalkEdge {
  int a = -1, b = -1;       // corners
  int crossing = -1;        // the lane network's crossing, or -1 along a sidewalk
  Vec3 awayFromRoad{0, 0, 0};  // along a sidewalk: the side away from the road
  float length = 0;
};

class WalkingNetwork {
 public:
  WalkingNetwork() = default;
  // Stretches with a point where `keepOut` holds are left out (a trigger volume over a sidewalk).
  explicit WalkingNetwork(const LaneNetwork& lanes, const std::function<bool(const Vec3&)>& keepOut = nullptr);

  const std::vector<Vec3>& corners() const { return corners_; }
  const std::vector<WalkEdge>& edges() const { return edges_; }
  // The edges at a corner.
  const std::vector<int>& at(int corner) const { return at_[size_t(corner)]; }

 private:
  int Corner(const Vec3& p);
  void Join(int a, int b, int crossing, const Vec3& away);

  std::vector<Vec3> corners_;
  std::vector<WalkEdge> edges_;
  std::vector<std::vector<int>> at_;
};

}  // namespace ll
