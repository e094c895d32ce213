// A car's look ahead along its lanes, and behind it.
#include "game/traffic/car_look_ahead.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/traffic/car_following.h"
#include "game/traffic/ground_box.h"
#include "game/traffic/junction_claims.h"
#include "game/traffic/pedestrian.h"
#include "game/traffic/pedestrians.h"
#include "game/traffic/player_watch.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_cars.h"
#include "game/traffic/traffic_tuning.h"
#include "platform/navigation/lane_network.h"
#include "platform/navigation/road_graph.h"

namespace ll {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kKmh = 3.6f;
constexpr float kSampleStep = 1.5f;  // metres between the points of the way ahead looked along
constexpr float kClearance = 0.35f;  // sideways room kept to what stands beside the way

// The lane after `laneIndex` on the car's way: a movement's road lane, or the movement the car
// chose at the end of its own road lane (none beyond that).
int NextOf(const Lane& lane, const TrafficCar& car, int laneIndex) {
  if (laneIndex == car.lane) return lane.isMovement() ? lane.next.front() : car.nextLane;
  return lane.isMovement() ? lane.next.front() : -1;
}

}  // namespace

bool CarLookAhead::OffLanesOrInBox(const TrafficCar& car, const LaneNetwork& net) {
  return car.wrecked || (car.body && car.body->free()) || (car.lane >= 0 && net.lane(car.lane).isMovement());
}

void CarLookAhead::BeginStep(const Pedestrians& people) {
  people.OnRoad(peopleOnRoad_);
  // They stand still while the cars step: where each stands and faces is read once a step.
  peopleInTheWay_.clear();
  for (const Pedestrian* person : peopleOnRoad_) {
    const GameObject& o = *person->gameObject();
    const float r = tuning_.pedestrianRadius;
    peopleInTheWay_.push_back({FlatOf(o.position()), UnitFlat(o.forward()), r, r, 0, 0});
  }
  offLanesOrInBox_.clear();
  spots_.clear();
  for (size_t i = 0; i < cars_.size(); ++i) {
    spots_.push_back(FlatOf(cars_[i].part->gameObject()->position()));
    if (OffLanesOrInBox(*cars_[i].part, net_)) offLanesOrInBox_.push_back(i);
  }
}

void CarLookAhead::Stepped(size_t i) {
  spots_[i] = FlatOf(cars_[i].part->gameObject()->position());
  auto at = std::lower_bound(offLanesOrInBox_.begin(), offLanesOrInBox_.end(), i);
  const bool listed = at != offLanesOrInBox_.end() && *at == i;
  const bool offOrIn = OffLanesOrInBox(*cars_[i].part, net_);
  if (listed && !offOrIn) offLanesOrInBox_.erase(at);
  if (!listed && offOrIn) offLanesOrInBox_.insert(at, i);
}

float CarLookAhead::WantedKmh(const TrafficCar& car) const {
  const Lane& lane = net_.lane(car.lane);
  // Each car its own pace, from its number: some keep a little under, some over.
  float own = tuning_.roadKmh * (0.9f + 0.2f * float(car.number % 7) / 6.0f);
  if (lane.isMovement()) own = lane.turn == Turn::Straight ? tuning_.straightKmh : tuning_.turnKmh;
  if (car.yielding && car.oncoming) own = std::min(own, tuning_.oncomingKmh);
  if (car.yielding && !car.oncoming && lane.isMovement()) own = std::min(own, tuning_.creepKmh);
  return own;
}

float CarLookAhead::CurveLimit(const TrafficCar& car, float wanted) const {
  const Lane& lane = net_.lane(car.lane);
  if (lane.isMovement() || car.nextLane < 0) return wanted;
  const Lane& next = net_.lane(car.nextLane);
  float v = (next.turn == Turn::Straight ? tuning_.straightKmh : tuning_.turnKmh) / kKmh;
  float d = std::max(0.0f, lane.path.length() - car.along);
  FollowingTuning t;
  return std::min(wanted, std::sqrt(v * v + 2 * t.comfortBrake * d));
}

float CarLookAhead::LeaderGap(const TrafficCar& car, float& leaderSpeed) const {
  const LaneOccupancy& lanes = cars_.occupancy();
  for (const TrafficCar* other : lanes.On(car.lane))
    if (other != &car && other->along > car.along) {
      leaderSpeed = other->speed;
      return other->along - car.along - car.halfLength - other->halfLength;
    }
  float ahead = net_.lane(car.lane).path.length() - car.along;
  int index = car.lane;
  while (ahead < tuning_.lookAhead) {
    int next = NextOf(net_.lane(index), car, index);
    if (next < 0) break;
    const auto& cars = lanes.On(next);
    if (!cars.empty()) {
      leaderSpeed = cars.front()->speed;
      return ahead + cars.front()->along - car.halfLength - cars.front()->halfLength;
    }
    ahead += net_.lane(next).path.length();
    index = next;
  }
  return kInf;
}

void CarLookAhead::GatherNear(const TrafficCar& car, float reach) const {
  const PlayerView& player = watch_.view();
  const Vec3 here = FlatOf(car.gameObject()->position());
  near_.clear();
  auto within = [&](const Vec3& centre, float halfLength) {
    return FlatDistance(centre, here) <= reach + halfLength + car.halfLength;
  };
  auto add = [&](const Vec3& centre, const Vec3& forward, float halfLength, float halfWidth, float speed,
                 float room = 0) {
    near_.push_back({centre, UnitFlat(forward), halfLength, halfWidth, speed, room});
  };
  if (player.object && within(player.position, player.halfLength))
    add(player.position, player.forward, player.halfLength, player.halfWidth,
        std::max(0.0f, glm::dot(player.velocity, net_.lane(car.lane).path.DirectionAt(car.along))), kPlayerRoom);
  // People walking the sidewalks keep off every lane; those on the road are crossing, knocked
  // down, or jumping aside.
  for (const Obstacle& person : peopleInTheWay_)
    if (within(person.centre, person.halfLength)) near_.push_back(person);
  // Other cars off the lanes (knocked about) or crossing the way in a junction: a backstop to the
  // junction's own rules, never needed when they hold.
  for (size_t i : offLanesOrInBox_) {
    const TrafficCar& other = *cars_[i].part;
    if (&other == &car) continue;
    const bool offLanes = other.wrecked || (other.body && other.body->free());
    const bool crossingBox =
        !offLanes && net_.lane(other.lane).isMovement() && other.lane != car.nextLane && other.lane != car.lane;
    if (!offLanes && !crossingBox) continue;
    const Vec3& at = spots_[i];
    if (within(at, other.halfLength)) add(at, other.gameObject()->forward(), other.halfLength, other.halfWidth, 0);
  }
}

bool CarLookAhead::WayPoint(Way& way, size_t k) const {
  while (way_.size() <= k) {
    if (way.ended || way.covered > way.reach) return false;
    const Lane& lane = net_.lane(way.lane);
    if (way.s > lane.path.length()) {
      int next = NextOf(lane, *way.car, way.lane);
      if (next < 0) {
        way.ended = true;
        return false;
      }
      way.s -= lane.path.length();
      way.lane = next;
      continue;
    }
    // Pulled aside by its kerb offset.
    const LanePath::Pose at = lane.path.PoseAt(way.s);
    way_.push_back(at.point + RightOfFlat(at.direction) * way.car->kerbOffset);
    way.s += kSampleStep;
    way.covered += kSampleStep;
  }
  return true;
}

float CarLookAhead::DistanceAlong(Way& way, const Obstacle& c) const {
  const float clear = way.car->halfWidth + kClearance;
  const float halfWidth = c.halfWidth + c.room * kPlayerRoomSideways;
  // A point further from the box's centre than this lies outside the box by more than `clear`
  // (half its diagonal is at most its half length and half width together), so it needs no
  // closer look.
  const float far = clear + c.halfLength + halfWidth + 0.1f;
  for (size_t k = 0; WayPoint(way, k); ++k) {
    const Vec3 d = FlatOf(way_[k] - c.centre);
    if (glm::dot(d, d) > far * far) continue;
    if (OutsideUnitBox(way_[k], c.centre, c.unitForward, c.halfLength, halfWidth) < clear)
      return float(k) * kSampleStep;
  }
  return kInf;
}

float CarLookAhead::ObstacleGap(const TrafficCar& car, float reach, float& obstacleSpeed) const {
  GatherNear(car, reach);
  if (near_.empty()) return kInf;
  way_.clear();
  Way way{&car, reach, car.lane, car.along, 0, false};
  float best = kInf;
  for (const Obstacle& c : near_) {
    const float along = DistanceAlong(way, c);
    if (along == kInf) continue;
    const float gap = along - car.halfLength - c.room;
    if (gap < best) best = gap, obstacleSpeed = c.speed;
  }
  return best;
}

float CarLookAhead::RoomBehind(const TrafficCar& car) const {
  const PlayerView& player = watch_.view();
  float room = car.along - car.halfLength;  // the lane's start: a junction box behind
  for (const TrafficCar* other : cars_.occupancy().On(car.lane))
    if (other != &car && other->along < car.along)
      room = std::min(room, car.along - other->along - car.halfLength - other->halfLength);
  // Nor back into the player.
  if (player.object) {
    const LanePath& path = net_.lane(car.lane).path;
    float off = 0;
    const float s = path.Project(player.position, &off);
    if (off < net_.geometry().laneOffset + player.halfWidth && s < car.along)
      room = std::min(room, car.along - s - car.halfLength - player.halfLength - kPlayerRoom);
  }
  // A car let out of the junction behind into this lane was promised room to leave the box.
  if (claims_.ComingOutInto(car.lane)) room = std::min(room, car.along - car.halfLength - tuning_.exitRoom);
  return room;
}

}  // namespace ll
