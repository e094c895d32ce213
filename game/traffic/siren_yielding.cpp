// Who makes way for the siren, and how.
#include "game/traffic/siren_yielding.h"

#include <algorithm>
#include <cmath>

#include "game/traffic/ground_box.h"
#include "game/traffic/lane_occupancy.h"
#include "game/traffic/player_watch.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_tuning.h"
#include "platform/core/game_object.h"
#include "platform/navigation/lane_network.h"

namespace ll {

namespace {
// Decides in three passes which cars make way for the siren: by their place relative to the
// player, then by the queue they stand in, and last where each one stops. The order matters,
// because the stops are set from the flags the first two passes leave. Some state carries over
// between steps: a car already giving way is held to a longer reach, and a chosen stop stays put.
// HeldForSiren works apart from the cars, from the player's heading and the junction's place
// alone.
constexpr float kSameWay = 0.5f;    // cosine: heading the player's way
constexpr float kSideReach = 4.5f;  // metres either side of the player's line that count as its road
constexpr float kOncomingSide = 9;
constexpr float kStopBrake = 2.5f;  // m/s^2 braking to the kerb
constexpr float kStopAtLeast = 4;   // metres rolled on while pulling over
constexpr float kCrossingSide = 8;
constexpr float kFrontReach = 12;  // the first car this near the stop line crosses rather than stops

}  // namespace

bool SirenYielding::HeldForSiren(int junction, bool northSouth) const {
  const PlayerView& player = watch_.view();
  if (!player.object || !player.siren) return false;
  const bool playerNorthSouth = std::fabs(player.forward.z) > std::fabs(player.forward.x);
  if (playerNorthSouth == northSouth) return false;
  const Vec3 to = FlatOf(net_.graph().node(junction)) - player.position;
  const float ahead = glm::dot(to, player.forward);
  const float side = std::fabs(glm::dot(to, Vec3(player.forward.z, 0, -player.forward.x)));
  // The hold lasts until the junction's centre is 8 m behind the player.
  return ahead > -kCrossingSide && ahead < tuning_.sirenHoldDistance && side < kCrossingSide;
}

void SirenYielding::Mark(const std::vector<Spawned<TrafficCar>>& cars, const LaneOccupancy& lanes) const {
  for (const auto& h : cars) MarkNearPlayer(*h.part);
  PassAlongQueues(lanes);
  for (const auto& h : cars) SetStop(*h.part, lanes);
}

void SirenYielding::MarkNearPlayer(TrafficCar& car) const {
  const PlayerView& player = watch_.view();
  const Vec3 right(player.forward.z, 0, -player.forward.x);
  // Read before the flags are cleared; it also covers a car that was marked through its queue last
  // step.
  const bool wasGiving = car.yielding && !car.oncoming;
  car.yielding = false;
  car.oncoming = false;
  if (!player.object || !player.siren || car.wrecked || car.lane < 0) return;
  const GameObject& o = *car.gameObject();
  const Vec3 rel = FlatOf(o.position()) - player.position;
  const float ahead = glm::dot(rel, player.forward);
  const float side = std::fabs(glm::dot(rel, right));
  const float way = glm::dot(FlatOf(o.forward()), player.forward);
  // With half lengths of 2.2 and 2.5 m this is -5.7: the car gives way until its centre is 5.7 m
  // behind the player's, about a metre clear.
  const float passed = -(car.halfLength + player.halfLength + 1);
  // The extra 20 m keeps a car at the edge of the reach from switching on and off: with a reach of
  // 40 m it starts below 40 and lets go at 60.
  if (way > kSameWay && side < kSideReach && ahead > passed &&
      (ahead < tuning_.sirenReach || (wasGiving && ahead < tuning_.sirenReach + 20))) {
    car.yielding = true;
  } else if (way < -kSameWay && side < kOncomingSide && ahead > 0 && ahead < tuning_.sirenReach) {
    car.yielding = true;
    car.oncoming = true;
  }
}

void SirenYielding::PassAlongQueues(const LaneOccupancy& lanes) const {
  for (const auto& lane : lanes.byLane())
    for (size_t i = 0; i + 1 < lane.size(); ++i) {
      // Each lane's list runs from the rearmost car forwards, so one pass is enough: a car marked
      // here is the one behind in the next pair.
      TrafficCar& behind = *lane[i];
      TrafficCar& front = *lane[i + 1];
      if (behind.yielding && !behind.oncoming &&
          front.along - behind.along - front.halfLength - behind.halfLength < tuning_.queueGap) {
        front.yielding = true;
        front.oncoming = false;
      }
    }
}

void SirenYielding::SetStop(TrafficCar& car, const LaneOccupancy& lanes) const {
  if (!car.yielding || car.oncoming || car.lane < 0 || net_.lane(car.lane).isMovement()) {
    car.yieldStop = -1;
    return;
  }
  const Lane& lane = net_.lane(car.lane);
  const float toLine = lane.path.length() - car.along - car.halfLength;
  if (toLine < kFrontReach && lanes.FrontOfLane(car)) {
    car.yieldStop = -1;  // crosses when it may, rather than block the junction
    return;
  }
  // Chosen once and then kept, since working it out anew each step would push the stop ahead of
  // the moving car. At 10 m/s it lies 100 / 5 = 20 m on, at 3 m/s the 4 m minimum applies, and the
  // nose never goes past the lane's end.
  if (car.yieldStop < 0)
    car.yieldStop = std::min(lane.path.length() - car.halfLength,
                             car.along + std::max(kStopAtLeast, car.speed * car.speed / (2 * kStopBrake)));
}

}  // namespace ll
