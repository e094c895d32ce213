// What a traffic car sees ahead: the car it follows along its lanes (through the junction it has
// chosen), whatever else stands on its way (the player's vehicle, people on the road, cars knocked
// loose or crossing a junction), the speed its road and the coming turn allow, and the room
// behind it to back into.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace ll {

class JunctionClaims;
class LaneNetwork;
class LaneOccupancy;
class Pedestrian;
class Pedestrians;
class PlayerWatch;
class TrafficCar;
class TrafficCars;
struct TrafficTuning;

class CarLookAhead {
 public:
  CarLookAhead(const LaneNetwork& net, const TrafficTuning& tuning, const PlayerWatch& watch, const TrafficCars& cars,
               const JunctionClaims& claims)
      : net_(net), tuning_(tuning), watch_(watch), cars_(cars), claims_(claims) {}

  // This step's others on the road: the people off the sidewalks (they change only when the
  // people step, after the cars) and the cars off their lanes or in a box.
  void BeginStep(const Pedestrians& people);
  // Car `index` of the cars has stepped: the list of those off their lanes or in a box follows it.
  void Stepped(size_t index);

  // The speed (km/h) the car wants where it is: its own pace on the road, the junction's through it.
  float WantedKmh(const TrafficCar& car) const;
  // `wanted` (m/s), or less when the car must slow for the turn it comes to.
  float CurveLimit(const TrafficCar& car, float wanted) const;
  // Metres free to the car it follows on its lanes, and that car's speed; infinite with none.
  float LeaderGap(const TrafficCar& car, float& leaderSpeed) const;
  // Metres free within `reach` to whatever else stands on its way, and its speed; infinite with none.
  float ObstacleGap(const TrafficCar& car, float reach, float& obstacleSpeed) const;
  // Metres it may back: clear of the car behind, the player, and the box of the junction behind.
  float RoomBehind(const TrafficCar& car) const;

 private:
  struct Obstacle {
    Vec3 centre, unitForward;
    float halfLength, halfWidth, speed, room;
  };
  // The way ahead as points along the car's lanes, where the car itself runs, traced only as far
  // as it is looked along.
  struct Way {
    const TrafficCar* car;
    float reach;
    int lane;
    float s, covered;
    bool ended;
  };
  // What might stand on the way, by distance alone: most steps nothing does.
  void GatherNear(const TrafficCar& car, float reach) const;
  // The way's point `k`, tracing on as far as that; false when the way ends before it.
  bool WayPoint(Way& way, size_t k) const;
  // How far along the way the obstacle stands (metres to its first point there); infinite when off it.
  float DistanceAlong(Way& way, const Obstacle& obstacle) const;
  static bool OffLanesOrInBox(const TrafficCar& car, const LaneNetwork& net);

  const LaneNetwork& net_;
  const TrafficTuning& tuning_;
  const PlayerWatch& watch_;
  const TrafficCars& cars_;
  const JunctionClaims& claims_;
  std::vector<const Pedestrian*> peopleOnRoad_;
  std::vector<Obstacle> peopleInTheWay_;  // the people off the sidewalks, as obstacles
  std::vector<size_t> offLanesOrInBox_;   // by their place among the cars, in order
  std::vector<Vec3> spots_;               // by car: where it stands on the ground, kept as each steps
  // Reused by every car's look ahead, so a step allocates nothing.
  mutable std::vector<Obstacle> near_;
  mutable std::vector<Vec3> way_;
};

}  // namespace ll
