// The town's traffic and pedestrians: how many there are by the graphics tier, where they
// appear (out of the player's sight and far from it) and go, and the console's switches. Cars
// drive the lanes of the road network by the intelligent driver model, obey the junctions'
// lights and give way, brake for whatever stands ahead, and make way for the player's siren;
// people walk the sidewalks and cross at the zebras. Every step is driven by one seeded random
// source, so a run repeats for a seed.
//
// Index: traffic_manager.cpp (lifecycle, numbers, spawning and removing, the console's
// operations), traffic_driving.cpp (one car's step), traffic_junctions.cpp (who may enter a
// junction), traffic_siren.cpp (making way), pedestrian_walking.cpp (people), traffic_looks.cpp
// (what they look like).
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/traffic/traffic_tuning.h"
#include "game/traffic/walking_network.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/navigation/lane_network.h"
#include "platform/render/frustum.h"

namespace ll {

class Registry;
class TrafficCar;
class TrafficLight;
class Pedestrian;
class SirenLights;
class SoundSource;

// The player's vehicle backs out of bays and swings its tail round corners: traffic stands off
// it this much further than off anything else, and a tenth of that to the side.
constexpr float kPlayerRoom = 2.5f;
constexpr float kPlayerRoomSideways = 0.1f;
// A traffic car slower than this (m/s) stands.
constexpr float kCarRestSpeed = 0.3f;

// The player as traffic sees it this step.
struct PlayerView {
  GameObject* object = nullptr;
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  Vec3 velocity{0, 0, 0};
  float halfLength = 2.5f, halfWidth = 1.1f;
  bool siren = false;
};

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
  // Heard by the sound: the horn of a car the player has blocked for long (0 when none), sounding
  // from a sound source on this object; each car's engine sounds from its own.
  float hornDistance = 0;

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void TrafficOff();
  void TrafficOn();
  void PlaceCar();
  void PlacePerson();

  const LaneNetwork& network() const { return net_; }
  const WalkingNetwork& walking() const { return walk_; }
  // How far towards the kerb a car may pull at that place without reaching a trigger volume.
  float KerbRoom(int lane, float along) const;
  const TrafficTuning& tuning() const { return tuning_; }

  static void Register(Registry& registry);

 private:
  struct CarHandle {
    std::weak_ptr<GameObject> object;
    TrafficCar* car;
  };
  struct PedestrianHandle {
    std::weak_ptr<GameObject> object;
    Pedestrian* person;
  };

  // traffic_manager.cpp
  void BuildNetworks();
  // Where the game's trigger volumes are (live ones, hidden ones and those of the jobs' templates,
  // not those riding on vehicles): traffic keeps out of every one.
  void FindTriggerVolumes();
  bool InTrigger(const Vec3& p, float margin) const;
  void SeePlayer();
  bool InSight(const Vec3& p, float radius) const;
  // In the camera's picture (and nearer than the fog), the player's own surroundings aside.
  bool OnScreen(const Vec3& p, float radius) const;
  void KeepNumbers();
  bool TrySpawnCar();
  bool TrySpawnPedestrian();
  // A person named `name` on that stretch of sidewalk, `along` metres from its first corner.
  Pedestrian* MakePedestrian(const std::string& name, int edge, float along);
  TrafficCar* MakeCar(const std::string& name, int lane, float along);
  void RemoveCar(size_t index);
  void RemovePedestrian(size_t index);
  void DropGone();
  void PostRoadUsers();
  // Each car's engine by its distance, and the horn of one held up by the player.
  void SetSounds();
  // A held car's body leaves the physics world while nothing the physics moves is near it.
  void ParkBody(TrafficCar& car) const;
  // Cars off their lanes or in a junction's box: what another car's look ahead may meet besides
  // the cars on its own lanes.
  static bool OffLanesOrInBox(const TrafficCar& car, const LaneNetwork& net);
  int QualityIndex() const;

  // traffic_driving.cpp
  void SortLanes();
  void StepCar(TrafficCar& car, float dt);
  void StepFreeCar(TrafficCar& car, float dt);
  float LeaderGap(const TrafficCar& car, float& leaderSpeed) const;
  float ObstacleGap(const TrafficCar& car, float reach, float& obstacleSpeed) const;
  float CurveLimit(const TrafficCar& car, float speed) const;
  void PlaceOnLane(TrafficCar& car, const Vec3& velocityHint);
  // Towards the kerb for a siren or the middle for a player in the way, or back to the lane's middle.
  void EaseAside(TrafficCar& car, float dt);
  void ChooseNext(TrafficCar& car);
  void ShowLamps(TrafficCar& car, float accel);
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

  // pedestrian_walking.cpp
  void StepPedestrian(Pedestrian& person, float dt);
  bool MayCross(const Pedestrian& person, int edge) const;
  void PlacePedestrian(Pedestrian& person);
  // pedestrian_figure.cpp: the figure's walk cycle, fall and getting up.
  void PosePedestrian(Pedestrian& person, float dt);
  // Where a person stands (or lies, from the feet), and the way they walk.
  Vec3 PedestrianSpot(const Pedestrian& person, Vec3* walking = nullptr) const;
  // A person knocked over lies clear of the player's vehicle: rolled aside from under it.
  void KeepClearOfPlayer(Pedestrian& person);

  TrafficTuning tuning_;
  LaneNetwork net_;
  std::vector<int> roadLanes_;  // the lanes along roads (not through junctions): where cars appear
  WalkingNetwork walk_;
  struct Volume {
    Vec3 centre, halfSize;
    Quat rotation;
  };
  std::vector<Volume> volumes_;
  std::vector<std::vector<float>> kerbRoom_;  // by lane, every kKerbStep metres
  std::vector<ObjectRef> lights_;             // by junction node; empty where there is none
  std::vector<CarHandle> cars_;
  std::vector<PedestrianHandle> people_;
  std::vector<std::vector<TrafficCar*>> onLane_;  // by lane, in order along it
  std::vector<int> inBox_;                        // by lane: cars on or admitted to a movement
  std::mt19937 random_;
  PlayerView player_;
  Vec3 lastPlayerPosition_{0, 0, 0};
  bool sawPlayer_ = false;
  bool haveSight_ = false;
  Vec3 eye_{0, 0, 0};
  Frustum sight_{Mat4(1)};
  int serial_ = 0;
  bool built_ = false;
  SoundSource* horn_ = nullptr;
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
