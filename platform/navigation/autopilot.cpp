// The autopilot component: plans on the scene's road graph, follows with the route follower,
// and writes pedals and steering into the vehicle's input fields once per physics step.
#include "platform/navigation/autopilot.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_node.h"
#include "platform/navigation/road_users.h"
#include "platform/navigation/way_ahead.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {

// Walks the whole tree below the vehicle; its own body is not tested. A kinematic body does not
// count itself, but its children are still looked at, while an inactive child is skipped with all
// below it.
bool CarriesLooseLoad(const GameObject& vehicle) {
  for (const GameObject* child : vehicle.children())
    if (child->activeInHierarchy() && ((child->rigidBody && !child->rigidBody->kinematic) || CarriesLooseLoad(*child)))
      return true;
  return false;
}

FollowerTuning Autopilot::Tuning(bool careful) const {
  FollowerTuning tuning = careful ? CarefulTuning() : FollowerTuning{};
  // The component's cruise speed can only lower the limit of the chosen tuning, so a high value
  // does not undo careful driving.
  tuning.cruiseKmh = std::min(tuning.cruiseKmh, cruiseKmh);
  return tuning;
}

// Needs a vehicle whose dynamics exist, which FixedUpdate() checks first. The road graph is built
// anew for each plan, and the goal, its position and the tuning used are noted so that later steps
// can tell whether the plan still holds.
void Autopilot::Plan(const VehicleController& vehicle, const GameObject& goal, bool careful) {
  const GameObject& self = *gameObject();
  follower_ = RouteFollower(Tuning(careful), SteeringOf(vehicle.dynamics()->tuning()));
  follower_.SetRoute(BuildRoadGraph(scene()).RouteForVehicle(self.position(), self.forward(), goal.position()));
  plannedFor_ = &goal;
  plannedGoal_ = goal.position();
  plannedCareful_ = careful;
}

void Autopilot::FixedUpdate() {
  GameObject& self = *gameObject();
  VehicleController* vehicle = self.GetComponent<VehicleController>();
  const GameObject* goal = target.get();
  if (!vehicle || !vehicle->dynamics() || !goal) return;
  const bool careful = CarriesLooseLoad(self);
  // The goal's move is measured from where it stood at the last plan, so slow drift adds up: in
  // moves of 1.5 m, the third one (4.5 m, over 3) replans. Once arrived, being pushed off the path
  // does not.
  if (goal != plannedFor_ || FlatDistance(goal->position(), plannedGoal_) > kReplanMove ||
      (!follower_.arrived() && follower_.lostAt(kReplanOffPath))) {
    Plan(*vehicle, *goal, careful);
  } else if (careful != plannedCareful_) {
    follower_.SetTuning(Tuning(careful));  // a load put on or taken off on the way
    plannedCareful_ = careful;
  }
  // Must run before Step(), so that this step's command already obeys the speed cap, the reverse
  // block and the aim shift.
  KeepClearOfRoadUsers(*vehicle);
  DriveCommand c = follower_.Step(self.position(), self.forward(), self.right(),
                                  vehicle->dynamics()->chassis().forwardSpeedKmh(), engine().time().fixedDeltaTime);
  vehicle->throttleInput = c.throttle;
  vehicle->brakeInput = c.brake;
  vehicle->steerInput = c.steer;
  vehicle->handbrakeInput = c.handbrake ? 1.0f : 0.0f;
  arrived = follower_.arrived();
  distanceLeft = follower_.remaining();
}

void Autopilot::KeepClearOfRoadUsers(const VehicleController& vehicle) {
  const GameObject& self = *gameObject();
  const auto& users = engine().RunState<RoadUsers>().Current(&scene(), engine().time().time);
  const Vec3 half = vehicle.dynamics()->tuning().halfExtents;
  WayAhead way = LookAhead(users, self.position(), half.z, half.x, follower_.path());
  // Until it has eased aside, it passes nobody.
  const bool aside = std::fabs(aimShift_) >= std::fabs(way.shift) - kShiftSlack;
  // With a shift of 1.5 m the pass speed caps the vehicle until the aim is 1.4 m over; with no
  // shift the test holds at once and way.speed applies alone.
  follower_.SetSpeedCap(aside ? way.speed : std::min(way.speed, way.passSpeed));
  follower_.SetReverseBlocked(SomeoneBehind(users, self.position(), self.forward(), half.z, half.x, kLookBehind));
  const float step = kShiftRate * engine().time().fixedDeltaTime;
  // At the default step of 0.02 s the aim moves at most 0.02 m a step, so 1.5 m takes 75 steps. It
  // eases back at the same rate when the shift returns to zero.
  aimShift_ += std::clamp(way.shift - aimShift_, -step, step);
  follower_.SetAimShift(aimShift_);
}

void Autopilot::Update() {
  // Between a change of target and the next physics step the flag would still speak of the old
  // target.
  if (target.get() != plannedFor_) arrived = false;
}

void Autopilot::Stop() {
  target = nullptr;
  // Forgetting the goal makes the next FixedUpdate() with a target plan afresh, even for the same
  // object.
  plannedFor_ = nullptr;
  follower_.Clear();
  arrived = false;
  distanceLeft = 0;
  if (VehicleController* vehicle = gameObject()->GetComponent<VehicleController>()) {
    vehicle->throttleInput = 0;
    vehicle->brakeInput = 0;
    vehicle->steerInput = 0;
    // Stays on after this call, since FixedUpdate() writes no inputs without a target.
    vehicle->handbrakeInput = 1;
  }
}

void Autopilot::Register(Registry& registry) {
  // AutopilotOf() creates the component by this name, so the two must match.
  registry.Add<Autopilot>("Autopilot")
      .Field("target", &Autopilot::target)
      .Field("cruiseKmh", &Autopilot::cruiseKmh)
      .Field("arrived", &Autopilot::arrived)
      .Field("distanceLeft", &Autopilot::distanceLeft)
      .Op("Stop", &Autopilot::Stop);
}

}  // namespace ll
