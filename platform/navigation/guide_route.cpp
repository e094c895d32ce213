// Planning the shown way with the same route and lane path the autopilot drives, and keeping the
// vehicle's place on it from frame to frame.
#include "platform/navigation/guide_route.h"

#include <algorithm>
#include <limits>

#include "platform/navigation/route_follower.h"

namespace ll {

namespace {

// The parameter (0..1) of the point of segment ab nearest to p, in the ground plane.
float ProjectFlat(const Vec3& a, const Vec3& b, const Vec3& p) {
  Vec2 ab(b.x - a.x, b.z - a.z);
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0) return 0;
  return std::clamp(glm::dot(Vec2(p.x - a.x, p.z - a.z), ab) / len2, 0.0f, 1.0f);
}

constexpr float kMinGap = 0.5f;  // metres: corners closer than this to the one before are dropped
constexpr float kKmhPerMs = 3.6f;
constexpr float kAcrossRoad = 6;  // metres: from one lane over to the other, and a little more
constexpr float kPassBy = 10;     // metres: the path passes a manoeuvre's place this near

}  // namespace

void GuideRoute::Clear() {
  path_.clear();
  cumulative_.clear();
  points_.clear();
  manoeuvres_.clear();
  manoeuvreAlong_.clear();
  nextManoeuvre_ = 0;
  length_ = 0;
  segment_ = 0;
  along_ = 0;
  offTime_ = againstTime_ = 0;
}

void GuideRoute::Plan(const RoadGraph& graph, const Vec3& position, const Vec3& forward, const Vec3& goal) {
  Clear();
  turnRound_ = speed_ * kKmhPerMs <= tuning_.spotTurnKmh ? TurnRound::OnTheSpot : TurnRound::AtJunction;
  // From the vehicle itself: the lane path joins the road some way ahead of it.
  path_.push_back(position);
  const std::vector<RoutePoint> route = graph.RouteForVehicle(position, forward, goal, turnRound_);
  for (const PathPoint& p : LanePath(route, FollowerTuning{}))
    if (FlatDistance(path_.back(), p.position) > kMinGap) path_.push_back(p.position);
  if (path_.size() < 2) path_.push_back(goal);
  cumulative_.assign(path_.size(), 0);
  for (size_t i = 1; i < path_.size(); ++i) cumulative_[i] = cumulative_[i - 1] + FlatDistance(path_[i - 1], path_[i]);
  manoeuvres_ = RouteManoeuvres(graph, route);
  PlaceManoeuvres();
  // A turn round shows as a short stretch across the road between two running opposite ways.
  turnsBack_ = false;
  for (size_t i = 0; i + 3 < path_.size() && !turnsBack_; ++i) {
    Vec3 before = path_[i + 1] - path_[i], after = path_[i + 3] - path_[i + 2];
    before.y = after.y = 0;
    turnsBack_ = FlatDistance(path_[i + 1], path_[i + 2]) < kAcrossRoad &&
                 glm::dot(before, after) < -0.9f * glm::length(before) * glm::length(after);
  }
  goal_ = goal;
  lastPosition_ = position;
  ++plans_;
}

void GuideRoute::PlaceManoeuvres() {
  manoeuvreAlong_.clear();
  size_t from = 0;
  for (const Manoeuvre& m : manoeuvres_) {
    // The first close pass from where the last manoeuvre was: a way that comes by the same
    // junction again later counts the pass that comes first.
    float best = std::numeric_limits<float>::infinity(), bestAlong = cumulative_.back();
    size_t bestSegment = from;
    for (size_t i = from; i + 1 < path_.size(); ++i) {
      float t = ProjectFlat(path_[i], path_[i + 1], m.at);
      float d = FlatDistance(path_[i] + (path_[i + 1] - path_[i]) * t, m.at);
      if (d < best) {
        best = d, bestSegment = i;
        bestAlong = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
      } else if (best < kPassBy && d > best + kPassBy) {
        break;
      }
    }
    manoeuvreAlong_.push_back(bestAlong);
    from = bestSegment;
  }
}

const Manoeuvre* GuideRoute::nextManoeuvre() const {
  return nextManoeuvre_ < manoeuvres_.size() ? &manoeuvres_[nextManoeuvre_] : nullptr;
}

float GuideRoute::toNextManoeuvre() const {
  return nextManoeuvre_ < manoeuvres_.size() ? std::max(0.0f, manoeuvreAlong_[nextManoeuvre_] - along_) : 0.0f;
}

bool GuideRoute::Track(const Vec3& position, float dt) {
  float best = std::numeric_limits<float>::infinity();
  size_t bestSegment = segment_;
  float bestAlong = along_;
  for (size_t i = 0; i + 1 < path_.size(); ++i) {
    if (cumulative_[i + 1] < along_ - tuning_.lookBack) continue;
    if (cumulative_[i] > along_ + tuning_.lookAhead) break;
    float t = ProjectFlat(path_[i], path_[i + 1], position);
    Vec3 q = path_[i] + (path_[i + 1] - path_[i]) * t;
    float d = FlatDistance(q, position);
    if (d < best) best = d, bestSegment = i, bestAlong = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
  }
  segment_ = bestSegment;
  along_ = bestAlong;

  // Driving back along the way for a while: the player has turned round.
  Vec3 moved = position - lastPosition_;
  moved.y = 0;
  lastPosition_ = position;
  bool against = false;
  if (dt > 0 && glm::length(moved) > tuning_.againstSpeed * dt) {
    Vec3 way = path_[segment_ + 1] - path_[segment_];
    way.y = 0;
    against = glm::dot(way, moved) < 0;
  }
  againstTime_ = against ? againstTime_ + dt : 0;
  offTime_ = best > tuning_.offRouteDistance ? offTime_ + dt : 0;
  return offTime_ < tuning_.offRouteSeconds && againstTime_ < tuning_.againstSeconds;
}

void GuideRoute::Cut(const Vec3& position) {
  // The arrival stays next once every turn is behind.
  while (nextManoeuvre_ + 1 < manoeuvres_.size() && along_ > manoeuvreAlong_[nextManoeuvre_]) ++nextManoeuvre_;
  points_.clear();
  points_.push_back(position);
  length_ = 0;
  for (size_t i = segment_ + 1; i < path_.size(); ++i) {
    length_ += FlatDistance(points_.back(), path_[i]);
    points_.push_back(path_[i]);
  }
}

bool GuideRoute::Update(const RoadGraph& graph, const Vec3& position, const Vec3& forward, const Vec3& goal, float dt) {
  if (seen_ && dt > 0) speed_ = FlatDistance(position, seenAt_) / dt;
  seen_ = true;
  seenAt_ = position;
  // Turning round at the junction ahead was the way at speed; slowed to town speed, the turn in
  // the road is shorter.
  const bool slowedToTurn =
      turnsBack_ && turnRound_ == TurnRound::AtJunction && speed_ * kKmhPerMs <= tuning_.spotTurnKmh;
  bool plan = path_.empty() || FlatDistance(goal, goal_) > tuning_.goalMove || slowedToTurn || !Track(position, dt);
  if (plan) Plan(graph, position, forward, goal);
  Cut(position);
  return plan;
}

}  // namespace ll
