// The handling presets and the fleet's six vehicles, each a row of numbers over the generic van.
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

// Mirror-image mounts: a track half-width, the mount height and the two axles' positions.
std::array<Vec3, kWheelCount> Mounts(float halfTrack, float mountY, float frontZ, float rearZ) {
  return {Vec3(-halfTrack, mountY, frontZ), Vec3(halfTrack, mountY, frontZ), Vec3(-halfTrack, mountY, rearZ),
          Vec3(halfTrack, mountY, rearZ)};
}

// The fleet by slot. Fields left out keep the generic van's values in VehicleTuning.
const std::vector<VehicleTuning>& Fleet() {
  static const std::vector<VehicleTuning> kFleet = {
      // 1: the box ambulance. Heavy and tall, so the mass sits low in the box and the body is
      // held flat with a stiff anti-roll setting; strong low-down torque and big brakes.
      {.name = "Ambulance",
       .halfExtents = {1.1f, 1.4f, 3.1f},
       .mass = 3600,
       .centerOfMassOffset = {0, -0.95f, 0.2f},
       .wheelMounts = Mounts(0.95f, -1.2f, 2.1f, -1.9f),
       .wheelRadius = 0.4f,
       .wheelWidth = 0.28f,
       .suspensionStiffness = 32,
       .dampingCompression = 2.6f,
       .dampingRelaxation = 4.2f,
       .frictionSlip = 1.7f,
       .rollInfluence = 0.12f,
       .torqueCurve = {{900, 330}, {1800, 480}, {3000, 450}, {4200, 330}},
       .maxRpm = 4400,
       .gearRatios = {4.2f, 2.5f, 1.6f, 1.15f, 0.85f},
       .reverseRatio = 3.9f,
       .finalDrive = 4.1f,
       .shiftUpRpm = 3600,
       .shiftDownRpm = 1500,
       .brakeForce = 30000,
       .handbrakeForce = 12000,
       .rollingResistance = 500,
       .dragCoefficient = 2.4f,
       .maxSteerDeg = 34,
       .highSpeedSteerScale = 0.4f,
       .steerFadeKmh = 90,
       .steerSpeedDeg = 120,
       .fuelCapacity = 80,
       .fuelConsumption = 0.06f,
       .startFuel = 80},
      // 2: the van, the generic vehicle as it stands.
      {.name = "Van"},
      // 3: the long van: long wheelbase, a touch more torque for the extra weight.
      {.name = "Long van",
       .halfExtents = {1.0f, 1.15f, 3.5f},
       .mass = 3100,
       .centerOfMassOffset = {0, -0.7f, 0.1f},
       .wheelMounts = Mounts(0.88f, -0.95f, 2.45f, -2.2f),
       .wheelRadius = 0.37f,
       .torqueCurve = {{1000, 300}, {2000, 420}, {3200, 400}, {4500, 280}},
       .maxRpm = 4700,
       .gearRatios = {4.0f, 2.4f, 1.55f, 1.12f, 0.84f},
       .brakeForce = 26000,
       .handbrakeForce = 10000,
       .rollingResistance = 420,
       .dragCoefficient = 1.7f,
       .maxSteerDeg = 33,
       .steerSpeedDeg = 125,
       .fuelCapacity = 70,
       .fuelConsumption = 0.055f,
       .startFuel = 70},
      // 4: the panel van: lighter and lower, revs higher.
      {.name = "Panel van",
       .halfExtents = {0.92f, 0.95f, 2.3f},
       .mass = 2000,
       .centerOfMassOffset = {0, -0.55f, 0.1f},
       .wheelMounts = Mounts(0.8f, -0.78f, 1.5f, -1.45f),
       .wheelRadius = 0.33f,
       .suspensionRestLength = 0.32f,
       .suspensionStiffness = 33,
       .frictionSlip = 1.85f,
       .torqueCurve = {{1000, 200}, {2500, 290}, {3800, 270}, {5200, 190}},
       .maxRpm = 5400,
       .gearRatios = {3.7f, 2.1f, 1.4f, 1.05f, 0.8f},
       .finalDrive = 4.0f,
       .shiftUpRpm = 4500,
       .shiftDownRpm = 1800,
       .brakeForce = 18000,
       .handbrakeForce = 7500,
       .rollingResistance = 300,
       .dragCoefficient = 1.2f,
       .steerSpeedDeg = 150,
       .fuelCapacity = 60,
       .fuelConsumption = 0.045f},
      // 5: the compact rescue car: light, low, front-wheel drive, quick to turn, a little
      // downforce to keep it planted at speed.
      {.name = "Rescue car",
       .halfExtents = {0.85f, 0.6f, 2.05f},
       .mass = 1300,
       .centerOfMassOffset = {0, -0.3f, 0.15f},
       .wheelMounts = Mounts(0.76f, -0.45f, 1.3f, -1.25f),
       .wheelRadius = 0.31f,
       .wheelWidth = 0.22f,
       .drive = DriveWheels::Front,
       .suspensionRestLength = 0.3f,
       .suspensionStiffness = 38,
       .dampingCompression = 2.8f,
       .dampingRelaxation = 4.5f,
       .maxSuspensionTravel = 0.18f,
       .frictionSlip = 2.0f,
       .rollInfluence = 0.2f,
       .torqueCurve = {{1200, 150}, {3000, 210}, {4500, 200}, {6200, 140}},
       .idleRpm = 900,
       .maxRpm = 6500,
       .gearRatios = {3.5f, 2.0f, 1.35f, 1.0f, 0.78f},
       .reverseRatio = 3.3f,
       .finalDrive = 4.1f,
       .shiftUpRpm = 5500,
       .shiftDownRpm = 2200,
       .brakeForce = 13000,
       .handbrakeForce = 5000,
       .rollingResistance = 180,
       .dragCoefficient = 0.9f,
       .downforce = 0.5f,
       .maxSteerDeg = 38,
       .highSpeedSteerScale = 0.3f,
       .steerFadeKmh = 110,
       .steerSpeedDeg = 180,
       .fuelCapacity = 45,
       .fuelConsumption = 0.035f,
       .startFuel = 45},
      // 6: the off-road vehicle: all-wheel drive, big wheels on long soft struts.
      {.name = "Off-roader",
       .halfExtents = {0.95f, 0.85f, 2.3f},
       .mass = 2300,
       .centerOfMassOffset = {0, -0.55f, 0},
       .wheelMounts = Mounts(0.88f, -0.55f, 1.45f, -1.35f),
       .wheelRadius = 0.42f,
       .wheelWidth = 0.3f,
       .drive = DriveWheels::All,
       .suspensionRestLength = 0.45f,
       .suspensionStiffness = 24,
       .dampingCompression = 2.2f,
       .dampingRelaxation = 3.6f,
       .maxSuspensionTravel = 0.3f,
       .frictionSlip = 1.9f,
       .rollInfluence = 0.18f,
       .torqueCurve = {{1000, 280}, {2000, 400}, {3200, 380}, {4600, 260}},
       .gearRatios = {4.3f, 2.5f, 1.6f, 1.15f, 0.86f},
       .reverseRatio = 4.0f,
       .finalDrive = 4.0f,
       .brakeForce = 20000,
       .handbrakeForce = 8000,
       .rollingResistance = 450,
       .dragCoefficient = 1.5f,
       .fuelCapacity = 75,
       .fuelConsumption = 0.055f,
       .startFuel = 75},
  };
  return kFleet;
}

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
// the driven tyres grip.
float BestPull(const VehicleTuning& t, float ms) {
  constexpr float kRadPerSecToRpm = 60.0f / (2 * 3.14159265f);
  const float wheelRpm = ms / t.wheelRadius * kRadPerSecToRpm;
  float best = 0;
  for (float ratio : t.gearRatios) {
    const float rpm = std::max(wheelRpm * ratio * t.finalDrive, t.idleRpm);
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

std::optional<VehicleTuning> FleetTuning(int slot) {
  if (slot < 1 || slot > kFleetSize) return std::nullopt;
  return Fleet()[slot - 1];
}

}  // namespace ll
