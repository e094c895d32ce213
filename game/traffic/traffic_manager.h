// The town's traffic and pedestrians: how many there are by the graphics tier, where they
// appear (out of the player's sight and far from it) and go, and the console's switches. Cars
// drive the lanes of the road network by the intelligent driver model, obey the junctions'
// lights and give way, brake for whatever stands ahead, and make way for the player's siren;
// people walk the sidewalks and cross at the zebras. Every step is driven by one seeded random
// source, so a run repeats for a seed.
//
// The manager only composes the parts, each with its own state: the player as traffic sees it
// (PlayerWatch), the trigger volumes traffic keeps out of (KeepOutZones), the junctions' lights
// (JunctionLights); the cars and who is on each lane (TrafficCars, LaneOccupancy), how many are
// about and where new ones appear (TrafficSpawner); who makes way for the siren (SirenYielding),
// who may enter a junction (JunctionClaims), what a car sees ahead (CarLookAhead), its touches
// with the player's vehicle (PlayerContact) and its step (CarDriver); the people (Pedestrians),
// and what is heard (TrafficSounds).
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/traffic/car_driver.h"
#include "game/traffic/car_look_ahead.h"
#include "game/traffic/junction_claims.h"
#include "game/traffic/junction_lights.h"
#include "game/traffic/keep_out_zones.h"
#include "game/traffic/nearby_cars.h"
#include "game/traffic/pedestrians.h"
#include "game/traffic/player_contact.h"
#include "game/traffic/player_watch.h"
#include "game/traffic/siren_yielding.h"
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
  void BuildNetworks();
  void StepCars(float dt);
  void PostRoadUsers();

  TrafficTuning tuning_;
  LaneNetwork net_;
  PlayerWatch watch_;
  JunctionLights lights_;
  KeepOutZones zones_;
  Pedestrians people_{net_, tuning_, watch_, lights_};
  TrafficSounds sounds_{tuning_};
  TrafficCars cars_{net_, tuning_};
  TrafficSpawner spawner_{net_, tuning_, watch_, cars_, people_};
  SirenYielding siren_{net_, tuning_, watch_};
  JunctionClaims claims_{net_, tuning_, watch_, lights_, siren_, cars_.occupancy()};
  CarLookAhead look_{net_, tuning_, watch_, cars_, claims_};
  PlayerContact contact_{watch_};
  CarDriver driver_{{net_, tuning_, watch_, cars_.occupancy(), look_, claims_, contact_, zones_, sounds_}};
  NearbyCars nearby_;
  std::mt19937 random_;
  bool built_ = false;
  std::vector<Vec3> movingBodies_;  // this step's centres of the bodies the physics moves
};

}  // namespace ll
