// People on their way: the walk from corner to corner, the kerb, the siren, the player's vehicle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "game/traffic/ground_box.h"
#include "game/traffic/junction_lights.h"
#include "game/traffic/nearby_cars.h"
#include "game/traffic/pedestrian.h"
#include "game/traffic/pedestrian_walker.h"
#include "game/traffic/player_watch.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_light.h"
#include "game/traffic/traffic_tuning.h"
#include "game/traffic/walking_network.h"
#include "platform/navigation/road_graph.h"

namespace ll {

namespace {
constexpr float kCarSeesCrossing = 25;   // metres: a car this near, coming, keeps people at the kerb
constexpr float kHurry = 1.8f;           // times their pace when clearing the road for a siren
constexpr float kStepRate = 1.5f;        // m/s sideways when stepping back
constexpr float kLyingLength = 1.9f;     // metres from the feet to the head of the tallest
constexpr float kLyingClearance = 0.3f;  // kept between someone lying and the vehicle's body
constexpr int kRollSteps = 60;           // of kDodgeStep: rolled out from under the widest vehicle
constexpr float kMoving = 0.5f;
constexpr float kPlayerNear = 10;  // metres: the player this near a crossing keeps people off it
constexpr float kLookStep = 1.2f;  // metres ahead a person on the road looks
constexpr float kKeepOff = 1.0f;
constexpr int kDodgeSteps = 20;
constexpr float kDodgeStep = 0.1f;
constexpr float kDodgeRoom = 0.5f;    // metres kept from a slow vehicle's side
constexpr float kDodgeForget = 4;     // once the vehicle is this far past, back to the walk
constexpr float kDodgeReturn = 1.5f;  // share of the way back per second
constexpr float kStandsAside = 0.5f;  // metres off their walk, jumped aside, that puts a person in the road

}  // namespace

bool PedestrianWalker::MayCross(int edgeIndex, const NearbyCars& cars) const {
  const PlayerView& player = watch_.view();
  const WalkEdge& edge = walk_.edges()[size_t(edgeIndex)];
  const Crossing& c = net_.crossings()[size_t(edge.crossing)];
  const Vec3 centre = (c.a + c.b) * 0.5f;
  if (player.object && player.siren && FlatDistance(player.position, centre) < tuning_.sirenHearing + 10) return false;
  // Nobody steps out in front of the player, whatever the lights show: the player keeps to none.
  if (player.object &&
      (FlatDistance(player.position, centre) < kPlayerNear ||
       (glm::length(player.velocity) > kMoving && FlatDistance(player.position, centre) < kCarSeesCrossing &&
        glm::dot(player.velocity, centre - player.position) > 0)))
    return false;
  // People crossing a north-south road walk while east-west traffic has its green.
  if (const TrafficLight* light = lights_.At(c.junction)) return light->For(!c.acrossNorthSouth) == Signal::Green;
  auto coming = [&](const Vec3& at, const Vec3& velocity) {
    return FlatDistance(at, centre) < kCarSeesCrossing && glm::length(velocity) > kMoving &&
           glm::dot(velocity, centre - at) > 0;
  };
  if (player.object && coming(player.position, player.velocity)) return false;
  // Every car either test could hold for is nearer than kCarSeesCrossing (the longest car's half
  // length and 4 m is well within it).
  return !cars.Any(centre, kCarSeesCrossing, [&](const TrafficCar& car) {
    const GameObject& o = *car.gameObject();
    return coming(FlatOf(o.position()), FlatOf(o.forward()) * car.speed) ||
           FlatDistance(o.position(), centre) < car.halfLength + 4;
  });
}

bool PedestrianWalker::Step(Pedestrian& person, float dt, const NearbyCars& cars, std::mt19937& random) const {
  if (person.knockedDown) {
    StayDown(person, dt);
    return false;
  }
  Vec3 here = FlatOf(person.gameObject()->position());
  Dodge(person, here, dt);
  if (KnockedOver(person, here)) return true;
  const WalkEdge& edge = walk_.edges()[size_t(person.edge)];
  person.crossing = edge.crossing >= 0;
  float pace = Pace(person, here, edge, dt);
  person.waitingForPlayer = WaitForPlayer(person, here, edge);
  if (person.waitingForPlayer) pace = 0;
  Walk(person, edge, pace, dt, cars, random);
  // Jumped aside into the road and standing there at the kerb, kept from crossing by the player's
  // vehicle near: they wait for it to go as well, so it edges past them (and they step further
  // aside) rather than both waiting for ever.
  if (!person.waitingForPlayer && person.nextEdge >= 0 && glm::length(person.dodge) > kStandsAside)
    person.waitingForPlayer = true;
  Place(person);
  return false;
}

void PedestrianWalker::StayDown(Pedestrian& person, float dt) const {
  person.downFor += dt;
  if (person.downFor >= tuning_.downSeconds) person.knockedDown = false;
  KeepClearOfPlayer(person);
  Place(person);
}

void PedestrianWalker::Dodge(Pedestrian& person, Vec3& here, float dt) const {
  const PlayerView& player = watch_.view();
  // A vehicle coming slowly at someone: they jump aside; only a fast one knocks them over.
  if (player.object && glm::length(player.velocity) <= tuning_.knockSpeed) {
    Vec3 away = here - player.position;
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : RightOfFlat(player.forward);
    for (int i = 0; i < kDodgeSteps && OutsideUnitBox(here, player.position, player.unitForward, player.halfLength,
                                                      player.halfWidth) < tuning_.pedestrianRadius + kDodgeRoom;
         ++i) {
      person.dodge += away * kDodgeStep;
      here += away * kDodgeStep;
    }
  }
  if (!player.object || FlatDistance(here, player.position) > player.halfLength + kDodgeForget)
    person.dodge *= 1 - kDodgeReturn * dt;
}

bool PedestrianWalker::KnockedOver(Pedestrian& person, const Vec3& here) const {
  const PlayerView& player = watch_.view();
  if (!player.object || glm::length(player.velocity) <= tuning_.knockSpeed ||
      OutsideUnitBox(here, player.position, player.unitForward, player.halfLength, player.halfWidth) >=
          tuning_.pedestrianRadius)
    return false;
  person.knockedDown = true;
  person.downFor = 0;
  person.fallHeading = glm::degrees(std::atan2(player.position.x - here.x, player.position.z - here.z));
  KeepClearOfPlayer(person);
  Place(person);
  return true;
}

float PedestrianWalker::Pace(Pedestrian& person, const Vec3& here, const WalkEdge& edge, float dt) const {
  const PlayerView& player = watch_.view();
  const bool sirenNear = player.object && player.siren && FlatDistance(here, player.position) < tuning_.sirenHearing &&
                         glm::dot(here - player.position, player.forward) > 0;
  float pace = person.speed;
  if (sirenNear && person.crossing) {
    if (!person.returning && person.along < edge.length / 2) {
      std::swap(person.from, person.to);
      person.along = edge.length - person.along;
      person.returning = true;
    }
    pace *= kHurry;
  }
  const float stepBack = sirenNear && !person.crossing ? tuning_.stepBack : 0;
  person.stepBack += std::clamp(stepBack - person.stepBack, -kStepRate * dt, kStepRate * dt);
  return pace;
}

bool PedestrianWalker::WaitForPlayer(const Pedestrian& person, const Vec3& here, const WalkEdge& edge) const {
  // On a crossing, or across the mouth of a bay the player drives in or out of.
  const PlayerView& player = watch_.view();
  if (!player.object) return false;
  const Vec3 a = walk_.corners()[size_t(person.from)], b = walk_.corners()[size_t(person.to)];
  const Vec3 ahead = here + (b - a) / std::max(edge.length, 0.01f) * kLookStep;
  return OutsideUnitBox(ahead, player.position, player.unitForward, player.halfLength, player.halfWidth) < kKeepOff;
}

void PedestrianWalker::Walk(Pedestrian& person, const WalkEdge& edge, float pace, float dt, const NearbyCars& cars,
                            std::mt19937& random) const {
  if (person.along < edge.length) {
    person.along = std::min(edge.length, person.along + pace * dt);
    return;
  }
  // At a corner: choose the way on (never straight back unless there is no other), then go
  // once it may be walked.
  if (person.nextEdge < 0) {
    ways_.clear();
    for (int e : walk_.at(person.to))
      if (e != person.edge) ways_.push_back(e);
    if (ways_.empty()) ways_.push_back(person.edge);
    person.nextEdge = ways_[std::uniform_int_distribution<size_t>(0, ways_.size() - 1)(random)];
  }
  const WalkEdge& next = walk_.edges()[size_t(person.nextEdge)];
  if (next.crossing < 0 || MayCross(person.nextEdge, cars)) {
    person.from = person.to;
    person.to = next.a == person.from ? next.b : next.a;
    person.edge = person.nextEdge;
    person.nextEdge = -1;
    person.along = 0;
    person.waited = 0;
    person.returning = false;
  } else {
    person.waited += dt;
  }
}

Vec3 PedestrianWalker::Spot(const Pedestrian& person, Vec3* walking) const {
  const WalkEdge& edge = walk_.edges()[size_t(person.edge)];
  const Vec3 a = walk_.corners()[size_t(person.from)], b = walk_.corners()[size_t(person.to)];
  const Vec3 d = edge.length > 0 ? (b - a) / edge.length : Vec3(0, 0, 1);
  if (walking) *walking = d;
  return a + d * person.along + edge.awayFromRoad * person.stepBack + person.dodge;
}

void PedestrianWalker::KeepClearOfPlayer(Pedestrian& person) const {
  const PlayerView& player = watch_.view();
  if (!player.object) return;
  Vec3 feet = FlatOf(Spot(person));
  // They fall back from the blow along their fall heading: the body either way of the feet is kept clear.
  const Vec3 along(std::sin(glm::radians(person.fallHeading)), 0, std::cos(glm::radians(person.fallHeading)));
  auto nearest = [&] {
    float d = std::numeric_limits<float>::infinity();
    for (float share : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
      d = std::min(d, OutsideUnitBox(feet + along * (kLyingLength * share), player.position, player.unitForward,
                                     player.halfLength, player.halfWidth));
    return d;
  };
  // Rolled off to the side of the vehicle they lie on, across its length.
  const Vec3 side = RightOfFlat(player.forward);
  const Vec3 away = glm::dot(feet - player.position, side) >= 0 ? side : -side;
  for (int i = 0; i < kRollSteps && nearest() < tuning_.pedestrianRadius + kLyingClearance; ++i) {
    person.dodge += away * kDodgeStep;
    feet += away * kDodgeStep;
  }
}

void PedestrianWalker::Place(Pedestrian& person) const {
  Vec3 d;
  const Vec3 p = Spot(person, &d);
  GameObject& o = *person.gameObject();
  o.SetPosition(Vec3(p.x, 0, p.z));
  // Knocked over, the figure falls and gets up by itself (Pose); the object stays on its feet.
  const float heading = person.knockedDown ? person.fallHeading : glm::degrees(std::atan2(d.x, d.z));
  Pedestrian::Facing& facing = person.facing;
  if (!facing.known || std::memcmp(&facing.heading, &heading, sizeof heading) != 0)
    facing = {true, heading, QuatFromEuler({0, heading, 0})};
  o.SetRotation(facing.rotation);
}

}  // namespace ll
