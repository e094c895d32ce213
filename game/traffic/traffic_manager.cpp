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
  horn_ = static_cast<SoundSource*>(gameObject()->AddComponent(engine().registry().Create("SoundSource")));
  horn_->sound = SoundSource::kHorn;
  horn_->playing = false;
  BuildNetworks();
  random_.seed(engine().seed() ^ 0x7a1f1cu);
}

void TrafficManager::BuildNetworks() {
  RoadGraph graph = BuildRoadGraph(scene());
  net_ = LaneNetwork(graph);
  roadLanes_.clear();
  for (size_t i = 0; i < net_.lanes().size(); ++i)
    if (!net_.lanes()[i].isMovement()) roadLanes_.push_back(int(i));
  FindTriggerVolumes();
  walk_ =
      WalkingNetwork(net_, [this](const Vec3& p) { return InTrigger(p, tuning_.stepBack + tuning_.pedestrianRadius); });
  kerbRoom_.assign(net_.lanes().size(), {});
  for (size_t i = 0; i < net_.lanes().size(); ++i) {
    const LanePath& path = net_.lanes()[i].path;
    for (float s = 0; s <= path.length() + kKerbStep; s += kKerbStep) {
      const Vec3 p = path.PointAt(s), side = RightOfFlat(path.DirectionAt(s));
      float room = tuning_.kerbPull;
      while (room > 0 && InTrigger(p + side * room, kCarHalfWidth)) room -= kKerbStep / 10;
      kerbRoom_[i].push_back(std::max(room, 0.0f));
    }
  }
  onLane_.assign(net_.lanes().size(), {});
  inBox_.assign(net_.lanes().size(), 0);
  lights_.assign(size_t(graph.nodeCount()), ObjectRef());
  for (Component* c : scene().components()) {
    auto* light = dynamic_cast<TrafficLight*>(c);
    if (!light) continue;
    int node = graph.NearestNode(light->gameObject()->position());
    if (node >= 0 && FlatDistance(graph.node(node), light->gameObject()->position()) < kLightReach)
      lights_[size_t(node)] = light->gameObject()->shared_from_this();
  }
  built_ = true;
}

void TrafficManager::FindTriggerVolumes() {
  volumes_.clear();
  auto add = [this](const GameObject& o) {
    if (!o.collider || !o.collider->isTrigger) return;
    for (const GameObject* p = &o; p; p = p->parent())
      if (p->GetComponent<VehicleController>()) return;  // a load deck rides along with its vehicle
    const Quat r = o.rotation();
    volumes_.push_back(
        {o.position() + r * (o.collider->center * o.localScale()), o.collider->size * o.localScale() * 0.5f, r});
  };
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    add(o);
    for (const GameObject* child : o.children()) walk(*child);
  };
  for (auto& o : scene().objects())
    if (!o->destroyed()) add(*o);
  for (auto& t : scene().templates())
    if (!t->parent() && !t->GetComponentInChildren<VehicleController>()) walk(*t);
}

bool TrafficManager::InTrigger(const Vec3& p, float margin) const {
  for (const Volume& v : volumes_) {
    const Vec3 local = glm::inverse(v.rotation) * (FlatOf(p) - FlatOf(v.centre));
    if (std::fabs(local.x) < v.halfSize.x + margin && std::fabs(local.z) < v.halfSize.z + margin) return true;
  }
  return false;
}

float TrafficManager::KerbRoom(int lane, float along) const {
  const auto& room = kerbRoom_[size_t(lane)];
  if (room.empty()) return 0;
  const size_t i = size_t(std::clamp(along / kKerbStep, 0.0f, float(room.size() - 1)));
  // The car's length either side.
  float least = room[i];
  const size_t span = size_t(std::ceil(kCarHalfLength / kKerbStep));
  for (size_t k = i > span ? i - span : 0; k <= std::min(room.size() - 1, i + span); ++k)
    least = std::min(least, room[k]);
  return least;
}

int TrafficManager::QualityIndex() const { return std::clamp(engine().qualityLevel(), 0, 2); }

void TrafficManager::SeePlayer() {
  GameObject* p = scene().FindWithTag(kPlayerTag);
  const float dt = engine().time().fixedDeltaTime;
  player_.object = p;
  player_.siren = false;
  if (!p) {
    sawPlayer_ = false;
    return;
  }
  player_.position = FlatOf(p->position());
  Vec3 f = FlatOf(p->forward());
  player_.forward = glm::length(f) > 1e-4f ? glm::normalize(f) : Vec3(0, 0, 1);
  player_.velocity = sawPlayer_ && dt > 0 ? (player_.position - lastPlayerPosition_) / dt : Vec3(0);
  if (glm::length(player_.velocity) > 60) player_.velocity = Vec3(0);  // a teleport, not a speed
  lastPlayerPosition_ = player_.position;
  sawPlayer_ = true;
  if (auto* siren = p->GetComponentInChildren<SirenLights>()) player_.siren = siren->mode == SirenLights::kOn;
  if (auto* vehicle = p->GetComponent<VehicleController>(); vehicle && vehicle->dynamics()) {
    player_.halfLength = vehicle->dynamics()->tuning().halfExtents.z;
    player_.halfWidth = vehicle->dynamics()->tuning().halfExtents.x;
  } else {
    player_.halfLength = player_.halfWidth = kStandInHalf;
  }

  haveSight_ = false;
  if (GameObject* cam = scene().FindWithTag(VehicleSceneManager::kMainCameraTag); cam && cam->camera) {
    sight_ = Frustum(cam->camera->projection * cam->camera->worldToCamera);
    eye_ = cam->position();
    haveSight_ = true;
  }
}

bool TrafficManager::InSight(const Vec3& p, float radius) const {
  if (!player_.object) return false;
  if (FlatDistance(p, player_.position) < radius + player_.halfLength + 10) return true;  // beside the player
  return OnScreen(p, radius);
}

bool TrafficManager::OnScreen(const Vec3& p, float radius) const {
  if (!haveSight_ || glm::length(p - eye_) > tuning_.sightDistance) return false;
  return sight_.MayContain(p + Vec3(0, 1, 0), radius);
}

void TrafficManager::FixedUpdate() {
  if (!built_) return;
  DropGone();
  SeePlayer();
  const float dt = engine().time().fixedDeltaTime;
  SortLanes();
  MarkYielding();
  hornDistance = 0;
  engine().physics().MovingBodyCentres(movingBodies_);
  peopleOnRoad_.clear();
  for (const auto& h : people_)
    if (h.person->OnRoad()) peopleOnRoad_.push_back(h.person);
  offLanesOrInBox_.clear();
  for (size_t i = 0; i < cars_.size(); ++i)
    if (OffLanesOrInBox(*cars_[i].car, net_)) offLanesOrInBox_.push_back(i);
  for (size_t i = 0; i < cars_.size(); ++i) {
    TrafficCar& car = *cars_[i].car;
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
  for (auto& h : people_) {
    StepPedestrian(*h.person, dt);
    PosePedestrian(*h.person, dt);
  }
  // Switched off, only cars the console placed one by one are about, and none is added.
  if (on) KeepNumbers();
  cars = int(cars_.size());
  pedestrians = int(people_.size());
  PostRoadUsers();
  SetSounds();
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

void TrafficManager::SetSounds() {
  // Louder the nearer, fading to nothing at the reach (below a hundredth, nothing is heard).
  auto heard = [](float distance, float reach) {
    const float near = std::clamp(1 - distance / reach, 0.0f, 1.0f);
    return near * near < kInaudible ? 0.0f : near * near;
  };
  for (const auto& h : cars_)
    if (SoundSource* hum = h.car->hum)
      hum->volume = player_.object
                        ? tuning_.humShare *
                              heard(FlatDistance(player_.position, h.car->gameObject()->position()), tuning_.humReach)
                        : 0;
  if (horn_) {
    horn_->playing = hornDistance > 0;
    horn_->volume = horn_->playing ? heard(hornDistance, tuning_.hornReach) : 0;
  }
}

void TrafficManager::DropGone() {
  auto goneCar = [](const CarHandle& h) {
    auto o = h.object.lock();
    return !o || o->destroyed();
  };
  cars_.erase(std::remove_if(cars_.begin(), cars_.end(), goneCar), cars_.end());
  auto gonePerson = [](const PedestrianHandle& h) {
    auto o = h.object.lock();
    return !o || o->destroyed();
  };
  people_.erase(std::remove_if(people_.begin(), people_.end(), gonePerson), people_.end());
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
    TrafficCar& car = *cars_[i].car;
    const Vec3 p = car.gameObject()->position();
    // A wreck goes once the player has passed it or it is off the screen, even right beside the
    // player: left standing there, it could block the player's way for good.
    const bool passed = player_.object && glm::dot(FlatOf(p) - player_.position, player_.forward) <
                                              -(car.halfLength + player_.halfLength);
    const bool seen = car.wrecked ? !passed && OnScreen(p, car.halfLength) : InSight(p, car.halfLength);
    const bool standing = car.speed < 0.3f && !(car.body && car.body->free());
    car.stuckUnseen = standing && !seen ? car.stuckUnseen + engine().time().fixedDeltaTime : 0;
    if (seen) continue;
    if (cars_.size() > wantCars || car.stuckUnseen >= tuning_.stuckSeconds || car.wrecked) RemoveCar(i);
  }
  for (size_t i = people_.size(); i-- > 0 && people_.size() > wantPeople;)
    if (!InSight(people_[i].person->gameObject()->position(), 1)) RemovePedestrian(i);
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
    if (InSight(p, 3)) continue;
    bool free = true;
    for (const TrafficCar* other : onLane_[size_t(lane)])
      if (std::fabs(other->along - along) < tuning_.spawnSpacing) free = false;
    for (const auto& h : cars_)
      if (FlatDistance(h.car->gameObject()->position(), p) < tuning_.spawnSpacing / 2) free = false;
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
  car->hum = static_cast<SoundSource*>(o->AddComponent(engine().registry().Create("SoundSource")));
  car->hum->sound = SoundSource::kEngineHum;
  car->hum->volume = 0;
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
  TrafficCar& car = *cars_[index].car;
  scene().Destroy(car.gameObject());
  cars_.erase(cars_.begin() + long(index));
  SortLanes();
}

void TrafficManager::RemovePedestrian(size_t index) {
  scene().Destroy(people_[index].person->gameObject());
  people_.erase(people_.begin() + long(index));
}

bool TrafficManager::TrySpawnPedestrian() {
  const auto& edges = walk_.edges();
  if (edges.empty()) return false;
  for (int attempt = 0; attempt < kSpawnTries; ++attempt) {
    int e = std::uniform_int_distribution<int>(0, int(edges.size()) - 1)(random_);
    const WalkEdge& edge = edges[size_t(e)];
    if (edge.crossing >= 0) continue;
    float along = std::uniform_real_distribution<float>(0, edge.length)(random_);
    Vec3 p = walk_.corners()[size_t(edge.a)] +
             (walk_.corners()[size_t(edge.b)] - walk_.corners()[size_t(edge.a)]) * (along / edge.length);
    if (player_.object && FlatDistance(p, player_.position) < tuning_.spawnDistance / 2) continue;
    if (InSight(p, 1)) continue;
    MakePedestrian("Pedestrian" + std::to_string(++serial_), e, along);
    return true;
  }
  return false;
}

Pedestrian* TrafficManager::MakePedestrian(const std::string& name, int edgeIndex, float along) {
  const WalkEdge& edge = walk_.edges()[size_t(edgeIndex)];
  GameObject* o = scene().CreateObject(name);
  o->tag = kPedestrianTag;
  auto* person = static_cast<Pedestrian*>(o->AddComponent(engine().registry().Create("Pedestrian")));
  person->figure = ObjectRef(DressPedestrian(scene(), engine().assets(), *o, random_)->shared_from_this());
  const bool forward = random_() % 2 == 0;
  person->edge = edgeIndex;
  person->from = forward ? edge.a : edge.b;
  person->to = forward ? edge.b : edge.a;
  person->along = forward ? along : edge.length - along;
  person->speed = std::uniform_real_distribution<float>(1.1f, 1.6f)(random_);
  PlacePedestrian(*person);
  people_.push_back({o->shared_from_this(), person});
  return person;
}

void TrafficManager::PlacePerson() {
  GameObject* at = placeAt.get();
  if (!at || placeName.empty() || !built_) return;
  // The nearest point of a sidewalk (crossings left out) to the mark.
  const Vec3 mark = at->position();
  int best = -1;
  float bestAlong = 0, bestDistance = 1e9f;
  for (size_t e = 0; e < walk_.edges().size(); ++e) {
    const WalkEdge& edge = walk_.edges()[e];
    if (edge.crossing >= 0 || edge.length <= 0) continue;
    const Vec3 a = walk_.corners()[size_t(edge.a)], b = walk_.corners()[size_t(edge.b)];
    const float along = std::clamp(glm::dot(FlatOf(mark) - FlatOf(a), FlatOf(b - a)) / edge.length, 0.0f, edge.length);
    const float distance = FlatDistance(a + (b - a) * (along / edge.length), mark);
    if (distance < bestDistance) best = int(e), bestAlong = along, bestDistance = distance;
  }
  if (best < 0 || bestDistance > kPlaceReach) return;
  MakePedestrian(placeName, best, bestAlong);
  pedestrians = int(people_.size());
}

void TrafficManager::PostRoadUsers() {
  RoadUsers& board = engine().RunState<RoadUsers>();
  board.Begin(&scene(), engine().time().time);
  for (const auto& h : cars_) {
    const TrafficCar& car = *h.car;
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
  for (const auto& h : people_) {
    const GameObject& o = *h.person->gameObject();
    RoadUser u;
    u.position = FlatOf(o.position());
    u.forward = FlatOf(o.forward());
    u.halfLength = u.halfWidth = tuning_.pedestrianRadius;
    u.giving = h.person->waitingForPlayer;
    u.stepsAside = true;
    board.Add(u);
  }
}

void TrafficManager::TrafficOff() {
  on = false;
  for (size_t i = cars_.size(); i-- > 0;) RemoveCar(i);
  for (size_t i = people_.size(); i-- > 0;) RemovePedestrian(i);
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
  people_.clear();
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
