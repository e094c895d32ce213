// The way to a goal shown to a player: planned along the roads in the right-hand lane, cut to
// start at the vehicle as it drives, and planned again when the goal moves or when the player
// has left the way for a moment (a wobble across the lane does not count). A goal behind the
// vehicle is reached by turning round where that is clearly shorter than driving on: in the road
// at town speed, at the next junction when faster (and in the road again once the vehicle has
// slowed to town speed).
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/manoeuvres.h"
#include "platform/navigation/road_graph.h"

namespace ll {

// When the way is planned again, in one table.
struct GuideRouteTuning {
  float offRouteDistance = 8;    // metres from the lane path that count as having left it
  float offRouteSeconds = 0.5f;  // for this long
  float againstSeconds = 0.7f;   // driving the way back along it this long: turned round
  float againstSpeed = 2;        // m/s; slower than this is manoeuvring, not driving back
  float goalMove = 3;            // the goal moved this far
  float lookBack = 15;           // metres behind the last known place searched for the vehicle
  float lookAhead = 60;          // and ahead of it
  float spotTurnKmh = 30;        // at or below this speed the way may turn round in the road
};

class GuideRoute {
 public:
  explicit GuideRoute(GuideRouteTuning tuning = {}) : tuning_(tuning) {}

  // Follows the vehicle (position and nose) to `goal` for the `dt` seconds since the last call,
  // planning on `graph` first when there is no way yet, the goal moved, or the vehicle has left
  // the way. True when it planned.
  bool Update(const RoadGraph& graph, const Vec3& position, const Vec3& forward, const Vec3& goal, float dt);
  // Forgets the way (nothing to drive to).
  void Clear();

  bool empty() const { return points_.empty(); }
  // From the vehicle's position along the lane path to the goal.
  const std::vector<Vec3>& points() const { return points_; }
  // Metres along the points, in the ground plane.
  float length() const { return length_; }
  // How often it has planned since it was made.
  int plans() const { return plans_; }
  // How the last plan was allowed to turn round (from the vehicle's speed then).
  TurnRound turnRound() const { return turnRound_; }
  // The next manoeuvre ahead of the vehicle (the arrival once every turn is behind it), null
  // with no way; a manoeuvre is behind once the vehicle is past its middle.
  const Manoeuvre* nextManoeuvre() const;
  // Metres along the way from the vehicle to the next manoeuvre (0 with none).
  float toNextManoeuvre() const;

 private:
  void Plan(const RoadGraph& graph, const Vec3& position, const Vec3& forward, const Vec3& goal);
  // Finds the vehicle on the lane path near where it was; false when it is off the path.
  bool Track(const Vec3& position, float dt);
  void Cut(const Vec3& position);
  // Where along the path each manoeuvre lies: the path's nearest pass by its place, in order.
  void PlaceManoeuvres();

  GuideRouteTuning tuning_;
  std::vector<Vec3> path_;         // the planned lane path, from where the vehicle was then
  std::vector<float> cumulative_;  // path length up to each point
  size_t segment_ = 0;             // the vehicle is beside path_[segment_] .. path_[segment_ + 1]
  float along_ = 0;                // metres along the path to the vehicle's place on it
  Vec3 goal_{0, 0, 0};
  Vec3 lastPosition_{0, 0, 0};
  float offTime_ = 0, againstTime_ = 0;
  std::vector<Manoeuvre> manoeuvres_;
  std::vector<float> manoeuvreAlong_;  // metres along the path to each
  size_t nextManoeuvre_ = 0;
  std::vector<Vec3> points_;
  float length_ = 0;
  int plans_ = 0;
  // The vehicle's speed over the ground (m/s), from its moves between calls.
  bool seen_ = false;
  Vec3 seenAt_{0, 0, 0};
  float speed_ = 0;
  TurnRound turnRound_ = TurnRound::OnTheSpot;
  bool turnsBack_ = false;  // the plan turns round somewhere
};

}  // namespace ll
