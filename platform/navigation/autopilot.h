// The autopilot: put on a vehicle with a VehicleController and given a target, it drives the
// vehicle along the road graph of the scene (its RoadNode objects) to the target and holds it
// there, by setting only the vehicle's input fields, so the physics drives as it would for a
// player. With a loose load on board (a free rigid body among the vehicle's children: cargo on
// the roof rack) it drives carefully. Without a target it leaves the input fields alone.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/navigation/route_follower.h"

namespace ll {

class Registry;
class VehicleController;

class Autopilot : public Component {
 public:
  // Replanning: when the target moves this far, or the vehicle is pushed this far off its path.
  static constexpr float kReplanMove = 3;
  static constexpr float kReplanOffPath = 10;
  // Metres per second the aim eases sideways when passing a car pulled over.
  static constexpr float kShiftRate = 1.0f;
  static constexpr float kShiftSlack = 0.1f;
  // Metres behind the vehicle kept clear of road users while it backs out of a bay.
  static constexpr float kLookBehind = 6;

  // Where to drive; empty leaves the vehicle to its other drivers.
  ObjectRef target;
  // Top speed on a straight road.
  float cruiseKmh = FollowerTuning{}.cruiseKmh;
  // Readouts: at the target and holding there; metres left along the route.
  bool arrived = false;
  float distanceLeft = 0;

  void FixedUpdate() override;
  // A new target, not yet planned for, is not arrived at.
  void Update() override;
  // Lets go of the target and pulls the handbrake.
  void Stop();

  // The route now being driven (empty before the first plan).
  const RouteFollower& follower() const { return follower_; }

  static void Register(Registry& registry);

 private:
  void Plan(const VehicleController& vehicle, const GameObject& goal, bool careful);
  FollowerTuning Tuning(bool careful) const;
  // Brakes for the cars and people on the road ahead (as their package posts them), and eases
  // aside past those that pulled over for it (for its siren, or to let it by).
  void KeepClearOfRoadUsers(const VehicleController& vehicle);

  RouteFollower follower_;
  const GameObject* plannedFor_ = nullptr;
  Vec3 plannedGoal_{0, 0, 0};
  bool plannedCareful_ = false;
  float aimShift_ = 0;
};

// Whether anything under `vehicle` is a free rigid body riding along: a loose load.
bool CarriesLooseLoad(const GameObject& vehicle);

}  // namespace ll
