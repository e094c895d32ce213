// The tuning of one drivable vehicle (chassis, wheels, engine, gearbox, brakes, steering, fuel),
// the handling presets that scale it, and the six vehicles of the rescue fleet.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace ll {

// Wheel order everywhere in the vehicle package; the two front wheels steer.
inline constexpr int kWheelCount = 4;
inline constexpr int kFrontLeft = 0;
inline constexpr int kFrontRight = 1;
inline constexpr int kRearLeft = 2;
inline constexpr int kRearRight = 3;

// The number of vehicles in the fleet; FleetTuning takes slots 1..kFleetSize.
inline constexpr int kFleetSize = 6;

// Which wheels the engine turns.
enum class DriveWheels { Front, Rear, All };

// The handling presets a player picks in the settings; ApplyHandling takes their numbers.
enum class HandlingPreset { Grip = 0, Drift = 1, Arcade = 2 };

// How a handling preset scales a vehicle's own tuning. Grip is the vehicle as built (all 1), so
// picking presets one after another never compounds.
struct HandlingScale {
  float frontGrip = 1;   // front tyre friction slip
  float rearGrip = 1;    // rear tyre friction slip; below front, the tail steps out
  float torque = 1;      // engine torque
  float steerAngle = 1;  // steering lock
  float steerSpeed = 1;  // how fast the wheels follow the stick
  bool operator==(const HandlingScale&) const = default;
};

// One point of an engine's torque curve; the curve is read with straight lines between points.
struct TorquePoint {
  float rpm = 0;
  float torque = 0;  // newton-metres
  bool operator==(const TorquePoint&) const = default;
};

// Every number that makes one vehicle drive the way it does. Lengths in metres, masses in
// kilograms, forces in newtons; positions are in the chassis frame with the origin at the centre of
// the chassis box, +z forward, +y up and +x the vehicle's right.
struct VehicleTuning {
  std::string name = "Van";

  // Chassis.
  Vec3 halfExtents{0.98f, 1.05f, 2.55f};
  float mass = 2500;
  // Where the centre of mass sits relative to the box centre. Well below the middle, so that the
  // tall bodies of the fleet lean in a turn instead of tipping over.
  Vec3 centerOfMassOffset{0, -0.6f, 0.1f};

  // Wheels. Mounts are the tops of the suspension struts; each wheel hangs below its mount by the
  // suspension length.
  std::array<Vec3, kWheelCount> wheelMounts{Vec3(-0.85f, -0.85f, 1.75f), Vec3(0.85f, -0.85f, 1.75f),
                                            Vec3(-0.85f, -0.85f, -1.6f), Vec3(0.85f, -0.85f, -1.6f)};
  float wheelRadius = 0.36f;
  float wheelWidth = 0.25f;
  DriveWheels drive = DriveWheels::Rear;

  // Suspension. Stiffness and damping are per kilogram of vehicle, so a heavier body with the same
  // numbers sits and bounces the same way.
  float suspensionRestLength = 0.35f;
  float suspensionStiffness = 30;   // N per metre of compression per kg
  float dampingCompression = 2.5f;  // N per m/s while the strut shortens, per kg
  float dampingRelaxation = 4.0f;   // N per m/s while the strut lengthens, per kg
  float maxSuspensionTravel = 0.2f;  // either side of the rest length
  float frictionSlip = 1.8f;         // the most sideways force a tyre holds, as a multiple of its load
  // How much of the tyres' sideways force rolls the body (0 none, 1 all of it): the anti-roll bar.
  float rollInfluence = 0.15f;

  // Engine and automatic gearbox.
  std::vector<TorquePoint> torqueCurve{{1000, 260}, {2000, 360}, {3200, 340}, {4600, 240}};
  float idleRpm = 800;
  float maxRpm = 4800;  // the limiter: no torque at or past it
  std::vector<float> gearRatios{3.9f, 2.3f, 1.5f, 1.1f, 0.82f};  // first gear to top gear
  float reverseRatio = 3.6f;
  float maxReverseKmh = 25;  // the engine stops pushing backwards past this
  float finalDrive = 3.9f;
  float shiftUpRpm = 4000;
  float shiftDownRpm = 1600;

  // Brakes and resistances.
  float brakeForce = 22000;      // all four wheels together at full pedal
  float handbrakeForce = 9000;   // the two rear wheels together
  float rollingResistance = 350;  // drag of tyres and drivetrain while coasting
  float dragCoefficient = 1.4f;   // air drag, N per (m/s)^2
  float downforce = 0;            // pushes the body onto its wheels, N per (m/s)^2

  // Steering. The lock shrinks with speed so that a full stick at motorway speed is a lane change,
  // not a spin: from maxSteerDeg at rest down to highSpeedSteerScale of it at steerFadeKmh.
  float maxSteerDeg = 35;
  float highSpeedSteerScale = 0.35f;
  float steerFadeKmh = 100;
  float steerSpeedDeg = 140;  // how fast the front wheels turn toward the stick, degrees per second

  // Fuel.
  float fuelCapacity = 60;      // litres
  float fuelConsumption = 0.05f;  // litres per second at full throttle
  float idleFuelShare = 0.1f;   // share of that an idling engine burns
  float startFuel = 60;         // the tank a new vehicle comes with

  // The handling preset in force; ApplyHandling sets it.
  HandlingPreset handlingPreset = HandlingPreset::Grip;
  HandlingScale handling{};

  bool operator==(const VehicleTuning&) const = default;
};

// The engine's torque at rpm, read off the curve; flat beyond its first and last points, and
// none at or past the limiter.
float EngineTorque(const VehicleTuning& tuning, float rpm);

// Switches the handling preset (HandlingPreset's numbers): friction slip, torque and steering.
// Returns false and leaves the vehicle as it was for a number that names no preset.
bool ApplyHandling(VehicleTuning& tuning, int preset);

// What a vehicle's numbers make of it on a flat road, for a showroom's card: the top speed (where
// the best gear's pull meets air drag and rolling resistance, or the limiter) and the seconds
// from standing to 100 km/h (none when it never gets there).
struct VehicleFigures {
  float topSpeedKmh = 0;
  std::optional<float> zeroToHundredSeconds;
};
VehicleFigures EstimateFigures(const VehicleTuning& tuning);

// The fleet's vehicle in slot 1..kFleetSize, with grip handling; nothing for any other slot.
std::optional<VehicleTuning> FleetTuning(int slot);

}  // namespace ll
