// The handling presets, the torque curve and the showroom's figures worked out from a tuning.
#include "platform/vehicle/vehicle_tuning.h"

#include <algorithm>

namespace ll {
namespace {

// Grip drives as tuned; drift lets the tail go and gives the power to hold it out; arcade forgives
// everything: more grip, more torque, quick steering.
constexpr HandlingScale kHandlingTable[] = {
    /* Grip   */ {.frontGrip = 1, .rearGrip = 1, .torque = 1, .steerAngle = 1, .steerSpeed = 1},
    /* Drift  */ {.frontGrip = 1, .rearGrip = 0.6f, .torque = 1.15f, .steerAngle = 1.15f, .steerSpeed = 1.2f},
    /* Arcade */ {.frontGrip = 1.25f, .rearGrip = 1.2f, .torque = 1.5f, .steerAngle = 1.1f, .steerSpeed = 1.7f},
};

}  // namespace

float EngineTorque(const VehicleTuning& tuning, float rpm) {
  const std::vector<TorquePoint>& curve = tuning.torqueCurve;
  if (curve.empty() || !(rpm < tuning.maxRpm)) return 0;
  if (rpm <= curve.front().rpm) return curve.front().torque;
  for (size_t i = 1; i < curve.size(); ++i) {
    const TorquePoint& a = curve[i - 1];
    const TorquePoint& b = curve[i];
    if (rpm <= b.rpm) {
      const float t = b.rpm > a.rpm ? (rpm - a.rpm) / (b.rpm - a.rpm) : 1.0f;
      return a.torque + (b.torque - a.torque) * t;
    }
  }
  return curve.back().torque;
}

bool ApplyHandling(VehicleTuning& tuning, int preset) {
  if (preset < 0 || preset >= static_cast<int>(std::size(kHandlingTable))) return false;
  tuning.handlingPreset = static_cast<HandlingPreset>(preset);
  tuning.handling = kHandlingTable[preset];
  return true;
}

namespace {

// The drive force at the wheels at speed `ms` in the gear that pulls hardest there, held to what
// the driven tyres grip. At full throttle the clutch slips below the launch speed.
float BestPull(const VehicleTuning& t, float ms) {
  constexpr float kRadPerSecToRpm = 60.0f / (2 * 3.14159265f);
  const float wheelRpm = ms / t.wheelRadius * kRadPerSecToRpm;
  float best = 0;
  for (float ratio : t.gearRatios) {
    const float rpm = std::max(wheelRpm * ratio * t.finalDrive, t.launchRpm);
    best = std::max(best, EngineTorque(t, rpm) * ratio * t.finalDrive / t.wheelRadius);
  }
  const float drivenShare = t.drive == DriveWheels::All ? 1.0f : 0.5f;
  return std::min(best, t.mass * 9.81f * t.frictionSlip * drivenShare);
}

float Resistance(const VehicleTuning& t, float ms) { return t.rollingResistance + t.dragCoefficient * ms * ms; }

}  // namespace

VehicleFigures EstimateFigures(const VehicleTuning& tuning) {
  constexpr float kStep = 0.05f, kHundred = 100 / 3.6f, kGiveUp = 60;
  VehicleFigures f;
  float v = 0;
  for (float ms = 0; ms < 120; ms += 0.25f)
    if (BestPull(tuning, ms) > Resistance(tuning, ms)) v = ms;
  f.topSpeedKmh = v * 3.6f;
  float speed = 0;
  for (float t = 0; t < kGiveUp; t += kStep) {
    if (speed >= kHundred) {
      f.zeroToHundredSeconds = t;
      break;
    }
    speed += (BestPull(tuning, speed) - Resistance(tuning, speed)) / tuning.mass * kStep;
  }
  return f;
}

}  // namespace ll
