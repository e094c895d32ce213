// The lanes of the road network, derived from the road graph: one lane each way along every road
// stretch, on the right of its centre line (traffic keeps right), ending at a stop line before
// each junction; through each junction, one movement lane from every way in to every way out
// but back (straight on, left, right); a zebra crossing across every arm of every junction.
// Traffic drives these lanes as curves with a distance along them.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/road_graph.h"

namespace ll {

// Where the paint goes, in metres, measured from a junction's centre or a road's centre line.
struct LaneGeometry {
  float laneOffset = 2.5f;  // lane centre from the road's centre line
  float boxHalf = 5;        // the junction box: half the road width
  float crossingNear = 5;   // a zebra crossing spans this far to crossingFar from the junction's centre
  float crossingFar = 8;
  float stopLine = 8.5f;    // the stop line, just before the crossing
  float walkOffset = 6.5f;  // pedestrians walk the middle of the sidewalk
};

enum class Turn { None, Straight, Left, Right };

// A polyline with its length up to each point.
class LanePath {
 public:
  LanePath() = default;
  explicit LanePath(std::vector<Vec3> points);
  float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  // The point at a distance along (clamped to the ends).
  Vec3 PointAt(float s) const;
  // The unit direction of travel at a distance along.
  Vec3 DirectionAt(float s) const;
  // Both at once, for one search along the path.
  struct Pose {
    Vec3 point, direction;
  };
  Pose PoseAt(float s) const;
  // The distance along of the point of the path nearest `p` (ground plane), with how far off it lies.
  float Project(const Vec3& p, float* distance = nullptr) const;
  const std::vector<Vec3>& points() const { return points_; }

 private:
  size_t SegmentAt(float s) const;
  std::vector<Vec3> points_;
  std::vector<float> cumulative_;
  std::vector<Vec3> directions_;  // each segment's unit direction, worked out once
};

struct Lane {
  LanePath path;
  int from = -1, to = -1;      // road lane: the graph nodes it runs between; movement: in and out nodes
  int junction = -1;           // a movement's junction node; -1 for a road lane
  Turn turn = Turn::None;      // a movement's kind
  int in = -1, out = -1;       // a movement's road lanes
  std::vector<int> next;       // lanes that follow on from its end
  std::vector<int> conflicts;  // movements of the same junction whose paths cross or merge with this one
  bool northSouth = false;     // runs along the north-south axis (a movement: by the way it comes in)
  bool isMovement() const { return junction >= 0; }
};

// A zebra crossing across one arm of a junction, from sidewalk corner to sidewalk corner.
struct Crossing {
  int junction = -1;
  Vec3 a{0, 0, 0}, b{0, 0, 0};
  std::vector<int> lanes;         // the road lanes and movements that pass over it
  bool acrossNorthSouth = false;  // crosses a north-south road (so it walks on the east-west green)
};

// The place on a lane nearest some point.
struct LanePlace {
  int lane = -1;
  float s = 0;
  float distance = 0;
};

class LaneNetwork {
 public:
  LaneNetwork() = default;
  LaneNetwork(const RoadGraph& graph, LaneGeometry geometry = {});

  const std::vector<Lane>& lanes() const { return lanes_; }
  const Lane& lane(int i) const { return lanes_[size_t(i)]; }
  const std::vector<Crossing>& crossings() const { return crossings_; }
  const LaneGeometry& geometry() const { return geometry_; }
  const RoadGraph& graph() const { return graph_; }
  // The road lanes leading into a junction.
  const std::vector<int>& approaches(int junction) const { return approaches_[size_t(junction)]; }
  // Ways into a junction: signals are worth having where four roads meet.
  int armCount(int junction) const { return int(graph_.neighbours(junction).size()); }

  // The nearest place on a road lane (movements left out) whose direction is within 90 degrees
  // of `forward` when it is given (non-zero).
  LanePlace NearestRoadLane(const Vec3& p, const Vec3& forward = Vec3(0)) const;
  // The lane running the other way along the same road, or -1 (a movement has none).
  int Opposite(int roadLane) const;

 private:
  void BuildRoadLanes();
  void BuildMovements();
  void BuildCrossings();

  RoadGraph graph_;
  LaneGeometry geometry_;
  std::vector<Lane> lanes_;
  std::vector<Crossing> crossings_;
  std::vector<std::vector<int>> approaches_;
};

}  // namespace ll
