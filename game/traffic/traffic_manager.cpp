// Traffic's lifecycle: the networks read from the scene at start, then once a physics step the
// player seen, the cars and people stepped, their numbers kept by the graphics tier, and who is
// on the road posted for other drivers.
#include "game/traffic/traffic_manager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/traffic/ground_box.h"
#include "game/traffic/pedestrian.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_light.h"
#include "game/traffic/traffic_looks.h"
#include "platform/audio/sound_source.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_node.h"
#include "platform/navigation/road_users.h"
#include "platform/vehicle/siren_lights.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace ll {

namespace {

constexpr const char* kTrafficTag = "Traffic";
constexpr const char* kPedestrianTag = "Pedestrian";
constexpr float kPlaceReach = 30;  // metres from a sidewalk a person may be placed at
constexpr float kLightReach = 6;   // a light this near a junction's centre is that junction's
constexpr int kSpawnTries = 12;    // candidate places looked at per new car or person
constexpr int kSpawnsPerStep = 2;  // after the first step, a few at a time
constexpr float kLaneEndMargin = 6;
constexpr float kKerbStep = 1;         // metres between the places the kerb's room is known at
constexpr float kCarHalfWidth = 1.0f;  // the widest body's half, and the longest's
constexpr float kCarHalfLength = 2.5f;
constexpr float kStandInHalf = 0.5f;  // the console's stand-in for the player is a 1 m box
constexpr float kInaudible = 0.01f;   // a sound's level below this is silence

}  // namespace

void TrafficManager::Start() {
  size_t rows = 0;
  const TrafficTuning* tuning = TrafficTuningOf(scene(), &rows);
  if (!tuning) {
    // Without its numbers the town stays empty: no car or person is made, none placed.
    engine().log().Warning(gameObject()->Path() + ": TrafficManager finds no tuning: the scene's \"" + kTrafficTable +
                           "\" table holds " + std::to_string(rows) + " rows, not one");
    return;
  }
  tuning_ = *tuning;
  watch_.SetSightDistance(tuning_.sightDistance);
  sounds_.Start(engine(), *gameObject());
  BuildNetworks();
  random_.seed(engine().seed() ^ 0x7a1f1cu);
}

void TrafficManager::BuildNetworks() {
  RoadGraph graph = BuildRoadGraph(scene());
  net_ = LaneNetwork(graph);
  roadLanes_.clear();
  for (size_t i = 0; i < net_.lanes().size(); ++i)
    if (!net_.lanes()[i].isMovement()) roadLanes_.push_back(int(i));
  zones_.Build(scene(), net_, tuning_.kerbPull);
  people_.Build(zones_);
  onLane_.assign(net_.lanes().size(), {});
  inBox_.assign(net_.lanes().size(), 0);
  lights_.Find(scene(), graph);
  built_ = true;
}

int TrafficManager::QualityIndex() const { return std::clamp(engine().qualityLevel(), 0, 2); }

void TrafficManager::FixedUpdate() {
  if (!built_) return;
  DropGone(cars_);
  people_.DropGone();
  const float dt = engine().time().fixedDeltaTime;
  watch_.See(scene(), dt);
  SortLanes();
  MarkYielding();
  sounds_.BeginStep();
  engine().physics().MovingBodyCentres(movingBodies_);
  people_.OnRoad(peopleOnRoad_);
  offLanesOrInBox_.clear();
  for (size_t i = 0; i < cars_.size(); ++i)
    if (OffLanesOrInBox(*cars_[i].part, net_)) offLanesOrInBox_.push_back(i);
  for (size_t i = 0; i < cars_.size(); ++i) {
    TrafficCar& car = *cars_[i].part;
    SenseContact(car);
    if (car.body && car.body->free())
      StepFreeCar(car, dt);
    else if (!car.wrecked)
      StepCar(car, dt);
    CheckContact(car);
    ParkBody(car);
    auto at = std::lower_bound(offLanesOrInBox_.begin(), offLanesOrInBox_.end(), i);
    const bool listed = at != offLanesOrInBox_.end() && *at == i;
    const bool offOrIn = OffLanesOrInBox(car, net_);
    if (listed && !offOrIn) offLanesOrInBox_.erase(at);
    if (!listed && offOrIn) offLanesOrInBox_.insert(at, i);
  }
  collisions += people_.Step(dt, cars_, random_);
  // Switched off, only cars the console placed one by one are about, and none is added.
  if (on) KeepNumbers();
  cars = int(cars_.size());
  pedestrians = int(people_.size());
  PostRoadUsers();
  sounds_.Hear(cars_, player_);
}

bool TrafficManager::OffLanesOrInBox(const TrafficCar& car, const LaneNetwork& net) {
  return car.wrecked || (car.body && car.body->free()) || (car.lane >= 0 && net.lane(car.lane).isMovement());
}

void TrafficManager::ParkBody(TrafficCar& car) const {
  if (!car.body || car.body->free()) return;
  const Vec3 p = car.gameObject()->position();
  bool near = false;
  for (const Vec3& m : movingBodies_) near = near || glm::length(m - p) < tuning_.bodyReach;
  car.body->SetParked(!near);
}

void TrafficManager::KeepNumbers() {
  const size_t wantCars = size_t(tuning_.carsByQuality[size_t(QualityIndex())]);
  const size_t wantPeople = size_t(tuning_.pedestriansByQuality[size_t(QualityIndex())]);
  // The first step fills the town; later ones add a few at a time, as places come free.
  const int budget = engine().time().frameCount <= 2 || cars_.empty() ? int(wantCars + wantPeople) : kSpawnsPerStep;
  int made = 0;
  while (cars_.size() < wantCars && made < budget && TrySpawnCar()) ++made;
  while (people_.size() < wantPeople && made < budget && TrySpawnPedestrian()) ++made;
  // Too many for the tier, stuck for long, or wrecked: leave once out of sight.
  for (size_t i = cars_.size(); i-- > 0;) {
    TrafficCar& car = *cars_[i].part;
    const Vec3 p = car.gameObject()->position();
    // A wreck goes once the player has passed it or it is off the screen, even right beside the
    // player: left standing there, it could block the player's way for good.
    const bool passed = player_.object && glm::dot(FlatOf(p) - player_.position, player_.forward) <
                                              -(car.halfLength + player_.halfLength);
    const bool seen = car.wrecked ? !passed && watch_.OnScreen(p, car.halfLength) : watch_.InSight(p, car.halfLength);
    const bool standing = car.speed < 0.3f && !(car.body && car.body->free());
    car.stuckUnseen = standing && !seen ? car.stuckUnseen + engine().time().fixedDeltaTime : 0;
    if (seen) continue;
    if (cars_.size() > wantCars || car.stuckUnseen >= tuning_.stuckSeconds || car.wrecked) RemoveCar(i);
  }
  for (size_t i = people_.size(); i-- > 0 && people_.size() > wantPeople;)
    if (!watch_.InSight(people_[i].gameObject()->position(), 1)) people_.Remove(engine(), i);
}

bool TrafficManager::TrySpawnCar() {
  if (roadLanes_.empty()) return false;
  for (int attempt = 0; attempt < kSpawnTries; ++attempt) {
    int lane = roadLanes_[std::uniform_int_distribution<size_t>(0, roadLanes_.size() - 1)(random_)];
    const LanePath& path = net_.lane(lane).path;
    if (path.length() < 2 * kLaneEndMargin) continue;
    float along = std::uniform_real_distribution<float>(kLaneEndMargin, path.length() - kLaneEndMargin)(random_);
    Vec3 p = path.PointAt(along);
    if (player_.object && FlatDistance(p, player_.position) < tuning_.spawnDistance) continue;
    if (watch_.InSight(p, 3)) continue;
    bool free = true;
    for (const TrafficCar* other : onLane_[size_t(lane)])
      if (std::fabs(other->along - along) < tuning_.spawnSpacing) free = false;
    for (const auto& h : cars_)
      if (FlatDistance(h.part->gameObject()->position(), p) < tuning_.spawnSpacing / 2) free = false;
    if (!free) continue;
    MakeCar("TrafficCar" + std::to_string(++serial_), lane, along);
    return true;
  }
  return false;
}

TrafficCar* TrafficManager::MakeCar(const std::string& name, int lane, float along) {
  GameObject* o = scene().CreateObject(name);
  o->tag = kTrafficTag;
  auto* car = static_cast<TrafficCar*>(o->AddComponent(engine().registry().Create("TrafficCar")));
  DressCar(scene(), engine().assets(), *o, *car, random_);
  car->hum = TrafficSounds::AddHum(engine(), *o);
  car->number = serial_;
  car->lane = lane;
  car->along = along;
  car->speed = 0;
  car->nextLane = -1;
  PlaceOnLane(*car, Vec3(0));
  const float height = 1.6f;
  car->body =
      std::make_unique<HiddenBody>(engine().physics(), *o, Vec3(car->halfWidth * 2, height, car->halfLength * 2),
                                   Vec3(0, height / 2 + 0.1f, 0), 1200.0f);
  onLane_[size_t(lane)].push_back(car);
  SortLanes();
  cars_.push_back({o->shared_from_this(), car});
  return car;
}

void TrafficManager::RemoveCar(size_t index) {
  TrafficCar& car = *cars_[index].part;
  scene().Destroy(car.gameObject());
  cars_.erase(cars_.begin() + long(index));
  SortLanes();
}

bool TrafficManager::TrySpawnPedestrian() {
  const auto& edges = people_.walking().edges();
  if (edges.empty()) return false;
  for (int attempt = 0; attempt < kSpawnTries; ++attempt) {
    int e = std::uniform_int_distribution<int>(0, int(edges.size()) - 1)(random_);
    const WalkEdge& edge = edges[size_t(e)];
    if (edge.crossing >= 0) continue;
    float along = std::uniform_real_distribution<float>(0, edge.length)(random_);
    const auto& corners = people_.walking().corners();
    Vec3 p = corners[size_t(edge.a)] + (corners[size_t(edge.b)] - corners[size_t(edge.a)]) * (along / edge.length);
    if (player_.object && FlatDistance(p, player_.position) < tuning_.spawnDistance / 2) continue;
    if (watch_.InSight(p, 1)) continue;
    people_.Make(engine(), "Pedestrian" + std::to_string(++serial_), e, along, random_);
    return true;
  }
  return false;
}

void TrafficManager::PlacePerson() {
  GameObject* at = placeAt.get();
  if (!at || placeName.empty() || !built_) return;
  int edge = -1;
  float along = 0;
  const float distance = people_.NearestSidewalk(at->position(), edge, along);
  if (edge < 0 || distance > kPlaceReach) return;
  people_.Make(engine(), placeName, edge, along, random_);
  pedestrians = int(people_.size());
}

void TrafficManager::PostRoadUsers() {
  RoadUsers& board = engine().RunState<RoadUsers>();
  board.Begin(&scene(), engine().time().time);
  for (const auto& h : cars_) {
    const TrafficCar& car = *h.part;
    const GameObject& o = *car.gameObject();
    RoadUser u;
    u.position = FlatOf(o.position());
    u.forward = FlatOf(o.forward());
    u.velocity = car.body && car.body->free() ? car.body->velocity() : u.forward * car.speed;
    u.halfLength = car.halfLength;
    u.halfWidth = car.halfWidth;
    // Making way for the siren, or standing back to let the player by: it waits for the player to go.
    u.giving = car.yielding || car.lettingBy > 0;
    board.Add(u);
  }
  people_.Post(board);
}

void TrafficManager::TrafficOff() {
  on = false;
  for (size_t i = cars_.size(); i-- > 0;) RemoveCar(i);
  people_.RemoveAll(engine());
  cars = pedestrians = 0;
}

void TrafficManager::TrafficOn() { on = true; }

void TrafficManager::PlaceCar() {
  GameObject* at = placeAt.get();
  if (!at || placeName.empty() || !built_) return;
  LanePlace place = net_.NearestRoadLane(at->position(), at->forward());
  if (place.lane < 0) return;
  SortLanes();
  TrafficCar* car = MakeCar(placeName, place.lane, place.s);
  car->speed = WantedKmh(*car) / 3.6f * 0.5f;
  cars = int(cars_.size());
}

void TrafficManager::OnDestroy() {
  cars_.clear();
  people_.Forget();
}

void TrafficManager::Register(Registry& registry) {
  RegisterTrafficTable(registry);
  registry.Add<TrafficManager>("TrafficManager")
      .Field("on", &TrafficManager::on)
      .Field("placeName", &TrafficManager::placeName)
      .Field("placeAt", &TrafficManager::placeAt)
      .Field("cars", &TrafficManager::cars)
      .Field("pedestrians", &TrafficManager::pedestrians)
      .Field("collisions", &TrafficManager::collisions)
      .Op("TrafficOff", &TrafficManager::TrafficOff)
      .Op("TrafficOn", &TrafficManager::TrafficOn)
      .Op("PlaceCar", &TrafficManager::PlaceCar)
      .Op("PlacePerson", &TrafficManager::PlacePerson);
}

}  // namespace ll
