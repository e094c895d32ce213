// The lane path a route follower drives: its corners with the speed each allows, the length up
// to each, and the stretch the vehicle is on, moved on as it drives.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace ll {

struct FollowerTuning;

// One corner of the path the vehicle drives, with the speed it may pass it at.
struct PathPoint {
  Vec3 position{0, 0, 0};
  float speedLimit = 0;  // m/s
};

class FollowedPath {
 public:
  void Set(std::vector<PathPoint> points);
  void Clear();
  // Takes the speeds of `again`, a path with the same corners worked out with other tunables;
  // keeps its own when the corners differ in number.
  void TakeSpeeds(const std::vector<PathPoint>& again);

  bool empty() const { return points_.empty(); }
  const std::vector<PathPoint>& points() const { return points_; }
  float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }

  // Where a vehicle is along the path: metres along, metres off it, and whether it is past the
  // end of the last stretch.
  struct Place {
    float along = 0;
    float off = 0;
    bool pastEnd = false;
  };
  // Moves on to the next stretch once past this one, or once the next one is the nearer (cutting
  // a corner), and places `position` on the stretch it is then on; false for a path of fewer than
  // two corners.
  bool Locate(const Vec3& position, Place& place);
  // The point `s` metres along, looked for from the stretch the vehicle is on; the goal beyond the end.
  Vec3 PointAhead(float s) const;
  // The fastest speed (m/s) from which every corner ahead, and the goal, can still be reached at its
  // own speed, for a vehicle `along` the path at `speed`.
  float SpeedTarget(float along, float speed, const FollowerTuning& tuning) const;

 private:
  float DistanceToStretch(size_t s, const Vec3& p) const;

  std::vector<PathPoint> points_;
  std::vector<float> cumulative_;  // path length up to each point
  size_t segment_ = 0;             // driving from points_[segment_] to points_[segment_ + 1]
};

}  // namespace ll
