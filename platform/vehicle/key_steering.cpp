// The keys' steering: the lock from the turning radius asked for at the speed, the swing to it
// and the return to the centre.
#include "platform/vehicle/key_steering.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {
constexpr float kRadToDeg = 180 / 3.14159265358979f;
}

float KeyLockShare(const VehicleTuning& tuning, float kmh) {
  // The handling preset's steering scales the lock the keys get too, so it is left out here.
  const float lockDeg = SteerLockDeg(tuning, kmh) / std::max(tuning.handling.steerAngle, 1e-3f);
  const float radius = CurveAt(tuning.keyTurnRadius, kmh);
  if (!(lockDeg > 0) || !(radius > 0)) return 1;
  return std::min(std::atan(Wheelbase(tuning) / radius) * kRadToDeg / lockDeg, 1.0f);
}

float KeySteer(const VehicleTuning& tuning, float steer, float direction, float kmh, float rateScale, float dt) {
  steer = std::clamp(std::isfinite(steer) ? steer : 0.0f, -1.0f, 1.0f);
  const float lock = KeyLockShare(tuning, kmh);
  const float target = std::clamp(direction, -1.0f, 1.0f) * lock;
  const float swing = CurveAt(tuning.keySteerSeconds, kmh), centre = CurveAt(tuning.keyCentreSeconds, kmh);
  // Toward the centre (let go, or the other key pressed) at the faster of the two rates; out
  // from it at the swing's.
  const bool outward =
      target != 0 && (steer == 0 || (target > 0) == (steer > 0)) && std::fabs(target) > std::fabs(steer);
  const float seconds = outward ? swing : std::min(swing, centre);
  const float step = seconds > 0 ? lock / seconds * std::max(rateScale, 0.0f) * std::max(dt, 0.0f) : 2.0f;
  return steer + std::clamp(target - steer, -step, step);
}

}  // namespace ll
