// The town's traffic and pedestrians: how many there are by the graphics tier, where they
// appear (out of the player's sight and far from it) and go, and the console's switches. Cars
// drive the lanes of the road network by the intelligent driver model, obey the junctions'
// lights and give way, brake for whatever stands ahead, and make way for the player's siren;
// people walk the sidewalks and cross at the zebras. Every step is driven by one seeded random
// source, so a run repeats for a seed.
//
//
// The manager composes the traffic's parts: the player as traffic sees it (PlayerWatch), the
// trigger volumes it keeps out of (KeepOutZones), the junctions' lights (JunctionLights), the
// people (Pedestrians) and what is heard (TrafficSounds); the cars' driving is its own for now
// (traffic_driving.cpp, traffic_junctions.cpp, traffic_siren.cpp).
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/traffic/junction_lights.h"
#include "game/traffic/keep_out_zones.h"
#include "game/traffic/pedestrians.h"
#include "game/traffic/player_watch.h"
#include "game/traffic/spawned.h"
#include "game/traffic/traffic_cars.h"
#include "game/traffic/traffic_sounds.h"
#include "game/traffic/traffic_spawner.h"
#include "game/traffic/traffic_tuning.h"
#include "game/traffic/walking_network.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/navigation/lane_network.h"

namespace ll {

class Registry;
class TrafficCar;
class TrafficLight;
class Pedestrian;

// The player's vehicle backs out of bays and swings its tail round corners: traffic stands off
// it this much further than off anything else, and a tenth of that to the side.
constexpr float kPlayerRoom = 2.5f;
constexpr float kPlayerRoomSideways = 0.1f;

class TrafficManager : public Component {
 public:
  // Off: no traffic car or pedestrian about, and none made.
  bool on = true;
  // `PlaceCar` puts a car named `placeName` on the lane nearest `placeAt`, `PlacePerson` a person
  // on the sidewalk nearest it (within 30 m), walking on from there.
  std::string placeName;
  ObjectRef placeAt;
  // Readouts: how many are about, and how often the player hit one of them.
  int cars = 0;
  int pedestrians = 0;
  int collisions = 0;

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void TrafficOff();
  void TrafficOn();
  void PlaceCar();
  void PlacePerson();

  const LaneNetwork& network() const { return net_; }
  const WalkingNetwork& walking() const { return people_.walking(); }
  // How far towards the kerb a car may pull at that place without reaching a trigger volume.
  float KerbRoom(int lane, float along) const { return zones_.KerbRoom(lane, along); }
  const TrafficTuning& tuning() const { return tuning_; }

  static void Register(Registry& registry);

 private:
  // traffic_manager.cpp
  void BuildNetworks();
  void PostRoadUsers();
  // Cars off their lanes or in a junction's box: what another car's look ahead may meet besides
  // the cars on its own lanes.
  static bool OffLanesOrInBox(const TrafficCar& car, const LaneNetwork& net);

  // traffic_driving.cpp
  void StepCar(TrafficCar& car, float dt);
  void StepFreeCar(TrafficCar& car, float dt);
  float LeaderGap(const TrafficCar& car, float& leaderSpeed) const;
  float ObstacleGap(const TrafficCar& car, float reach, float& obstacleSpeed) const;
  float CurveLimit(const TrafficCar& car, float speed) const;
  // Towards the kerb for a siren or the middle for a player in the way, or back to the lane's middle.
  void EaseAside(TrafficCar& car, float dt);
  void ChooseNext(TrafficCar& car);
  // Whether the player's vehicle touches the held car, and which way.
  void SenseContact(TrafficCar& car);
  void CheckContact(TrafficCar& car);
  // A held car never moves into the player's vehicle it touches: it stops short instead.
  bool PushesIntoPlayer(const TrafficCar& car, const Vec3& motion) const;
  float WantedKmh(const TrafficCar& car) const;
  float RoomBehind(const TrafficCar& car) const;

  // traffic_junctions.cpp
  bool MayEnter(const TrafficCar& car) const;
  bool FrontOfLane(const TrafficCar& car) const;
  // The player is in the junction or about to cross it.
  bool PlayerTakesJunction(int junction) const;
  // Metres free at the start of a road lane for cars coming out of the junction behind it.
  float RoomOut(int roadLane) const;
  const TrafficLight* LightAt(int junction) const;

  // traffic_siren.cpp
  void MarkYielding();
  bool HeldForSiren(int junction, bool northSouth) const;

  TrafficTuning tuning_;
  LaneNetwork net_;
  PlayerWatch watch_;
  const PlayerView& player_ = watch_.view();
  JunctionLights lights_;
  KeepOutZones zones_;
  Pedestrians people_{net_, tuning_, watch_, lights_};
  TrafficSounds sounds_{tuning_};
  TrafficCars cars_{net_, tuning_};
  const std::vector<std::vector<TrafficCar*>>& onLane_ = cars_.occupancy().byLane();
  std::vector<int>& inBox_ = cars_.occupancy().inBox();
  TrafficSpawner spawner_{net_, tuning_, watch_, cars_, people_};
  std::mt19937 random_;
  bool built_ = false;
  // Reused by every car's look ahead, so a step allocates nothing.
  struct Obstacle {
    Vec3 centre, forward;
    float halfLength, halfWidth, speed, room;
  };
  mutable std::vector<Obstacle> scratchObstacles_;
  mutable std::vector<Vec3> scratchWay_;
  // This step's: the centres of the bodies the physics moves, the people on the road (crossing,
  // knocked down, stepping back or aside: they change only when the people step, after the cars),
  // and the cars off their lanes or in a box, by their place in cars_ in order (a car's changes
  // only in its own step, and the list follows it there).
  std::vector<Vec3> movingBodies_;
  std::vector<const Pedestrian*> peopleOnRoad_;
  std::vector<size_t> offLanesOrInBox_;
};

}  // namespace ll
