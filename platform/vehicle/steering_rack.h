// Speed-sensitive steering: the lock narrows with speed, and the front wheels swing toward the
// wheel's ask at a limited rate.
#pragma once

#include "platform/vehicle/vehicle_tuning.h"

namespace ll {

class SteeringRack {
 public:
  // The front wheels' angle after a step of `dt` toward `steer` (-1..1) of the lock at `kmh`.
  float Update(const VehicleTuning& tuning, float steer, float kmh, float dt);
  float angle() const { return angle_; }  // radians, positive toward +x

 private:
  float angle_ = 0;
};

}  // namespace ll
