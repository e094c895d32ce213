// The engine and clutch: the running engine's force at the driven wheels for the pedal, its revs
// (the clutch slips at low wheel speed with the throttle down, so the engine runs up above idle at
// a standstill), and its braking off the throttle in gear; then each wheel's share of the drive
// and of the brakes.
#pragma once

#include "platform/vehicle/vehicle_gearbox.h"
#include "platform/vehicle/vehicle_tuning.h"

class btRaycastVehicle;

namespace ll {

class Powertrain {
 public:
  explicit Powertrain(const VehicleTuning& tuning) : tuning_(tuning) {}

  // Engine speed; 0 when it has no power.
  float rpm() const { return rpm_; }
  // The force at the driven wheels (newtons, negative in reverse) for the pedal in the box's gear
  // at `forwardSpeed` (m/s), the revs set; with the pedal up, the engine's braking in *engineBrake.
  float Force(const Gearbox& box, float forwardSpeed, float drivePedal, float* engineBrake);
  // Without power the engine stands; held, it idles if it has power.
  void Stop() { rpm_ = 0; }
  void Idle(bool powered) { rpm_ = powered ? tuning_.idleRpm : 0; }

 private:
  const VehicleTuning& tuning_;
  float rpm_ = 0;
};

// Each wheel's engine force and brake for this step of `dt`: the foot brake, the handbrake on the
// rear wheels, rolling resistance and the engine's braking.
void ApplyWheelForces(btRaycastVehicle& wheels, const VehicleTuning& tuning, float driveForce, float engineBrake,
                      float brakePedal, bool handbrake, float dt);

}  // namespace ll
