// The automatic gearbox: which gear is in, the shifts up and down by engine speed with a pause
// between them so the box never hunts, and the change into and out of reverse at a standstill.
#pragma once

#include "platform/vehicle/vehicle_tuning.h"

namespace ll {

class Gearbox {
 public:
  explicit Gearbox(const VehicleTuning& tuning) : tuning_(tuning) {}

  // -1 reverse, 0 neutral (engine without power), 1.. forward gears.
  int gear() const { return gear_; }
  // The ratio of `gear` (0 for neutral or a gear the box does not have).
  float Ratio(int gear) const;
  // The engine speed the wheels would turn it at in `gear`, before idle and limiter.
  float GearedRpm(int gear, float forwardSpeed) const;

  // One step of `dt` at `forwardKmh` (negative backwards): neutral without power; with power
  // back, the gear that suits the way it rolls; reverse when the brake asked for it at the
  // standstill (`brakeAskedReverse`) with the throttle up, forward from reverse on the throttle
  // alone; otherwise the automatic shifts.
  void Update(bool powered, float forwardKmh, bool brakeAskedReverse, float throttle, float brake, float dt);
  // Held by the game: in gear while the engine has power, else neutral.
  void Hold(bool powered);
  // Moved to a new place at rest: at most first gear, free to shift at once.
  void AfterTeleport();

 private:
  // Power back (started, or refuelled) while rolling.
  void Engage(float forwardKmh, float forwardSpeed);
  void Shift(float forwardSpeed);

  const VehicleTuning& tuning_;
  int gear_ = 1;
  float shiftTimer_ = 0;
};

}  // namespace ll
