// The steering's lock by speed and its rate of swing.
#include "platform/vehicle/steering_rack.h"

#include <algorithm>

#include "platform/vehicle/drive_units.h"

namespace ll {

float SteeringRack::Update(const VehicleTuning& tuning, float steer, float kmh, float dt) {
  const float wanted = steer * SteerLockDeg(tuning, kmh) * drive::kPi / 180;
  const float maxTurn = tuning.steerSpeedDeg * tuning.handling.steerSpeed * drive::kPi / 180 * dt;
  angle_ += std::clamp(wanted - angle_, -maxTurn, maxTurn);
  return angle_;
}

}  // namespace ll
