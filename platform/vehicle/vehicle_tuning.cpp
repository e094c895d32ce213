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

namespace {

// A curve of points in rising x read with straight lines between them, flat beyond its ends.
template <class Point>
float ReadOff(const std::vector<Point>& curve, float x, float Point::*xOf, float Point::*yOf) {
  if (curve.empty()) return 0;
  if (x <= curve.front().*xOf) return curve.front().*yOf;
  for (size_t i = 1; i < curve.size(); ++i) {
    const Point& a = curve[i - 1];
    const Point& b = curve[i];
    if (x <= b.*xOf) {
      const float t = b.*xOf > a.*xOf ? (x - a.*xOf) / (b.*xOf - a.*xOf) : 1.0f;
      return a.*yOf + (b.*yOf - a.*yOf) * t;
    }
  }
  return curve.back().*yOf;
}

}  // namespace

float EngineTorque(const VehicleTuning& tuning, float rpm) {
  if (!(rpm < tuning.maxRpm)) return 0;
  return ReadOff(tuning.torqueCurve, rpm, &TorquePoint::rpm, &TorquePoint::torque);
}

float CurveAt(const std::vector<SpeedPoint>& curve, float kmh) {
  return ReadOff(curve, kmh, &SpeedPoint::kmh, &SpeedPoint::value);
}

float SteerLockDeg(const VehicleTuning& tuning, float kmh) {
  const float fade = tuning.steerFadeKmh > 0 ? std::min(std::max(kmh, 0.0f) / tuning.steerFadeKmh, 1.0f) : 1.0f;
  return tuning.maxSteerDeg * tuning.handling.steerAngle * (1 + (tuning.highSpeedSteerScale - 1) * fade);
}

float Wheelbase(const VehicleTuning& tuning) {
  const auto& m = tuning.wheelMounts;
  return (m[kFrontLeft].z + m[kFrontRight].z - m[kRearLeft].z - m[kRearRight].z) / 2;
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
