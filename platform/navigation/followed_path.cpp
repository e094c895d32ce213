// Where along its lane path a vehicle is, the point it aims at, and the speed the corners ahead allow.
#include "platform/navigation/followed_path.h"

#include <algorithm>
#include <cmath>

#include "platform/navigation/road_graph.h"
#include "platform/navigation/route_follower.h"

namespace ll {

namespace {

constexpr float kKmhPerMs = 3.6f;
constexpr float kSpeedHorizon = 120;  // metres of path ahead that can slow the vehicle
constexpr float kCornerExit = 6;      // metres past a corner still driven at its speed

// The parameter of the point of segment ab nearest to p, unclamped, in the ground plane.
float ProjectOpen(const Vec3& a, const Vec3& b, const Vec3& p) {
  Vec2 ab(b.x - a.x, b.z - a.z);
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0) return 1;
  return glm::dot(Vec2(p.x - a.x, p.z - a.z), ab) / len2;
}

}  // namespace

void FollowedPath::Set(std::vector<PathPoint> points) {
  points_ = std::move(points);
  cumulative_.assign(points_.size(), 0);
  for (size_t i = 1; i < points_.size(); ++i)
    cumulative_[i] = cumulative_[i - 1] + FlatDistance(points_[i - 1].position, points_[i].position);
  segment_ = 0;
}

void FollowedPath::Clear() {
  points_.clear();
  cumulative_.clear();
  segment_ = 0;
}

void FollowedPath::TakeSpeeds(const std::vector<PathPoint>& again) {
  if (again.size() != points_.size()) return;
  for (size_t i = 0; i < points_.size(); ++i) points_[i].speedLimit = again[i].speedLimit;
}

float FollowedPath::DistanceToStretch(size_t s, const Vec3& p) const {
  float t = std::clamp(ProjectOpen(points_[s].position, points_[s + 1].position, p), 0.0f, 1.0f);
  return FlatDistance(p, points_[s].position + (points_[s + 1].position - points_[s].position) * t);
}

bool FollowedPath::Locate(const Vec3& position, Place& place) {
  const size_t last = points_.size() - 1;
  if (points_.size() == 1) segment_ = 0;
  while (segment_ + 1 < last) {
    float t = ProjectOpen(points_[segment_].position, points_[segment_ + 1].position, position);
    if (t >= 1 || (t > 0.5f && DistanceToStretch(segment_ + 1, position) < DistanceToStretch(segment_, position)))
      ++segment_;
    else
      break;
  }
  if (points_.size() < 2) return false;
  float t = ProjectOpen(points_[segment_].position, points_[segment_ + 1].position, position);
  float seg = cumulative_[segment_ + 1] - cumulative_[segment_];
  place.along = cumulative_[segment_] + std::clamp(t, 0.0f, 1.0f) * seg;
  place.off = DistanceToStretch(segment_, position);
  place.pastEnd = segment_ + 1 == last && t >= 1;
  return true;
}

Vec3 FollowedPath::PointAhead(float s) const {
  for (size_t j = segment_; j + 1 < points_.size(); ++j) {
    if (cumulative_[j + 1] >= s) {
      float seg = cumulative_[j + 1] - cumulative_[j];
      float u = seg > 0 ? (s - cumulative_[j]) / seg : 1;
      return points_[j].position + (points_[j + 1].position - points_[j].position) * u;
    }
  }
  return points_.back().position;
}

float FollowedPath::SpeedTarget(float along, float speed, const FollowerTuning& tuning) const {
  // Braking starts a moment after the need for it shows: plan from where the vehicle is by then.
  const float reach = std::max(0.0f, speed) * tuning.reaction;
  float v = tuning.cruiseKmh / kKmhPerMs;
  // A corner cut short still holds its speed until the vehicle is out of it.
  if (along - cumulative_[segment_] < kCornerExit)
    v = std::min(v, std::max(points_[segment_].speedLimit, tuning.crawl));
  for (size_t j = segment_ + 1; j < points_.size(); ++j) {
    float d = std::max(0.0f, cumulative_[j] - along - reach);
    if (d > kSpeedHorizon) break;
    v = std::min(v, std::sqrt(points_[j].speedLimit * points_[j].speedLimit + 2 * tuning.decel * d));
  }
  const float toGoal = std::max(0.0f, cumulative_.back() - along - reach - tuning.finalLength);
  const float final = tuning.finalKmh / kKmhPerMs;
  v = std::min(v, std::sqrt(final * final + 2 * tuning.decel * toGoal));
  return std::max(v, tuning.crawl);
}

}  // namespace ll
