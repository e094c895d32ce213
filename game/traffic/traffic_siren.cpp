// Making way for the player's siren (lights on; the wail and the yelp alike). A car ahead going
// the same way within reach signals, pulls towards the kerb and stops until the player has passed;
// the queue in front of it does the same right up to the stop line, and the first car there
// crosses when the junction is clear rather than block it. Oncoming cars slow and keep to their
// kerb. A junction the player is about to cross holds its crossing traffic.
#include <cmath>

#include "game/traffic/car_following.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/ground_box.h"
#include "game/traffic/traffic_manager.h"
#include "platform/core/game_object.h"

namespace ll {

namespace {
constexpr float kSameWay = 0.5f;        // cosine: heading the player's way
constexpr float kSideReach = 4.5f;      // metres either side of the player's line that count as its road
constexpr float kOncomingSide = 9;
constexpr float kStopBrake = 2.5f;      // m/s^2 braking to the kerb
constexpr float kStopAtLeast = 4;       // metres rolled on while pulling over
constexpr float kCrossingSide = 8;
constexpr float kFrontReach = 12;       // the first car this near the stop line crosses rather than stops

}  // namespace

bool TrafficManager::HeldForSiren(int junction, bool northSouth) const {
  if (!player_.object || !player_.siren) return false;
  const bool playerNorthSouth = std::fabs(player_.forward.z) > std::fabs(player_.forward.x);
  if (playerNorthSouth == northSouth) return false;
  const Vec3 to = FlatOf(net_.graph().node(junction)) - player_.position;
  const float ahead = glm::dot(to, player_.forward);
  const float side = std::fabs(glm::dot(to, Vec3(player_.forward.z, 0, -player_.forward.x)));
  return ahead > -kCrossingSide && ahead < tuning_.sirenHoldDistance && side < kCrossingSide;
}

void TrafficManager::MarkYielding() {
  const Vec3 right(player_.forward.z, 0, -player_.forward.x);
  for (auto& h : cars_) {
    TrafficCar& car = *h.part;
    const bool wasGiving = car.yielding && !car.oncoming;
    car.yielding = false;
    car.oncoming = false;
    if (!player_.object || !player_.siren || car.wrecked || car.lane < 0) continue;
    const GameObject& o = *car.gameObject();
    const Vec3 rel = FlatOf(o.position()) - player_.position;
    const float ahead = glm::dot(rel, player_.forward);
    const float side = std::fabs(glm::dot(rel, right));
    const float way = glm::dot(FlatOf(o.forward()), player_.forward);
    const float passed = -(car.halfLength + player_.halfLength + 1);
    if (way > kSameWay && side < kSideReach && ahead > passed && (ahead < tuning_.sirenReach || (wasGiving && ahead < tuning_.sirenReach + 20))) {
      car.yielding = true;
    } else if (way < -kSameWay && side < kOncomingSide && ahead > 0 && ahead < tuning_.sirenReach) {
      car.yielding = true;
      car.oncoming = true;
    }
  }
  // Along each queue: a car making way passes it on to the car in front of it.
  for (const auto& lane : onLane_)
    for (size_t i = 0; i + 1 < lane.size(); ++i) {
      TrafficCar& behind = *lane[i];
      TrafficCar& front = *lane[i + 1];
      if (behind.yielding && !behind.oncoming && front.along - behind.along - front.halfLength - behind.halfLength < tuning_.queueGap) {
        front.yielding = true;
        front.oncoming = false;
      }
    }
  for (auto& h : cars_) {
    TrafficCar& car = *h.part;
    if (!car.yielding || car.oncoming || car.lane < 0 || net_.lane(car.lane).isMovement()) {
      car.yieldStop = -1;
      continue;
    }
    const Lane& lane = net_.lane(car.lane);
    const float toLine = lane.path.length() - car.along - car.halfLength;
    if (toLine < kFrontReach && FrontOfLane(car)) {
      car.yieldStop = -1;  // crosses when it may, rather than block the junction
      continue;
    }
    if (car.yieldStop < 0)
      car.yieldStop = std::min(lane.path.length() - car.halfLength,
                               car.along + std::max(kStopAtLeast, car.speed * car.speed / (2 * kStopBrake)));
  }
}

}  // namespace ll
