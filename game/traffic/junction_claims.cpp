// The junction's rules for a car that asks to enter, and the holds on its movements.
#include "game/traffic/junction_claims.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/traffic/ground_box.h"
#include "game/traffic/junction_lights.h"
#include "game/traffic/lane_occupancy.h"
#include "game/traffic/player_watch.h"
#include "game/traffic/siren_yielding.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_light.h"
#include "game/traffic/traffic_tuning.h"
#include "platform/core/game_object.h"
#include "platform/navigation/lane_network.h"
#include "platform/navigation/road_graph.h"

namespace ll {

namespace {
constexpr float kAmberBrake = 3;          // m/s^2: on amber a car stops if it can at this
constexpr float kOncomingNear = 12;       // metres: an oncoming car this near the line always has the way
constexpr float kPlayerBox = 13;          // metres from a junction's centre: the player is in it or at its edge
constexpr float kPlayerSeconds = 2.5f;    // the player reaching the junction this soon keeps it
constexpr float kQueuedCarLength = 6.4f;  // a car and the gap it keeps, standing
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

bool JunctionClaims::Ask(TrafficCar& car) {
  car.admitted = MayEnter(car);
  if (car.admitted) ++lanes_.inBox()[size_t(car.nextLane)];
  return car.admitted;
}

void JunctionClaims::TurnBack(TrafficCar& car) {
  car.admitted = false;
  --lanes_.inBox()[size_t(car.nextLane)];
}

float JunctionClaims::RoomOut(int roadLane) const {
  const PlayerView& player = watch_.view();
  const Lane& lane = net_.lane(roadLane);
  const auto& cars = lanes_.On(roadLane);
  float room = cars.empty() ? kInf : cars.front()->along - cars.front()->halfLength;
  // The player keeps to no lane of ours, but standing on this one it fills it as a car would.
  if (player.object) {
    float off = 0;
    const float s = lane.path.Project(player.position, &off);
    if (off < net_.geometry().laneOffset) room = std::min(room, s - player.halfLength - kPlayerRoom);
  }
  // Every car in the box, or let into it, bound for this lane takes its length of that room.
  for (int in : net_.approaches(lane.from))
    for (int m : net_.lane(in).next)
      if (net_.lane(m).out == roadLane) room -= float(lanes_.inBox()[size_t(m)]) * kQueuedCarLength;
  return room;
}

bool JunctionClaims::ComingOutInto(int roadLane) const {
  for (int in : net_.approaches(net_.lane(roadLane).from))
    for (int m : net_.lane(in).next)
      if (net_.lane(m).out == roadLane && lanes_.inBox()[size_t(m)] > 0) return true;
  return false;
}

bool JunctionClaims::PlayerTakesJunction(int junction) const {
  const PlayerView& player = watch_.view();
  if (!player.object) return false;
  const Vec3 centre = net_.graph().node(junction);
  const float d = FlatDistance(player.position, centre);
  const float closing =
      glm::dot(player.velocity, glm::normalize(Vec3(centre.x, 0, centre.z) - player.position + Vec3(0, 0, 1e-4f)));
  return d < kPlayerBox || (closing > 0 && d < kPlayerBox + closing * kPlayerSeconds);
}

bool JunctionClaims::MayEnter(const TrafficCar& car) const {
  if (car.nextLane < 0) return false;
  const Lane& in = net_.lane(car.lane);
  const Lane& move = net_.lane(car.nextLane);
  const int junction = in.to;
  // Making way for a siren, the first car crosses on red once the box is clear, so as not to block.
  const bool makingWay = car.yielding && !car.oncoming;
  if (!makingWay && siren_.HeldForSiren(junction, in.northSouth)) return false;
  if (const TrafficLight* light = lights_.At(junction); light && !makingWay) {
    const Signal s = light->For(in.northSouth);
    const float toStop = in.path.length() - car.along - car.halfLength;
    if (s == Signal::Red) return false;
    if (s == Signal::Amber && toStop > car.speed * car.speed / (2 * kAmberBrake)) return false;
  }
  for (int c : move.conflicts)
    if (lanes_.inBox()[size_t(c)] > 0) return false;
  // The player keeps to no lights of ours: nobody enters a junction the player is in or about to
  // cross (a car making way crosses only ahead of the player).
  if (!makingWay && PlayerTakesJunction(junction)) return false;
  if (RoomOut(move.out) < tuning_.exitRoom) return false;
  return move.turn != Turn::Left || OncomingGap(in, junction);
}

bool JunctionClaims::OncomingGap(const Lane& in, int junction) const {
  // The oncoming lane comes in from where going straight on would lead.
  int straightTo = -1;
  for (int m : in.next)
    if (net_.lane(m).turn == Turn::Straight) straightTo = net_.lane(m).to;
  for (int a : net_.approaches(junction)) {
    const Lane& oncoming = net_.lane(a);
    if (oncoming.from != straightTo) continue;
    for (const TrafficCar* other : lanes_.On(a)) {
      if (other->nextLane >= 0 && net_.lane(other->nextLane).turn == Turn::Left) continue;
      // One standing at its line and not let in holds nobody up (the box's rule keeps them apart).
      if (!other->admitted && other->speed < kCarRestSpeed) continue;
      const float toLine = oncoming.path.length() - other->along;
      if (toLine < kOncomingNear || toLine < other->speed * tuning_.leftTurnGap) return false;
    }
  }
  return true;
}

}  // namespace ll
