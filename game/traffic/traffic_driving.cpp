// One traffic car's step: what it follows (the car ahead, the stop line while it may not enter
// the junction, whatever stands on its way), the speed the road allows, the intelligent driver
// model's acceleration, the move along its lanes, its pose, its lamps, and the knock that hands
// it to Bullet.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "game/traffic/car_following.h"
#include "game/traffic/ground_box.h"
#include "game/traffic/pedestrian.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_cars.h"
#include "game/traffic/traffic_looks.h"
#include "game/traffic/traffic_manager.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kKmh = 3.6f;
constexpr float kSampleStep = 1.5f;       // metres between the points of the way ahead looked along
constexpr float kClearance = 0.35f;       // sideways room kept to what stands beside the way
constexpr float kRequestMargin = 8;       // metres before the stop line a car asks to enter, beyond its braking
constexpr float kUpright = 0.9f;
constexpr float kRejoinDistance = 3;
constexpr float kRejoinClearance = 0.1f;  // metres kept from the player's vehicle when it takes its lane again
constexpr float kContactReach = 8;
constexpr float kKnockSpeed = 0.6f;    // m/s: slower than this on both sides, a touch is no knock
constexpr float kSideTell = 1.5f;      // metres off the car's line that tell which side the player is on
constexpr float kLetByAfter = 0.7f;    // seconds held up by the player before making room for it
constexpr float kLetBySeconds = 6;     // and for how long
constexpr float kCreepPast = 2;        // m/s meanwhile
constexpr float kBackOffGap = 3;       // metres: that near
constexpr float kBackOffMetres = 4;
constexpr float kBackOffSpeed = 1;     // m/s
constexpr float kBackOffRoom = 3;      // metres free behind needed
constexpr float kPlayerWaits = 0.5f;   // m/s: a player slower than this stands
constexpr float kHeldUpGap = 12;       // metres: the player this near in its way still holds it up
// A held car touching the player moves on only along it or away: a move whose direction leans
// into the player's body by more than this (the cosine) is not made.
constexpr float kIntoPlayer = 0.2f;

int NextOf(const Lane& lane, const TrafficCar& car, int laneIndex) {
  if (laneIndex == car.lane) return lane.isMovement() ? lane.next.front() : car.nextLane;
  return lane.isMovement() ? lane.next.front() : -1;
}

}  // namespace

float TrafficManager::WantedKmh(const TrafficCar& car) const {
  const Lane& lane = net_.lane(car.lane);
  // Each car its own pace, from its number: some keep a little under, some over.
  float own = tuning_.roadKmh * (0.9f + 0.2f * float(car.number % 7) / 6.0f);
  if (lane.isMovement()) own = lane.turn == Turn::Straight ? tuning_.straightKmh : tuning_.turnKmh;
  if (car.yielding && car.oncoming) own = std::min(own, tuning_.oncomingKmh);
  if (car.yielding && !car.oncoming && lane.isMovement()) own = std::min(own, tuning_.creepKmh);
  return own;
}

float TrafficManager::CurveLimit(const TrafficCar& car, float wanted) const {
  const Lane& lane = net_.lane(car.lane);
  if (lane.isMovement() || car.nextLane < 0) return wanted;
  const Lane& next = net_.lane(car.nextLane);
  float v = (next.turn == Turn::Straight ? tuning_.straightKmh : tuning_.turnKmh) / kKmh;
  float d = std::max(0.0f, lane.path.length() - car.along);
  FollowingTuning t;
  return std::min(wanted, std::sqrt(v * v + 2 * t.comfortBrake * d));
}

float TrafficManager::LeaderGap(const TrafficCar& car, float& leaderSpeed) const {
  const auto& mine = onLane_[size_t(car.lane)];
  for (const TrafficCar* other : mine)
    if (other != &car && other->along > car.along) {
      leaderSpeed = other->speed;
      return other->along - car.along - car.halfLength - other->halfLength;
    }
  float ahead = net_.lane(car.lane).path.length() - car.along;
  int index = car.lane;
  while (ahead < tuning_.lookAhead) {
    int next = NextOf(net_.lane(index), car, index);
    if (next < 0) break;
    const auto& cars = onLane_[size_t(next)];
    if (!cars.empty()) {
      leaderSpeed = cars.front()->speed;
      return ahead + cars.front()->along - car.halfLength - cars.front()->halfLength;
    }
    ahead += net_.lane(next).path.length();
    index = next;
  }
  return kInf;
}

float TrafficManager::ObstacleGap(const TrafficCar& car, float reach, float& obstacleSpeed) const {
  // First what might stand on the way, by distance alone: most steps nothing does.
  const Vec3 here = FlatOf(car.gameObject()->position());
  std::vector<Obstacle>& near = scratchObstacles_;
  near.clear();
  auto consider = [&](const Vec3& centre, const Vec3& forward, float halfLength, float halfWidth, float speed, float room = 0) {
    if (FlatDistance(centre, here) <= reach + halfLength + car.halfLength) near.push_back({centre, forward, halfLength, halfWidth, speed, room});
  };
  if (player_.object)
    consider(player_.position, player_.forward, player_.halfLength, player_.halfWidth,
             std::max(0.0f, glm::dot(player_.velocity, net_.lane(car.lane).path.DirectionAt(car.along))), kPlayerRoom);
  // People walking the sidewalks keep off every lane; those on the road are crossing, knocked
  // down, or jumping aside.
  for (const Pedestrian* person : peopleOnRoad_) {
    const GameObject& o = *person->gameObject();
    consider(FlatOf(o.position()), o.forward(), tuning_.pedestrianRadius, tuning_.pedestrianRadius, 0);
  }
  // Other cars off the lanes (knocked about) or crossing the way in a junction: a backstop to the
  // junction's own rules, never needed when they hold.
  for (size_t i : offLanesOrInBox_) {
    const TrafficCar& other = *cars_[i].part;
    if (&other == &car) continue;
    const bool offLanes = other.wrecked || (other.body && other.body->free());
    const bool crossingBox = !offLanes && net_.lane(other.lane).isMovement() && other.lane != car.nextLane && other.lane != car.lane;
    if (!offLanes && !crossingBox) continue;
    const GameObject& o = *other.gameObject();
    consider(FlatOf(o.position()), o.forward(), other.halfLength, other.halfWidth, 0);
  }
  if (near.empty()) return kInf;

  // The way ahead as points along the car's lanes.
  std::vector<Vec3>& way = scratchWay_;
  way.clear();
  int index = car.lane;
  float s = car.along;
  for (float covered = 0; covered <= reach;) {
    const Lane& lane = net_.lane(index);
    if (s > lane.path.length()) {
      int next = NextOf(lane, car, index);
      if (next < 0) break;
      s -= lane.path.length();
      index = next;
      continue;
    }
    // Where the car itself runs: pulled aside by its kerb offset.
    way.push_back(lane.path.PointAt(s) + RightOfFlat(lane.path.DirectionAt(s)) * car.kerbOffset);
    s += kSampleStep;
    covered += kSampleStep;
  }
  float best = kInf;
  for (const Obstacle& c : near)
    for (size_t k = 0; k < way.size(); ++k) {
      if (OutsideBox(way[k], c.centre, c.forward, c.halfLength, c.halfWidth + c.room * kPlayerRoomSideways) < car.halfWidth + kClearance) {
        float gap = float(k) * kSampleStep - car.halfLength - c.room;
        if (gap < best) best = gap, obstacleSpeed = c.speed;
        break;
      }
    }
  return best;
}

float TrafficManager::RoomBehind(const TrafficCar& car) const {
  float room = car.along - car.halfLength;  // the lane's start: a junction box behind
  for (const TrafficCar* other : onLane_[size_t(car.lane)])
    if (other != &car && other->along < car.along) room = std::min(room, car.along - other->along - car.halfLength - other->halfLength);
  // Nor back into the player.
  if (player_.object) {
    const LanePath& path = net_.lane(car.lane).path;
    float off = 0;
    const float s = path.Project(player_.position, &off);
    if (off < net_.geometry().laneOffset + player_.halfWidth && s < car.along)
      room = std::min(room, car.along - s - car.halfLength - player_.halfLength - kPlayerRoom);
  }
  // A car let out of the junction behind into this lane was promised room to leave the box.
  for (int in : net_.approaches(net_.lane(car.lane).from))
    for (int m : net_.lane(in).next)
      if (net_.lane(m).out == car.lane && inBox_[size_t(m)] > 0) room = std::min(room, car.along - car.halfLength - tuning_.exitRoom);
  return room;
}

void TrafficManager::ChooseNext(TrafficCar& car) {
  const Lane& lane = net_.lane(car.lane);
  if (lane.next.empty()) return;
  // Straight on twice as often as each turn.
  std::vector<int> weighted;
  for (int m : lane.next) {
    weighted.push_back(m);
    if (net_.lane(m).turn == Turn::Straight) weighted.push_back(m);
  }
  car.nextLane = weighted[std::uniform_int_distribution<size_t>(0, weighted.size() - 1)(random_)];
  car.admitted = false;
}

void TrafficManager::StepCar(TrafficCar& car, float dt) {
  const Lane* lane = &net_.lane(car.lane);
  if (!lane->isMovement() && car.nextLane < 0) ChooseNext(car);
  FollowingTuning follow;
  float wanted = CurveLimit(car, WantedKmh(car) / kKmh);
  float leaderSpeed = 0;
  float gap = LeaderGap(car, leaderSpeed);
  auto standingAt = [&](float g) {
    if (g < gap) gap = g, leaderSpeed = 0;
  };
  if (!lane->isMovement()) {
    const float toStop = lane->path.length() - car.along - car.halfLength;
    // Let in, but the player now makes for the junction: it stays out if it still can.
    if (car.admitted && PlayerTakesJunction(lane->to) && toStop > car.speed * car.speed / (2 * follow.comfortBrake)) {
      car.admitted = false;
      --inBox_[size_t(car.nextLane)];
    }
    if (!car.admitted && FrontOfLane(car) && toStop < car.speed * car.speed / (2 * follow.comfortBrake) + kRequestMargin) {
      car.admitted = MayEnter(car);
      // It holds the movement at once, so a car asking later in the same step finds it taken.
      if (car.admitted) ++inBox_[size_t(car.nextLane)];
    }
    if (!car.admitted) standingAt(toStop);
    if (car.yieldStop >= 0 && !car.admitted) standingAt(car.yieldStop - car.along);
  }
  // Letting the player by, it keeps an eye on it a little further off.
  const float reach = std::min(tuning_.lookAhead, std::max(6 + car.speed * 3, car.lettingBy > 0 ? kHeldUpGap + car.halfLength : 0.0f));
  float obstacleSpeed = 0;
  const float obstacle = ObstacleGap(car, reach, obstacleSpeed);
  // Waiting at its line or behind the car ahead, it is not the player that holds it up.
  const bool heldOtherwise = gap <= obstacle;
  if (obstacle < gap) gap = obstacle, leaderSpeed = obstacleSpeed;
  // Horn at a player who stands in the way for long.
  const bool blockedByPlayer = obstacle < 6 && !heldOtherwise && player_.object && car.speed < kCarRestSpeed &&
                               FlatDistance(player_.position, car.gameObject()->position()) < reach + 6;
  car.blockedFor = blockedByPlayer ? car.blockedFor + dt : 0;
  // Still held up while it backs off and creeps up again, as long as the player stays in its way.
  const bool heldUp = blockedByPlayer || (car.lettingBy > 0 && obstacle < kHeldUpGap);
  car.heldUpFor = heldUp ? car.heldUpFor + dt : 0;
  if (car.heldUpFor > tuning_.hornAfter) {
    float d = FlatDistance(player_.position, car.gameObject()->position());
    sounds_.Horn(d);
  }

  // Held up by a player who will not move: for a while make room, backing off a little if the
  // road behind is free, and creep past once there is room.
  if (car.blockedFor > kLetByAfter) {
    car.lettingBy = kLetBySeconds;
    if (car.backing <= 0 && obstacle < kBackOffGap && RoomBehind(car) > kBackOffRoom) car.backing = kBackOffMetres;
  }
  car.lettingBy = std::max(0.0f, car.lettingBy - dt);
  // Creeping past a player who stands; holding back while one that was let by pulls away, lest
  // the two of them edge up to each other again.
  if (car.lettingBy > 0) wanted = std::min(wanted, glm::length(player_.velocity) < kPlayerWaits ? kCreepPast : 0.0f);
  const Vec3 ahead = lane->path.DirectionAt(car.along);
  if (car.backing > 0 && PushesIntoPlayer(car, -ahead)) car.backing = 0;
  if (car.backing > 0) {
    const float back = std::min(car.backing, kBackOffSpeed * dt);
    car.backing = RoomBehind(car) < kBackOffRoom / 2 ? 0 : car.backing - back;
    car.along = std::max(0.0f, car.along - back);
    car.speed = 0;
    EaseAside(car, dt);
    TrafficCars::PlaceOnLane(net_, car);
    ShowLamps(engine().assets(), car, 0, net_, engine().time().time);
    car.speedKmh = 0;
    return;
  }
  const float accel = FollowingAccel(follow, car.speed, wanted, gap, leaderSpeed);
  car.speed = std::max(0.0f, car.speed + accel * dt);
  if (gap < 0.05f || PushesIntoPlayer(car, ahead)) car.speed = 0;  // touching: stand
  car.along += car.speed * dt;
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
    lane = &net_.lane(car.lane);
  }
  // Pulled over for a siren, or back to the lane's middle; never while crossing a junction.
  EaseAside(car, dt);
  TrafficCars::PlaceOnLane(net_, car);
  ShowLamps(engine().assets(), car, accel, net_, engine().time().time);
  car.speedKmh = car.speed * kKmh;
}

void TrafficManager::EaseAside(TrafficCar& car, float dt) {
  const Lane& lane = net_.lane(car.lane);
  float kerb = car.yielding && !lane.isMovement() ? (car.oncoming ? tuning_.oncomingPull : tuning_.kerbPull) : 0;
  // Held up by the player: make room, away from the side the player stands on (to the kerb for a
  // player coming head on, towards the middle for one backing out of a bay).
  if (car.lettingBy > 0 && !lane.isMovement() && player_.object) {
    const float side = glm::dot(player_.position - car.gameObject()->position(), RightOfFlat(lane.path.DirectionAt(car.along)));
    kerb = side > kSideTell ? std::min(car.kerbOffset, 0.0f) : tuning_.kerbPull;
  }
  kerb = std::min(kerb, KerbRoom(car.lane, car.along));  // never into a trigger volume by the kerb
  const float step = std::clamp(kerb - car.kerbOffset, -tuning_.lateralRate * dt, tuning_.lateralRate * dt);
  if (PushesIntoPlayer(car, RightOfFlat(lane.path.DirectionAt(car.along)) * step)) return;
  car.kerbOffset += step;
}

void TrafficManager::SenseContact(TrafficCar& car) {
  car.intoPlayer = Vec3(0);
  if (!player_.object || !car.body || car.body->free() ||
      FlatDistance(player_.position, car.gameObject()->position()) > kContactReach)
    return;
  if (std::optional<Vec3> normal = engine().physics().ContactNormal(car.gameObject(), player_.object)) {
    const Vec3 flat = FlatOf(*normal);
    // Touching straight from above or below (a body on the other's roof) still counts as a touch.
    car.intoPlayer =
        glm::length(flat) > 1e-3f ? glm::normalize(flat) : FlatOf(player_.position - car.gameObject()->position());
    if (glm::length(car.intoPlayer) < 1e-3f) car.intoPlayer = FlatOf(car.gameObject()->forward());
  }
}

bool TrafficManager::PushesIntoPlayer(const TrafficCar& car, const Vec3& motion) const {
  return glm::dot(FlatOf(motion), car.intoPlayer) > kIntoPlayer * glm::length(FlatOf(motion));
}

void TrafficManager::CheckContact(TrafficCar& car) {
  if (!player_.object || !car.body || car.body->free()) return;
  const bool contact = car.intoPlayer != Vec3(0);
  // One touch is one knock, however long the two stay against each other (a knocked car that
  // came to rest against the player and drives on from there is not knocked again).
  const bool touchedAlready = car.touchingPlayer;
  car.touchingPlayer = contact;
  if (!contact || touchedAlready) return;
  // Resting against each other is no knock: the car backs off instead.
  if (glm::length(player_.velocity) < kKnockSpeed && car.speed < kKnockSpeed) return;
  ++collisions;
  const Vec3 forward = FlatOf(car.gameObject()->forward());
  car.body->SetFree(true, forward * car.speed);
  car.settledFor = 0;
  car.admitted = false;
}

void TrafficManager::StepFreeCar(TrafficCar& car, float dt) {
  car.speed = glm::length(car.body->velocity());
  car.speedKmh = car.speed * kKmh;
  const bool resting = car.speed < kCarRestSpeed && car.body->spin() < kCarRestSpeed;
  car.settledFor = resting ? car.settledFor + dt : 0;
  if (car.settledFor < tuning_.settleSeconds) return;
  GameObject& o = *car.gameObject();
  const Vec3 up = o.rotation() * Vec3(0, 1, 0);
  LanePlace place = net_.NearestRoadLane(o.position(), o.forward());
  const bool upright = up.y > kUpright && place.lane >= 0 && place.distance < kRejoinDistance;
  // Held again it turns to its lane's heading at once: not while that would swing it into the
  // player's vehicle resting against it (it waits, free, for the player to move off).
  if (upright && player_.object &&
      BoxesMeet(o.position(), net_.lane(place.lane).path.DirectionAt(place.s), car.halfLength, car.halfWidth,
                player_.position, player_.forward, player_.halfLength, player_.halfWidth, kRejoinClearance))
    return;
  car.body->SetFree(false);
  car.speed = 0;
  if (upright) {
    car.lane = place.lane;
    car.along = place.s;
    car.nextLane = -1;
    car.admitted = false;
    // It drives on from where it came to rest, easing back to its lane's line: snapped onto the
    // line at once, it would knock into the player standing beside it again.
    const LanePath& path = net_.lane(place.lane).path;
    car.kerbOffset = glm::dot(FlatOf(o.position()) - path.PointAt(place.s), RightOfFlat(path.DirectionAt(place.s)));
    TrafficCars::PlaceOnLane(net_, car);
  } else {
    car.wrecked = true;  // stays where it came to rest, and leaves once out of sight
  }
}

}  // namespace ll
