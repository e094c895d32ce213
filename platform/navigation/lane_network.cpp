// Building the lanes, movements and crossings from the road graph, and finding places on them.
#include "platform/navigation/lane_network.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ll {

namespace {

constexpr int kCurveSegments = 8;
// Movements whose paths come closer than this (two car widths and a little) cannot share the box.
// Two cars side by side need their widths and a little room: movements that pass nearer conflict
// (so two left turns from opposite ways take the box one at a time).
constexpr float kConflictDistance = 3.0f;
// The dot product of two unit directions, so a movement bending by less than about 45 degrees
// counts as straight on and anything sharper as a left or right turn.
constexpr float kStraightDot = 0.7f;

Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }
// Drops the height before dividing, so slopes do not shorten the result. Two points at the same
// place on the ground give north rather than a division by zero.
Vec3 Unit(const Vec3& v) {
  float length = glm::length(Flat(v));
  return length > 0 ? Flat(v) / length : Vec3(0, 0, 1);
}
// The right-hand side of a direction of travel (x east, z north: north's right is east).
Vec3 RightOf(const Vec3& d) { return Vec3(d.z, 0, -d.x); }

// The clamp keeps the nearest point between a and b, and a segment of no length is measured from
// a, with *t set to 0.
float SegmentDistance(const Vec3& a, const Vec3& b, const Vec3& p, float* t = nullptr) {
  Vec3 ab = Flat(b - a), ap = Flat(p - a);
  float len2 = glm::dot(ab, ab);
  float u = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0;
  if (t) *t = u;
  return glm::length(ap - ab * u);
}

// Samples p every half metre and measures each sample against the whole of q, so the result can be
// slightly larger than the true gap and may differ a little when p and q are swapped.
float PathsDistance(const LanePath& p, const LanePath& q) {
  float best = std::numeric_limits<float>::infinity();
  for (float s = 0; s <= p.length(); s += 0.5f) {
    float d = 0;
    q.Project(p.PointAt(s), &d);
    best = std::min(best, d);
  }
  return best;
}

}  // namespace

// Lengths are measured on the ground, leaving height out. There is one direction fewer than
// points, since each belongs to the segment that starts at its point.
LanePath::LanePath(std::vector<Vec3> points) : points_(std::move(points)) {
  cumulative_.reserve(points_.size());
  float total = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) total += glm::length(Flat(points_[i] - points_[i - 1]));
    cumulative_.push_back(total);
  }
  for (size_t i = 0; i + 1 < points_.size(); ++i) directions_.push_back(Unit(points_[i + 1] - points_[i]));
}

// Needs at least two points. With lengths 0, 4, 10, s = 4 gives segment 1, as a distance right on
// a corner belongs to the segment after it; s = 10 would give 2 and is held to 1, the last
// segment.
size_t LanePath::SegmentAt(float s) const {
  if (points_.size() == 2) return 0;  // a road lane: one straight segment
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
  size_t i = it == cumulative_.begin() ? 0 : size_t(it - cumulative_.begin()) - 1;
  return std::min(i, points_.size() - 2);
}

Vec3 LanePath::PointAt(float s) const {
  if (points_.empty()) return Vec3(0);
  if (points_.size() == 1) return points_[0];
  return PoseAt(s).point;
}

Vec3 LanePath::DirectionAt(float s) const {
  if (points_.size() < 2) return Vec3(0, 0, 1);
  return directions_[SegmentAt(std::clamp(s, 0.0f, length()))];
}

LanePath::Pose LanePath::PoseAt(float s) const {
  if (points_.size() < 2) return {PointAt(s), Vec3(0, 0, 1)};
  s = std::clamp(s, 0.0f, length());
  const size_t i = SegmentAt(s);
  const float span = cumulative_[i + 1] - cumulative_[i];
  const float t = span > 0 ? (s - cumulative_[i]) / span : 0;
  return {points_[i] + (points_[i + 1] - points_[i]) * t, directions_[i]};
}

// On a tie the earlier segment wins. A path of fewer than two points has no segments, so it
// returns 0 with an infinite distance.
float LanePath::Project(const Vec3& p, float* distance) const {
  float best = std::numeric_limits<float>::infinity(), along = 0;
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    float t = 0;
    float d = SegmentDistance(points_[i], points_[i + 1], p, &t);
    if (d < best) best = d, along = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
  }
  if (distance) *distance = best;
  return along;
}

// The order matters: movements join road lanes by index, and crossings look through both kinds.
LaneNetwork::LaneNetwork(const RoadGraph& graph, LaneGeometry geometry) : graph_(graph), geometry_(geometry) {
  approaches_.resize(size_t(graph_.nodeCount()));
  BuildRoadLanes();
  BuildMovements();
  BuildCrossings();
}

// With the default geometry, a road running north from (0, 0) to a node 100 m on gets a lane from
// (2.5, 5) to (2.5, 91.5) in x and z: clear of the box at its start, short of the crossing at its
// end.
void LaneNetwork::BuildRoadLanes() {
  for (int a = 0; a < graph_.nodeCount(); ++a)
    for (int b : graph_.neighbours(a)) {
      Vec3 direction = Unit(graph_.node(b) - graph_.node(a));
      Vec3 side = RightOf(direction) * geometry_.laneOffset;
      Lane lane;
      lane.from = a;
      lane.to = b;
      lane.northSouth = std::fabs(direction.z) > std::fabs(direction.x);
      lane.path = LanePath({Flat(graph_.node(a)) + direction * geometry_.boxHalf + side,
                            Flat(graph_.node(b)) - direction * geometry_.stopLine + side});
      approaches_[size_t(b)].push_back(int(lanes_.size()));
      lanes_.push_back(std::move(lane));
    }
}

void LaneNetwork::BuildMovements() {
  // Fixed before movements are appended to the same vector: indices below it are road lanes, those
  // from it on are movements.
  const size_t roadLanes = lanes_.size();
  for (size_t in = 0; in < roadLanes; ++in)
    for (size_t out = 0; out < roadLanes; ++out) {
      const Lane& inLane = lanes_[in];
      const Lane& outLane = lanes_[out];
      if (outLane.from != inLane.to || outLane.to == inLane.from) continue;  // not this junction, or a U-turn
      Vec3 entry = inLane.path.points().back(), exit = outLane.path.points().front();
      Vec3 inDirection = inLane.path.DirectionAt(inLane.path.length()), outDirection = outLane.path.DirectionAt(0);
      Lane movement;
      movement.junction = inLane.to;
      movement.from = inLane.from;
      movement.to = outLane.to;
      movement.in = int(in);
      movement.out = int(out);
      movement.northSouth = inLane.northSouth;
      std::vector<Vec3> points;
      if (glm::dot(inDirection, outDirection) > kStraightDot) {
        movement.turn = Turn::Straight;
        points = {entry, exit};
      } else {
        movement.turn =
            (inDirection.z * outDirection.x - inDirection.x * outDirection.z) > 0 ? Turn::Right : Turn::Left;
        // A quadratic curve whose corner is where the two lane lines meet.
        Vec3 corner = entry + inDirection * glm::dot(exit - entry, inDirection);
        // Coming north to a junction at (0, 0) and turning right, entry is (2.5, -8.5), exit (5,
        // -2.5) and the corner (2.5, -2.5), so the curve leaves along one lane and arrives along
        // the other.
        for (int k = 0; k <= kCurveSegments; ++k) {
          float t = float(k) / kCurveSegments;
          points.push_back(entry * (1 - t) * (1 - t) + corner * 2.0f * t * (1 - t) + exit * t * t);
        }
      }
      movement.path = LanePath(std::move(points));
      movement.next = {int(out)};
      lanes_[in].next.push_back(int(lanes_.size()));
      // This may move the vector's storage, so inLane and outLane must not be used after it.
      lanes_.push_back(std::move(movement));
    }
  // A second pass, because conflicts refer to movements by index and all of them must exist first.
  for (size_t i = roadLanes; i < lanes_.size(); ++i)
    for (size_t j = roadLanes; j < lanes_.size(); ++j) {
      Lane& movement = lanes_[i];
      const Lane& other = lanes_[j];
      // Movements from the same lane do not conflict, as their vehicles arrive one behind another.
      if (i == j || movement.junction != other.junction || movement.in == other.in) continue;
      // Sharing a way out is always a conflict, whatever the paths' distance. Straight movements
      // from opposite ways run 5 m apart by default and can go together.
      if (movement.out == other.out || PathsDistance(movement.path, other.path) < kConflictDistance)
        movement.conflicts.push_back(int(j));
    }
}

void LaneNetwork::BuildCrossings() {
  for (int junction = 0; junction < graph_.nodeCount(); ++junction)
    for (int neighbour : graph_.neighbours(junction)) {
      Vec3 direction = Unit(graph_.node(neighbour) - graph_.node(junction));
      // The same offset serves as distance out and half width, so the north arm's crossing runs
      // from (-6.5, 6.5) to (6.5, 6.5) by default, and arms at right angles share a corner.
      Vec3 centre = Flat(graph_.node(junction)) + direction * geometry_.walkOffset;
      Vec3 side = RightOf(direction) * geometry_.walkOffset;
      Crossing crossing;
      crossing.junction = junction;
      crossing.a = centre - side;
      crossing.b = centre + side;
      crossing.acrossNorthSouth = std::fabs(direction.z) > std::fabs(direction.x);
      for (size_t i = 0; i < lanes_.size(); ++i) {
        const Lane& candidate = lanes_[i];
        // A movement through this junction to or from the neighbour, or the road between the two.
        const bool crossed = candidate.isMovement() ? candidate.junction == junction &&
                                                          (candidate.from == neighbour || candidate.to == neighbour)
                                                    : (candidate.from == junction && candidate.to == neighbour) ||
                                                          (candidate.from == neighbour && candidate.to == junction);
        if (crossed) crossing.lanes.push_back(int(i));
      }
      crossings_.push_back(std::move(crossing));
    }
}

// When no lane qualifies, the result keeps lane -1 and an infinite distance, so check the lane
// before using it.
LanePlace LaneNetwork::NearestRoadLane(const Vec3& p, const Vec3& forward) const {
  LanePlace best;
  best.distance = std::numeric_limits<float>::infinity();
  const bool any = glm::length(Flat(forward)) < 1e-6f;
  for (size_t i = 0; i < lanes_.size(); ++i) {
    const Lane& candidate = lanes_[i];
    if (candidate.isMovement()) continue;
    float away = 0;
    float along = candidate.path.Project(p, &away);
    // Only the sign matters, so forward need not be of unit length; a lane exactly at right angles
    // to it is left out.
    if (!any && glm::dot(candidate.path.DirectionAt(along), Flat(forward)) <= 0) continue;
    if (away < best.distance) best = {int(i), along, away};
  }
  return best;
}

// The index must be a valid one, as it is not checked.
int LaneNetwork::Opposite(int roadLane) const {
  const Lane& l = lane(roadLane);
  if (l.isMovement()) return -1;
  for (size_t i = 0; i < lanes_.size(); ++i)
    if (!lanes_[i].isMovement() && lanes_[i].from == l.to && lanes_[i].to == l.from) return int(i);
  return -1;
}

}  // namespace ll
