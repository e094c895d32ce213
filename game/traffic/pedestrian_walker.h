// One person's step: walking the sidewalks from corner to corner and choosing a way at each,
// waiting at the kerb until they may cross (on their green, or at a junction without lights when
// no car comes), stepping back from an approaching siren, jumping aside from a slow vehicle and
// knocked over, then up again, by a fast one; and the figure's walk cycle, fall and getting up.
#pragma once

#include <random>
#include <vector>

#include "game/traffic/spawned.h"
#include "platform/core/math.h"

namespace ll {

class JunctionLights;
class LaneNetwork;
class NearbyCars;
class Pedestrian;
class PlayerWatch;
class TrafficCar;
class WalkingNetwork;
struct TrafficTuning;
struct WalkEdge;

class PedestrianWalker {
 public:
  PedestrianWalker(const WalkingNetwork& walk, const LaneNetwork& net, const TrafficTuning& tuning,
                   const PlayerWatch& watch, const JunctionLights& lights)
      : walk_(walk), net_(net), tuning_(tuning), watch_(watch), lights_(lights) {}

  // Moves the person on by `dt`; true when the player's vehicle knocked them over.
  bool Step(Pedestrian& person, float dt, const NearbyCars& cars, std::mt19937& random) const;
  // The figure's pose for where the person went this step.
  void Pose(Pedestrian& person, float dt) const;
  // Puts the person's object where they stand, facing their way.
  void Place(Pedestrian& person) const;

 private:
  void StayDown(Pedestrian& person, float dt) const;
  // Jumped aside from a slow vehicle coming at them, or back to their walk once it has gone.
  void Dodge(Pedestrian& person, Vec3& here, float dt) const;
  bool KnockedOver(Pedestrian& person, const Vec3& here) const;
  // Their pace this step: hurrying off a crossing for a siren, or stepping back from the kerb.
  float Pace(Pedestrian& person, const Vec3& here, const WalkEdge& edge, float dt) const;
  // Stopped short of the player's vehicle rather than walk into its side.
  bool WaitForPlayer(const Pedestrian& person, const Vec3& here, const WalkEdge& edge) const;
  void Walk(Pedestrian& person, const WalkEdge& edge, float pace, float dt, const NearbyCars& cars,
            std::mt19937& random) const;
  bool MayCross(int edge, const NearbyCars& cars) const;
  // Where a person stands (or lies, from the feet), and the way they walk.
  Vec3 Spot(const Pedestrian& person, Vec3* walking = nullptr) const;
  // A person knocked over lies clear of the player's vehicle: rolled aside from under it.
  void KeepClearOfPlayer(Pedestrian& person) const;

  const WalkingNetwork& walk_;
  const LaneNetwork& net_;
  const TrafficTuning& tuning_;
  const PlayerWatch& watch_;
  const JunctionLights& lights_;
  mutable std::vector<int> ways_;  // reused at every corner, so a step allocates nothing
};

}  // namespace ll
