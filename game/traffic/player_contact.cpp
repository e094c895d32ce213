// Touches and knocks between traffic and the player's vehicle.
#include "game/traffic/player_contact.h"

#include <optional>

#include "game/traffic/ground_box.h"
#include "game/traffic/player_watch.h"
#include "game/traffic/traffic_car.h"
#include "platform/core/game_object.h"
#include "platform/navigation/road_graph.h"
#include "platform/physics/physics_world.h"

namespace ll {

namespace {
constexpr float kContactReach = 8;
constexpr float kKnockSpeed = 0.6f;  // m/s: slower than this on both sides, a touch is no knock
// A held car touching the player moves on only along it or away: a move whose direction leans
// into the player's body by more than this (the cosine) is not made.
constexpr float kIntoPlayer = 0.2f;
}  // namespace

void PlayerContact::Sense(TrafficCar& car, PhysicsWorld& physics) const {
  const PlayerView& player = watch_.view();
  car.intoPlayer = Vec3(0);
  if (!player.object || !car.body || car.body->free() ||
      FlatDistance(player.position, car.gameObject()->position()) > kContactReach)
    return;
  if (std::optional<Vec3> normal = physics.ContactNormal(car.gameObject(), player.object)) {
    const Vec3 flat = FlatOf(*normal);
    // Touching straight from above or below (a body on the other's roof) still counts as a touch.
    car.intoPlayer =
        glm::length(flat) > 1e-3f ? glm::normalize(flat) : FlatOf(player.position - car.gameObject()->position());
    if (glm::length(car.intoPlayer) < 1e-3f) car.intoPlayer = FlatOf(car.gameObject()->forward());
  }
}

bool PlayerContact::PushesIntoPlayer(const TrafficCar& car, const Vec3& motion) const {
  return glm::dot(FlatOf(motion), car.intoPlayer) > kIntoPlayer * glm::length(FlatOf(motion));
}

bool PlayerContact::Knocked(TrafficCar& car) const {
  const PlayerView& player = watch_.view();
  if (!player.object || !car.body || car.body->free()) return false;
  const bool contact = car.intoPlayer != Vec3(0);
  // One touch is one knock, however long the two stay against each other (a knocked car that
  // came to rest against the player and drives on from there is not knocked again).
  const bool touchedAlready = car.touchingPlayer;
  car.touchingPlayer = contact;
  if (!contact || touchedAlready) return false;
  // Resting against each other is no knock: the car backs off instead.
  if (glm::length(player.velocity) < kKnockSpeed && car.speed < kKnockSpeed) return false;
  const Vec3 forward = FlatOf(car.gameObject()->forward());
  car.body->SetFree(true, forward * car.speed);
  car.settledFor = 0;
  car.admitted = false;
  return true;
}

}  // namespace ll
