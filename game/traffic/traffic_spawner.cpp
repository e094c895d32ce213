// Keeping the town's numbers: new cars and people out of sight, leavers once out of sight.
#include "game/traffic/traffic_spawner.h"

#include <algorithm>
#include <cmath>

#include "game/traffic/ground_box.h"
#include "game/traffic/pedestrian.h"
#include "game/traffic/pedestrians.h"
#include "game/traffic/player_watch.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_cars.h"
#include "game/traffic/traffic_tuning.h"
#include "platform/engine/engine.h"
#include "platform/navigation/lane_network.h"
#include "platform/navigation/road_graph.h"

namespace ll {

namespace {
constexpr int kSpawnTries = 12;    // candidate places looked at per new car or person
constexpr int kSpawnsPerStep = 2;  // after the first step, a few at a time
constexpr float kLaneEndMargin = 6;
}  // namespace

void TrafficSpawner::FindRoadLanes() {
  roadLanes_.clear();
  for (size_t i = 0; i < net_.lanes().size(); ++i)
    if (!net_.lanes()[i].isMovement()) roadLanes_.push_back(int(i));
}

void TrafficSpawner::KeepNumbers(Engine& engine, std::mt19937& random) {
  const size_t tier = size_t(std::clamp(engine.qualityLevel(), 0, 2));
  const size_t wantCars = size_t(tuning_.carsByQuality[tier]);
  const size_t wantPeople = size_t(tuning_.pedestriansByQuality[tier]);
  // The first step fills the town; later ones add a few at a time, as places come free.
  const int budget = engine.time().frameCount <= 2 || cars_.empty() ? int(wantCars + wantPeople) : kSpawnsPerStep;
  int made = 0;
  while (cars_.size() < wantCars && made < budget && TrySpawnCar(engine, random)) ++made;
  while (people_.size() < wantPeople && made < budget && TrySpawnPedestrian(engine, random)) ++made;
  LetCarsGo(engine, wantCars);
  for (size_t i = people_.size(); i-- > 0 && people_.size() > wantPeople;)
    if (!watch_.InSight(people_[i].gameObject()->position(), 1)) people_.Remove(engine, i);
}

void TrafficSpawner::LetCarsGo(Engine& engine, size_t wantCars) {
  const PlayerView& player = watch_.view();
  // Too many for the tier, stuck for long, or wrecked: leave once out of sight.
  for (size_t i = cars_.size(); i-- > 0;) {
    TrafficCar& car = *cars_[i].part;
    const Vec3 p = car.gameObject()->position();
    // A wreck goes once the player has passed it or it is off the screen, even right beside the
    // player: left standing there, it could block the player's way for good.
    const bool passed =
        player.object && glm::dot(FlatOf(p) - player.position, player.forward) < -(car.halfLength + player.halfLength);
    const bool seen = car.wrecked ? !passed && watch_.OnScreen(p, car.halfLength) : watch_.InSight(p, car.halfLength);
    const bool standing = car.speed < kCarRestSpeed && !(car.body && car.body->free());
    car.stuckUnseen = standing && !seen ? car.stuckUnseen + engine.time().fixedDeltaTime : 0;
    if (seen) continue;
    if (cars_.size() > wantCars || car.stuckUnseen >= tuning_.stuckSeconds || car.wrecked) cars_.Remove(engine, i);
  }
}

bool TrafficSpawner::TrySpawnCar(Engine& engine, std::mt19937& random) {
  if (roadLanes_.empty()) return false;
  const PlayerView& player = watch_.view();
  for (int attempt = 0; attempt < kSpawnTries; ++attempt) {
    int lane = roadLanes_[std::uniform_int_distribution<size_t>(0, roadLanes_.size() - 1)(random)];
    const LanePath& path = net_.lane(lane).path;
    if (path.length() < 2 * kLaneEndMargin) continue;
    float along = std::uniform_real_distribution<float>(kLaneEndMargin, path.length() - kLaneEndMargin)(random);
    Vec3 p = path.PointAt(along);
    if (player.object && FlatDistance(p, player.position) < tuning_.spawnDistance) continue;
    if (watch_.InSight(p, 3)) continue;
    bool free = true;
    for (const TrafficCar* other : cars_.occupancy().On(lane))
      if (std::fabs(other->along - along) < tuning_.spawnSpacing) free = false;
    for (const auto& h : cars_)
      if (FlatDistance(h.part->gameObject()->position(), p) < tuning_.spawnSpacing / 2) free = false;
    if (!free) continue;
    ++serial_;
    cars_.Make(engine, "TrafficCar" + std::to_string(serial_), serial_, lane, along, random);
    return true;
  }
  return false;
}

bool TrafficSpawner::TrySpawnPedestrian(Engine& engine, std::mt19937& random) {
  const auto& edges = people_.walking().edges();
  if (edges.empty()) return false;
  const PlayerView& player = watch_.view();
  for (int attempt = 0; attempt < kSpawnTries; ++attempt) {
    int e = std::uniform_int_distribution<int>(0, int(edges.size()) - 1)(random);
    const WalkEdge& edge = edges[size_t(e)];
    if (edge.crossing >= 0) continue;
    float along = std::uniform_real_distribution<float>(0, edge.length)(random);
    const auto& corners = people_.walking().corners();
    Vec3 p = corners[size_t(edge.a)] + (corners[size_t(edge.b)] - corners[size_t(edge.a)]) * (along / edge.length);
    if (player.object && FlatDistance(p, player.position) < tuning_.spawnDistance / 2) continue;
    if (watch_.InSight(p, 1)) continue;
    people_.Make(engine, "Pedestrian" + std::to_string(++serial_), e, along, random);
    return true;
  }
  return false;
}

}  // namespace ll
