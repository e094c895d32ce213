// The engine's force and revs through the slipping clutch, its braking, and the wheels' shares.
#include "platform/vehicle/powertrain.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/vehicle/drive_units.h"

namespace ll {

namespace {
// Off the throttle, the clutch opens as the wheels slow the engine below idle, and is fully open
// by this share of the idle speed: engine braking fades out between the two.
constexpr float kClutchOpenShare = 0.5f;
}  // namespace

using namespace drive;

float Powertrain::Force(const Gearbox& box, float forwardSpeed, float drivePedal, float* engineBrake) {
  const int gear = box.gear();
  const float gearing = box.Ratio(gear) * tuning_.finalDrive / tuning_.wheelRadius;
  const float geared = box.GearedRpm(gear, forwardSpeed);
  // Below the launch speed the clutch slips: the engine runs up as far as the pedal asks.
  const float slipping = tuning_.idleRpm + (tuning_.launchRpm - tuning_.idleRpm) * drivePedal;
  const float engineRpm = std::max(geared, slipping);
  rpm_ = std::min(engineRpm, tuning_.maxRpm);
  const float torque = EngineTorque(tuning_, engineRpm) * tuning_.handling.torque;
  float driveForce = torque * drivePedal * gearing;
  if (gear < 0)
    driveForce = forwardSpeed * kMsToKmh > -tuning_.maxReverseKmh ? -driveForce * tuning_.reverseTorqueShare : 0;
  if (drivePedal == 0) {
    const float open = tuning_.idleRpm * kClutchOpenShare;
    const float engaged = std::clamp((geared - open) / (tuning_.idleRpm - open), 0.0f, 1.0f);
    *engineBrake = tuning_.engineBrakeForce * engaged;
  }
  return driveForce;
}

void ApplyWheelForces(btRaycastVehicle& wheels, const VehicleTuning& tuning, float driveForce, float engineBrake,
                      float brakePedal, bool handbrake, float dt) {
  // Brakes are impulse limits per wheel per step in the wheel model, hence the * dt. A wheel
  // with engine force ignores its brake, so locked rear wheels get none.
  const int drivenWheels = tuning.drive == DriveWheels::All ? 4 : 2;
  const float footBrake = brakePedal * tuning.brakeForce / kWheelCount * dt;
  const float handBrake = handbrake ? tuning.handbrakeForce / 2 * dt : 0;
  const float rolling = tuning.rollingResistance / kWheelCount * dt;
  const float engineHold = engineBrake / drivenWheels * dt;
  for (int w = 0; w < kWheelCount; ++w) {
    const bool front = IsFront(w);
    const bool driven = tuning.drive == DriveWheels::All || front == (tuning.drive == DriveWheels::Front);
    const bool locked = handbrake && !front;
    const float engineForce = driven && !locked ? driveForce / drivenWheels : 0;
    wheels.applyEngineForce(engineForce, w);
    const float held = footBrake + (front ? 0 : handBrake) + rolling + (driven ? engineHold : 0);
    wheels.setBrake(engineForce != 0 ? 0 : held, w);
  }
}

}  // namespace ll
