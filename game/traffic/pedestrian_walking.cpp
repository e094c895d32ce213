// People: walking the sidewalks from corner to corner, choosing a way at each corner, waiting
// at the kerb until they may cross (on their green, or at a junction without lights when no car
// comes), stepping back from an approaching siren, and knocked over, then up again, when hit.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/traffic/ground_box.h"
#include "game/traffic/pedestrian.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_light.h"
#include "game/traffic/traffic_manager.h"
#include "platform/engine/engine.h"

namespace ll {

namespace {
constexpr float kCarSeesCrossing = 25;  // metres: a car this near, coming, keeps people at the kerb
constexpr float kHurry = 1.8f;          // times their pace when clearing the road for a siren
constexpr float kStepRate = 1.5f;       // m/s sideways when stepping back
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

}  // namespace

bool TrafficManager::MayCross(const Pedestrian&, int edgeIndex) const {
  const WalkEdge& edge = walk_.edges()[size_t(edgeIndex)];
  const Crossing& c = net_.crossings()[size_t(edge.crossing)];
  const Vec3 centre = (c.a + c.b) * 0.5f;
  if (player_.object && player_.siren && FlatDistance(player_.position, centre) < tuning_.sirenHearing + 10)
    return false;
  // Nobody steps out in front of the player, whatever the lights show: the player keeps to none.
  if (player_.object &&
      (FlatDistance(player_.position, centre) < kPlayerNear ||
       (glm::length(player_.velocity) > kMoving && FlatDistance(player_.position, centre) < kCarSeesCrossing &&
        glm::dot(player_.velocity, centre - player_.position) > 0)))
    return false;
  // People crossing a north-south road walk while east-west traffic has its green.
  if (const TrafficLight* light = LightAt(c.junction)) return light->For(!c.acrossNorthSouth) == Signal::Green;
  auto coming = [&](const Vec3& at, const Vec3& velocity) {
    return FlatDistance(at, centre) < kCarSeesCrossing && glm::length(velocity) > kMoving &&
           glm::dot(velocity, centre - at) > 0;
  };
  if (player_.object && coming(player_.position, player_.velocity)) return false;
  for (const auto& h : cars_) {
    const GameObject& o = *h.car->gameObject();
    if (coming(FlatOf(o.position()), FlatOf(o.forward()) * h.car->speed)) return false;
    if (FlatDistance(o.position(), centre) < h.car->halfLength + 4) return false;
  }
  return true;
}

void TrafficManager::StepPedestrian(Pedestrian& person, float dt) {
  if (person.knockedDown) {
    person.downFor += dt;
    if (person.downFor >= tuning_.downSeconds) person.knockedDown = false;
    KeepClearOfPlayer(person);
    PlacePedestrian(person);
    return;
  }
  Vec3 here = FlatOf(person.gameObject()->position());
  // A vehicle coming slowly at someone: they jump aside; only a fast one knocks them over.
  const float playerSpeed = glm::length(player_.velocity);
  if (player_.object && playerSpeed <= tuning_.knockSpeed) {
    Vec3 away = here - player_.position;
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : RightOfFlat(player_.forward);
    for (int i = 0; i < kDodgeSteps && OutsideBox(here, player_.position, player_.forward, player_.halfLength,
                                                  player_.halfWidth) < tuning_.pedestrianRadius + kDodgeRoom;
         ++i) {
      person.dodge += away * kDodgeStep;
      here += away * kDodgeStep;
    }
  }
  if (!player_.object || FlatDistance(here, player_.position) > player_.halfLength + kDodgeForget)
    person.dodge *= 1 - kDodgeReturn * dt;
  if (player_.object && playerSpeed > tuning_.knockSpeed &&
      OutsideBox(here, player_.position, player_.forward, player_.halfLength, player_.halfWidth) <
          tuning_.pedestrianRadius) {
    person.knockedDown = true;
    person.downFor = 0;
    person.fallHeading = glm::degrees(std::atan2(player_.position.x - here.x, player_.position.z - here.z));
    ++collisions;
    KeepClearOfPlayer(person);
    PlacePedestrian(person);
    return;
  }
  const WalkEdge& edge = walk_.edges()[size_t(person.edge)];
  person.crossing = edge.crossing >= 0;
  const bool sirenNear = player_.object && player_.siren &&
                         FlatDistance(here, player_.position) < tuning_.sirenHearing &&
                         glm::dot(here - player_.position, player_.forward) > 0;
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

  // A person stops short of the player's vehicle rather than walk into its side (on a crossing,
  // or across the mouth of a bay the player drives in or out of).
  person.waitingForPlayer = false;
  if (player_.object) {
    const Vec3 a = walk_.corners()[size_t(person.from)], b = walk_.corners()[size_t(person.to)];
    const Vec3 ahead = here + (b - a) / std::max(edge.length, 0.01f) * kLookStep;
    if (OutsideBox(ahead, player_.position, player_.forward, player_.halfLength, player_.halfWidth) < kKeepOff) {
      pace = 0;
      person.waitingForPlayer = true;
    }
  }
  if (person.along < edge.length) {
    person.along = std::min(edge.length, person.along + pace * dt);
  } else {
    // At a corner: choose the way on (never straight back unless there is no other), then go
    // once it may be walked.
    if (person.nextEdge < 0) {
      std::vector<int> ways;
      for (int e : walk_.at(person.to))
        if (e != person.edge) ways.push_back(e);
      if (ways.empty()) ways.push_back(person.edge);
      person.nextEdge = ways[std::uniform_int_distribution<size_t>(0, ways.size() - 1)(random_)];
    }
    const WalkEdge& next = walk_.edges()[size_t(person.nextEdge)];
    if (next.crossing < 0 || MayCross(person, person.nextEdge)) {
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
  PlacePedestrian(person);
}

Vec3 TrafficManager::PedestrianSpot(const Pedestrian& person, Vec3* walking) const {
  const WalkEdge& edge = walk_.edges()[size_t(person.edge)];
  const Vec3 a = walk_.corners()[size_t(person.from)], b = walk_.corners()[size_t(person.to)];
  const Vec3 d = edge.length > 0 ? (b - a) / edge.length : Vec3(0, 0, 1);
  if (walking) *walking = d;
  return a + d * person.along + edge.awayFromRoad * person.stepBack + person.dodge;
}

void TrafficManager::KeepClearOfPlayer(Pedestrian& person) {
  if (!player_.object) return;
  Vec3 walking;
  Vec3 feet = FlatOf(PedestrianSpot(person, &walking));
  // They fall back from the blow along their fall heading: the body either way of the feet is kept clear.
  const Vec3 along(std::sin(glm::radians(person.fallHeading)), 0, std::cos(glm::radians(person.fallHeading)));
  (void)walking;
  auto nearest = [&] {
    float d = std::numeric_limits<float>::infinity();
    for (float share : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
      d = std::min(d, OutsideBox(feet + along * (kLyingLength * share), player_.position, player_.forward,
                                 player_.halfLength, player_.halfWidth));
    return d;
  };
  // Rolled off to the side of the vehicle they lie on, across its length.
  const Vec3 side = RightOfFlat(player_.forward);
  const Vec3 away = glm::dot(feet - player_.position, side) >= 0 ? side : -side;
  for (int i = 0; i < kRollSteps && nearest() < tuning_.pedestrianRadius + kLyingClearance; ++i) {
    person.dodge += away * kDodgeStep;
    feet += away * kDodgeStep;
  }
}

void TrafficManager::PlacePedestrian(Pedestrian& person) {
  Vec3 d;
  const Vec3 p = PedestrianSpot(person, &d);
  GameObject& o = *person.gameObject();
  const float heading = glm::degrees(std::atan2(d.x, d.z));
  if (person.knockedDown) {
    // The figure falls and gets up by itself (PosePedestrian); the object stays on its feet.
    o.SetPosition(Vec3(p.x, 0, p.z));
    o.SetEuler({0, person.fallHeading, 0});
  } else {
    o.SetPosition(Vec3(p.x, 0, p.z));
    o.SetEuler({0, heading, 0});
  }
}

}  // namespace ll
