// A traffic car against the player's vehicle: whether the two touch and which way, a held car
// never pushing on into it, and the knock that hands the car to the physics.
#pragma once

#include "platform/core/math.h"

namespace ll {

class PhysicsWorld;
class PlayerWatch;
class TrafficCar;

class PlayerContact {
 public:
  explicit PlayerContact(const PlayerWatch& watch) : watch_(watch) {}

  // Whether the player's vehicle touches the held car, and which way (the car's `intoPlayer`).
  void Sense(TrafficCar& car, PhysicsWorld& physics) const;
  // A held car never moves into the player's vehicle it touches: it stops short instead.
  bool PushesIntoPlayer(const TrafficCar& car, const Vec3& motion) const;
  // A touch that is a knock sets the car loose in the physics; true when it was one.
  bool Knocked(TrafficCar& car) const;

 private:
  const PlayerWatch& watch_;
};

}  // namespace ll
