// Back on the road: a vehicle that is stuck (standing off the lanes, lying on its roof, or held
// against something with the throttle down) is put back on the nearest lane, upright, at rest and
// facing the way to go. It is the same vehicle, moved: the job, the patient, the load, the fuel,
// the dirt and the paint all stay as they were. The B key asks for it whenever it is allowed; the
// "Back on the road" button shows only once the vehicle has been stuck for a few seconds. Neither
// works while the car wash holds the vehicle or while it stands in a bay, nor twice within five
// seconds.
#pragma once

#include <limits>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/navigation/lane_network.h"

namespace ll {

class Registry;
class VehicleController;

class BackOnRoad : public Component {
 public:
  static constexpr const char* kKey = "B";
  static constexpr float kStuckSeconds = 3;     // stuck this long before the button shows
  static constexpr float kStillKmh = 1;         // slower than this, the vehicle stands
  static constexpr float kThrottleHeld = 0.5f;  // the throttle counts as held from here
  static constexpr float kOverUp = 0.3f;        // the roof's axis this low or lower: on its side or roof
  static constexpr float kEverySeconds = 5;     // of game time between two moves at least
  static constexpr float kClearOfOthers = 7;    // metres kept from a car on the lane where it lands
  static constexpr float kSlideStep = 8;        // metres along the lane to the next place tried
  static constexpr float kDropHeight = 0.05f;   // set down this far above the lane, so no wheel starts in it

  ObjectRef button;  // the on-screen "Back on the road" button
  ObjectRef bays;    // the city's bays: each child's box mesh is one bay's paving
  // Readouts: seconds stuck so far, whether a move is allowed now, how many moves were made.
  float stuckFor = 0;
  bool allowed = false;
  int moves = 0;

  void Start() override;
  void Update() override;
  // Puts the player's vehicle back on the road, if that is allowed now (the button's action).
  void PutBack();

  static void Register(Registry& registry);

 private:
  // Whether `vehicle` may be moved now: driven, free of the wash, outside every bay, not moved lately.
  bool Allowed(const GameObject& vehicle) const;
  bool InBay(const Vec3& p) const;
  bool Stuck(const GameObject& vehicle, const VehicleController& controller) const;
  // Where on the lanes the vehicle goes, and which way it faces there.
  bool Landing(const GameObject& vehicle, Vec3& position, Vec3& facing) const;
  // Metres from `at`, facing `facing`, to the current target along the roads (no target: 0).
  float WayFrom(const Vec3& at, const Vec3& facing) const;

  LaneNetwork lanes_;
  double lastMove_ = -std::numeric_limits<double>::infinity();
};

}  // namespace ll
