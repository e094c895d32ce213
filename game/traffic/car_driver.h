// One traffic car's step: what it follows (the car ahead, the stop line while it may not enter
// the junction, whatever stands on its way), the speed the road allows, the intelligent driver
// model's acceleration, the move along its lanes, its pose and its lamps; making room for a
// player who holds it up; and, knocked loose, coming to rest and taking its lane again.
#pragma once

#include <random>
#include <vector>

#include "platform/core/math.h"

namespace ll {

class AssetLibrary;
class CarLookAhead;
class JunctionClaims;
class KeepOutZones;
class LaneNetwork;
class LaneOccupancy;
class PlayerContact;
class PlayerWatch;
class TrafficCar;
class TrafficSounds;
struct Lane;
struct TrafficTuning;

class CarDriver {
 public:
  struct Parts {
    const LaneNetwork& net;
    const TrafficTuning& tuning;
    const PlayerWatch& watch;
    const LaneOccupancy& lanes;
    const CarLookAhead& look;
    JunctionClaims& claims;
    const PlayerContact& contact;
    const KeepOutZones& zones;
    TrafficSounds& sounds;
  };
  explicit CarDriver(const Parts& parts) : p_(parts) {}

  // A car held to its lanes drives on by `dt`; its lamps show at game `time`.
  void Step(TrafficCar& car, float dt, std::mt19937& random, AssetLibrary& assets, double time);
  // A car loose in the physics after a knock: once it has come to rest, upright on a lane it takes
  // the lane again; otherwise it stays a wreck.
  void StepFree(TrafficCar& car, float dt) const;

 private:
  // Straight on twice as often as each turn.
  void ChooseNext(TrafficCar& car, std::mt19937& random);
  // Asks to enter the junction ahead, or turns back; stands at its line while not let in.
  void AtJunction(TrafficCar& car, const Lane& lane, float& gap, float& leaderSpeed);
  // Held up by a player who will not move: the horn after a while, and for a while making room,
  // backing off a little if the road behind is free.
  void WatchPlayer(TrafficCar& car, float obstacle, bool heldOtherwise, float reach, float dt);
  void BackOff(TrafficCar& car, float dt);
  // On along its lanes, into the junction it was let into and out on the far side.
  void MoveAlong(TrafficCar& car) const;
  // Towards the kerb for a siren or the middle for a player in the way, or back to the lane's middle.
  void EaseAside(TrafficCar& car, float dt) const;

  Parts p_;
  std::vector<int> weighted_;  // reused by ChooseNext, so a step allocates nothing
};

}  // namespace ll
