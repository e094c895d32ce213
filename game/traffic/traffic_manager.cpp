// Traffic's lifecycle: the networks read from the scene at start, then once a physics step the
// player seen, the cars and people stepped, their numbers kept by the graphics tier, and who is
// on the road posted for other drivers; and the console's operations.
#include "game/traffic/traffic_manager.h"

#include "game/traffic/pedestrian.h"
#include "game/traffic/traffic_car.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_node.h"
#include "platform/navigation/road_users.h"

namespace ll {

namespace {
constexpr float kPlaceReach = 30;  // metres from a sidewalk a person may be placed at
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
  spawner_.FindRoadLanes();
  zones_.Build(scene(), net_, tuning_.kerbPull);
  people_.Build(zones_);
  lights_.Find(scene(), graph);
  built_ = true;
}

void TrafficManager::FixedUpdate() {
  if (!built_) return;
  cars_.DropGone();
  people_.DropGone();
  const float dt = engine().time().fixedDeltaTime;
  watch_.See(scene(), dt);
  cars_.Sort();
  siren_.Mark(cars_.list(), cars_.occupancy());
  sounds_.BeginStep();
  engine().physics().MovingBodyCentres(movingBodies_);
  look_.BeginStep(people_);
  StepCars(dt);
  nearby_.Fill(cars_.list());
  collisions += people_.Step(dt, nearby_, random_);
  // Switched off, only cars the console placed one by one are about, and none is added.
  if (on) spawner_.KeepNumbers(engine(), random_);
  cars = int(cars_.size());
  pedestrians = int(people_.size());
  PostRoadUsers();
  sounds_.Hear(cars_.list(), watch_.view());
}

void TrafficManager::StepCars(float dt) {
  for (size_t i = 0; i < cars_.size(); ++i) {
    TrafficCar& car = *cars_[i].part;
    contact_.Sense(car, engine().physics());
    if (car.body && car.body->free())
      driver_.StepFree(car, dt);
    else if (!car.wrecked)
      driver_.Step(car, dt, random_, engine().assets(), engine().time().time);
    if (contact_.Knocked(car)) ++collisions;
    cars_.ParkBody(car, movingBodies_);
    look_.Stepped(i);
  }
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
  cars_.Post(board);
  people_.Post(board);
}

void TrafficManager::TrafficOff() {
  on = false;
  cars_.RemoveAll(engine());
  people_.RemoveAll(engine());
  cars = pedestrians = 0;
}

// Nothing is made here: the next FixedUpdate does it, and if no cars are about, the whole town is
// filled in that step.
void TrafficManager::TrafficOn() { on = true; }

void TrafficManager::PlaceCar() {
  GameObject* at = placeAt.get();
  if (!at || placeName.empty() || !built_) return;
  LanePlace place = net_.NearestRoadLane(at->position(), at->forward());
  if (place.lane < 0) return;
  cars_.Sort();
  TrafficCar* car = cars_.Make(engine(), placeName, spawner_.serial(), place.lane, place.s, random_);
  car->speed = look_.WantedKmh(*car) / 3.6f * 0.5f;
  cars = int(cars_.size());
}

void TrafficManager::OnDestroy() {
  cars_.Forget();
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
