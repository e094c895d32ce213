// A held car's step along its lanes, and a loose one's return to them.
#include "game/traffic/car_driver.h"

#include <algorithm>
#include <cmath>

#include "game/traffic/car_following.h"
#include "game/traffic/car_look_ahead.h"
#include "game/traffic/ground_box.h"
#include "game/traffic/junction_claims.h"
#include "game/traffic/keep_out_zones.h"
#include "game/traffic/lane_occupancy.h"
#include "game/traffic/player_contact.h"
#include "game/traffic/player_watch.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_cars.h"
#include "game/traffic/traffic_looks.h"
#include "game/traffic/traffic_sounds.h"
#include "game/traffic/traffic_tuning.h"
#include "platform/navigation/lane_network.h"
#include "platform/navigation/road_graph.h"

namespace ll {

namespace {

constexpr float kKmh = 3.6f;
constexpr float kRequestMargin = 8;  // metres before the stop line a car asks to enter, beyond its braking
constexpr float kUpright = 0.9f;
constexpr float kRejoinDistance = 3;
constexpr float kRejoinClearance = 0.1f;  // metres kept from the player's vehicle when it takes its lane again
constexpr float kSideTell = 1.5f;         // metres off the car's line that tell which side the player is on
constexpr float kLetByAfter = 0.7f;       // seconds held up by the player before making room for it
constexpr float kLetBySeconds = 6;        // and for how long
constexpr float kCreepPast = 2;           // m/s meanwhile
constexpr float kBackOffGap = 3;          // metres: that near
constexpr float kBackOffMetres = 4;
constexpr float kBackOffSpeed = 1;    // m/s
constexpr float kBackOffRoom = 3;     // metres free behind needed
constexpr float kPlayerWaits = 0.5f;  // m/s: a player slower than this stands
constexpr float kHeldUpGap = 12;      // metres: the player this near in its way still holds it up

}  // namespace

void CarDriver::ChooseNext(TrafficCar& car, std::mt19937& random) {
  const Lane& lane = p_.net.lane(car.lane);
  if (lane.next.empty()) return;
  weighted_.clear();
  for (int m : lane.next) {
    weighted_.push_back(m);
    if (p_.net.lane(m).turn == Turn::Straight) weighted_.push_back(m);
  }
  car.nextLane = weighted_[std::uniform_int_distribution<size_t>(0, weighted_.size() - 1)(random)];
  car.admitted = false;
}

void CarDriver::AtJunction(TrafficCar& car, const Lane& lane, float& gap, float& leaderSpeed) {
  auto standingAt = [&](float g) {
    if (g < gap) gap = g, leaderSpeed = 0;
  };
  const FollowingTuning follow;
  const float toStop = lane.path.length() - car.along - car.halfLength;
  const float braking = car.speed * car.speed / (2 * follow.comfortBrake);
  // Let in, but the player now makes for the junction: it stays out if it still can.
  if (car.admitted && p_.claims.PlayerTakesJunction(lane.to) && toStop > braking) p_.claims.TurnBack(car);
  if (!car.admitted && p_.lanes.FrontOfLane(car) && toStop < braking + kRequestMargin) p_.claims.Ask(car);
  if (!car.admitted) standingAt(toStop);
  if (car.yieldStop >= 0 && !car.admitted) standingAt(car.yieldStop - car.along);
}

void CarDriver::WatchPlayer(TrafficCar& car, float obstacle, bool heldOtherwise, float reach, float dt) {
  const PlayerView& player = p_.watch.view();
  // Horn at a player who stands in the way for long.
  const bool blockedByPlayer = obstacle < 6 && !heldOtherwise && player.object && car.speed < kCarRestSpeed &&
                               FlatDistance(player.position, car.gameObject()->position()) < reach + 6;
  car.blockedFor = blockedByPlayer ? car.blockedFor + dt : 0;
  // Still held up while it backs off and creeps up again, as long as the player stays in its way.
  const bool heldUp = blockedByPlayer || (car.lettingBy > 0 && obstacle < kHeldUpGap);
  car.heldUpFor = heldUp ? car.heldUpFor + dt : 0;
  if (car.heldUpFor > p_.tuning.hornAfter) p_.sounds.Horn(FlatDistance(player.position, car.gameObject()->position()));
  // Creeping past once there is room.
  if (car.blockedFor > kLetByAfter) {
    car.lettingBy = kLetBySeconds;
    if (car.backing <= 0 && obstacle < kBackOffGap && p_.look.RoomBehind(car) > kBackOffRoom)
      car.backing = kBackOffMetres;
  }
  car.lettingBy = std::max(0.0f, car.lettingBy - dt);
}

void CarDriver::Step(TrafficCar& car, float dt, std::mt19937& random, AssetLibrary& assets, double time) {
  const Lane& lane = p_.net.lane(car.lane);
  if (!lane.isMovement() && car.nextLane < 0) ChooseNext(car, random);
  float wanted = p_.look.CurveLimit(car, p_.look.WantedKmh(car) / kKmh);
  float leaderSpeed = 0;
  float gap = p_.look.LeaderGap(car, leaderSpeed);
  if (!lane.isMovement()) AtJunction(car, lane, gap, leaderSpeed);
  // Letting the player by, it keeps an eye on it a little further off.
  const float reach = std::min(p_.tuning.lookAhead,
                               std::max(6 + car.speed * 3, car.lettingBy > 0 ? kHeldUpGap + car.halfLength : 0.0f));
  float obstacleSpeed = 0;
  const float obstacle = p_.look.ObstacleGap(car, reach, obstacleSpeed);
  // Waiting at its line or behind the car ahead, it is not the player that holds it up.
  const bool heldOtherwise = gap <= obstacle;
  if (obstacle < gap) gap = obstacle, leaderSpeed = obstacleSpeed;
  WatchPlayer(car, obstacle, heldOtherwise, reach, dt);
  // Creeping past a player who stands; holding back while one that was let by pulls away, lest
  // the two of them edge up to each other again.
  if (car.lettingBy > 0)
    wanted = std::min(wanted, glm::length(p_.watch.view().velocity) < kPlayerWaits ? kCreepPast : 0.0f);
  const Vec3 ahead = lane.path.DirectionAt(car.along);
  if (car.backing > 0 && p_.contact.PushesIntoPlayer(car, -ahead)) car.backing = 0;
  if (car.backing > 0) {
    BackOff(car, dt);
    ShowLamps(assets, car, 0, p_.net, time);
    car.speedKmh = 0;
    return;
  }
  const float accel = FollowingAccel(FollowingTuning{}, car.speed, wanted, gap, leaderSpeed);
  car.speed = std::max(0.0f, car.speed + accel * dt);
  if (gap < 0.05f || p_.contact.PushesIntoPlayer(car, ahead)) car.speed = 0;  // touching: stand
  car.along += car.speed * dt;
  MoveAlong(car);
  // Pulled over for a siren, or back to the lane's middle; never while crossing a junction.
  EaseAside(car, dt);
  TrafficCars::PlaceOnLane(p_.net, car);
  ShowLamps(assets, car, accel, p_.net, time);
  car.speedKmh = car.speed * kKmh;
}

void CarDriver::BackOff(TrafficCar& car, float dt) {
  const float back = std::min(car.backing, kBackOffSpeed * dt);
  car.backing = p_.look.RoomBehind(car) < kBackOffRoom / 2 ? 0 : car.backing - back;
  car.along = std::max(0.0f, car.along - back);
  car.speed = 0;
  EaseAside(car, dt);
  TrafficCars::PlaceOnLane(p_.net, car);
}

void CarDriver::MoveAlong(TrafficCar& car) const {
  const Lane* lane = &p_.net.lane(car.lane);
  while (car.along > lane->path.length()) {
    if (!lane->isMovement()) {
      if (!car.admitted || car.nextLane < 0) {
        car.along = lane->path.length();
        car.speed = 0;
        break;
      }
      car.along -= lane->path.length();
      car.lane = car.nextLane;
      car.nextLane = -1;
      car.admitted = false;
    } else {
      car.along -= lane->path.length();
      car.lane = lane->next.front();
      car.yieldStop = -1;
    }
    lane = &p_.net.lane(car.lane);
  }
}

void CarDriver::EaseAside(TrafficCar& car, float dt) const {
  const PlayerView& player = p_.watch.view();
  const Lane& lane = p_.net.lane(car.lane);
  float kerb = car.yielding && !lane.isMovement() ? (car.oncoming ? p_.tuning.oncomingPull : p_.tuning.kerbPull) : 0;
  // Held up by the player: make room, away from the side the player stands on (to the kerb for a
  // player coming head on, towards the middle for one backing out of a bay).
  if (car.lettingBy > 0 && !lane.isMovement() && player.object) {
    const float side =
        glm::dot(player.position - car.gameObject()->position(), RightOfFlat(lane.path.DirectionAt(car.along)));
    kerb = side > kSideTell ? std::min(car.kerbOffset, 0.0f) : p_.tuning.kerbPull;
  }
  kerb = std::min(kerb, p_.zones.KerbRoom(car.lane, car.along));  // never into a trigger volume by the kerb
  const float step = std::clamp(kerb - car.kerbOffset, -p_.tuning.lateralRate * dt, p_.tuning.lateralRate * dt);
  if (p_.contact.PushesIntoPlayer(car, RightOfFlat(lane.path.DirectionAt(car.along)) * step)) return;
  car.kerbOffset += step;
}

void CarDriver::StepFree(TrafficCar& car, float dt) const {
  const PlayerView& player = p_.watch.view();
  car.speed = glm::length(car.body->velocity());
  car.speedKmh = car.speed * kKmh;
  const bool resting = car.speed < kCarRestSpeed && car.body->spin() < kCarRestSpeed;
  car.settledFor = resting ? car.settledFor + dt : 0;
  if (car.settledFor < p_.tuning.settleSeconds) return;
  GameObject& o = *car.gameObject();
  const Vec3 up = o.rotation() * Vec3(0, 1, 0);
  LanePlace place = p_.net.NearestRoadLane(o.position(), o.forward());
  const bool upright = up.y > kUpright && place.lane >= 0 && place.distance < kRejoinDistance;
  // Held again it turns to its lane's heading at once: not while that would swing it into the
  // player's vehicle resting against it (it waits, free, for the player to move off).
  if (upright && player.object &&
      BoxesMeet(o.position(), p_.net.lane(place.lane).path.DirectionAt(place.s), car.halfLength, car.halfWidth,
                player.position, player.forward, player.halfLength, player.halfWidth, kRejoinClearance))
    return;
  car.body->SetFree(false);
  car.speed = 0;
  if (!upright) {
    car.wrecked = true;  // stays where it came to rest, and leaves once out of sight
    return;
  }
  car.lane = place.lane;
  car.along = place.s;
  car.nextLane = -1;
  car.admitted = false;
  // It drives on from where it came to rest, easing back to its lane's line: snapped onto the
  // line at once, it would knock into the player standing beside it again.
  const LanePath& path = p_.net.lane(place.lane).path;
  car.kerbOffset = glm::dot(FlatOf(o.position()) - path.PointAt(place.s), RightOfFlat(path.DirectionAt(place.s)));
  TrafficCars::PlaceOnLane(p_.net, car);
}

}  // namespace ll
