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
constexpr float kStraightDot = 0.7f;

Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }
Vec3 Unit(const Vec3& v) {
  float l = glm::length(Flat(v));
  return l > 0 ? Flat(v) / l : Vec3(0, 0, 1);
}
// The right-hand side of a direction of travel (x east, z north: north's right is east).
Vec3 RightOf(const Vec3& d) { return Vec3(d.z, 0, -d.x); }

float SegmentDistance(const Vec3& a, const Vec3& b, const Vec3& p, float* t = nullptr) {
  Vec3 ab = Flat(b - a), ap = Flat(p - a);
  float len2 = glm::dot(ab, ab);
  float u = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0;
  if (t) *t = u;
  return glm::length(ap - ab * u);
}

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

LanePath::LanePath(std::vector<Vec3> points) : points_(std::move(points)) {
  cumulative_.reserve(points_.size());
  float total = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) total += glm::length(Flat(points_[i] - points_[i - 1]));
    cumulative_.push_back(total);
  }
}

size_t LanePath::SegmentAt(float s) const {
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
  size_t i = it == cumulative_.begin() ? 0 : size_t(it - cumulative_.begin()) - 1;
  return std::min(i, points_.size() - 2);
}

Vec3 LanePath::PointAt(float s) const {
  if (points_.empty()) return Vec3(0);
  if (points_.size() == 1) return points_[0];
  s = std::clamp(s, 0.0f, length());
  size_t i = SegmentAt(s);
  float span = cumulative_[i + 1] - cumulative_[i];
  float t = span > 0 ? (s - cumulative_[i]) / span : 0;
  return points_[i] + (points_[i + 1] - points_[i]) * t;
}

Vec3 LanePath::DirectionAt(float s) const {
  if (points_.size() < 2) return Vec3(0, 0, 1);
  size_t i = SegmentAt(std::clamp(s, 0.0f, length()));
  return Unit(points_[i + 1] - points_[i]);
}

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

LaneNetwork::LaneNetwork(const RoadGraph& graph, LaneGeometry geometry) : graph_(graph), geometry_(geometry) {
  approaches_.resize(size_t(graph_.nodeCount()));
  BuildRoadLanes();
  BuildMovements();
  BuildCrossings();
}

void LaneNetwork::BuildRoadLanes() {
  for (int a = 0; a < graph_.nodeCount(); ++a)
    for (int b : graph_.neighbours(a)) {
      Vec3 d = Unit(graph_.node(b) - graph_.node(a));
      Vec3 side = RightOf(d) * geometry_.laneOffset;
      Lane lane;
      lane.from = a;
      lane.to = b;
      lane.northSouth = std::fabs(d.z) > std::fabs(d.x);
      lane.path = LanePath({Flat(graph_.node(a)) + d * geometry_.boxHalf + side, Flat(graph_.node(b)) - d * geometry_.stopLine + side});
      approaches_[size_t(b)].push_back(int(lanes_.size()));
      lanes_.push_back(std::move(lane));
    }
}

void LaneNetwork::BuildMovements() {
  const size_t roadLanes = lanes_.size();
  for (size_t in = 0; in < roadLanes; ++in)
    for (size_t out = 0; out < roadLanes; ++out) {
      const Lane& li = lanes_[in];
      const Lane& lo = lanes_[out];
      if (lo.from != li.to || lo.to == li.from) continue;  // not this junction, or a U-turn
      Vec3 entry = li.path.points().back(), exit = lo.path.points().front();
      Vec3 di = li.path.DirectionAt(li.path.length()), dout = lo.path.DirectionAt(0);
      Lane m;
      m.junction = li.to;
      m.from = li.from;
      m.to = lo.to;
      m.in = int(in);
      m.out = int(out);
      m.northSouth = li.northSouth;
      std::vector<Vec3> points;
      if (glm::dot(di, dout) > kStraightDot) {
        m.turn = Turn::Straight;
        points = {entry, exit};
      } else {
        m.turn = (di.z * dout.x - di.x * dout.z) > 0 ? Turn::Right : Turn::Left;
        // A quadratic curve whose corner is where the two lane lines meet.
        Vec3 corner = entry + di * glm::dot(exit - entry, di);
        for (int k = 0; k <= kCurveSegments; ++k) {
          float t = float(k) / kCurveSegments;
          points.push_back(entry * (1 - t) * (1 - t) + corner * 2.0f * t * (1 - t) + exit * t * t);
        }
      }
      m.path = LanePath(std::move(points));
      m.next = {int(out)};
      lanes_[in].next.push_back(int(lanes_.size()));
      lanes_.push_back(std::move(m));
    }
  for (size_t i = roadLanes; i < lanes_.size(); ++i)
    for (size_t j = roadLanes; j < lanes_.size(); ++j) {
      Lane& a = lanes_[i];
      const Lane& b = lanes_[j];
      if (i == j || a.junction != b.junction || a.in == b.in) continue;
      if (a.out == b.out || PathsDistance(a.path, b.path) < kConflictDistance) a.conflicts.push_back(int(j));
    }
}

void LaneNetwork::BuildCrossings() {
  for (int j = 0; j < graph_.nodeCount(); ++j)
    for (int n : graph_.neighbours(j)) {
      Vec3 d = Unit(graph_.node(n) - graph_.node(j));
      Vec3 centre = Flat(graph_.node(j)) + d * geometry_.walkOffset;
      Vec3 side = RightOf(d) * geometry_.walkOffset;
      Crossing c;
      c.junction = j;
      c.a = centre - side;
      c.b = centre + side;
      c.acrossNorthSouth = std::fabs(d.z) > std::fabs(d.x);
      for (size_t i = 0; i < lanes_.size(); ++i) {
        const Lane& l = lanes_[i];
        if (l.isMovement() ? l.junction == j && (l.from == n || l.to == n) : (l.from == j && l.to == n) || (l.from == n && l.to == j))
          c.lanes.push_back(int(i));
      }
      crossings_.push_back(std::move(c));
    }
}

LanePlace LaneNetwork::NearestRoadLane(const Vec3& p, const Vec3& forward) const {
  LanePlace best;
  best.distance = std::numeric_limits<float>::infinity();
  const bool any = glm::length(Flat(forward)) < 1e-6f;
  for (size_t i = 0; i < lanes_.size(); ++i) {
    const Lane& l = lanes_[i];
    if (l.isMovement()) continue;
    float d = 0;
    float s = l.path.Project(p, &d);
    if (!any && glm::dot(l.path.DirectionAt(s), Flat(forward)) <= 0) continue;
    if (d < best.distance) best = {int(i), s, d};
  }
  return best;
}

int LaneNetwork::Opposite(int roadLane) const {
  const Lane& l = lane(roadLane);
  if (l.isMovement()) return -1;
  for (size_t i = 0; i < lanes_.size(); ++i)
    if (!lanes_[i].isMovement() && lanes_[i].from == l.to && lanes_[i].to == l.from) return int(i);
  return -1;
}

}  // namespace ll
