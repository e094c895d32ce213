// The tuning of one drivable vehicle (chassis, wheels, engine, gearbox, brakes, steering, fuel) and
// the handling presets that scale it. The vehicles themselves are scene data: the fleet table
// (vehicle_fleet.h) holds one of these records per vehicle.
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

// One point of a curve over the vehicle's speed (the keys' turning radius, their swing time).
struct SpeedPoint {
  float kmh = 0;
  float value = 0;
  bool operator==(const SpeedPoint&) const = default;
};

// Every number that makes one vehicle drive the way it does. Lengths in metres, masses in
// kilograms, forces in newtons; positions are in the chassis frame with the origin at the centre of
// the chassis box, +z forward, +y up and +x the vehicle's right. A record made here is empty: its
// values come from the fleet's data, which gives every field.
struct VehicleTuning {
  std::string name;  // as a player knows the vehicle, on the showroom card and in the options

  // Chassis: a box with its corners cut, so that it slides off a pole or a tree trunk and rides
  // up a kerb's edge instead of catching on them.
  Vec3 halfExtents{0, 0, 0};
  float hullBevel = 0;    // the four upright corners cut off this far along each side
  float hullChamfer = 0;  // the lower front and rear edges cut off this far up and this far in
  float mass = 0;
  // Where the centre of mass sits relative to the box centre; well below the middle for a tall
  // body, so that it leans in a turn instead of tipping over.
  Vec3 centerOfMassOffset{0, 0, 0};

  // Wheels. Mounts are the tops of the suspension struts; each wheel hangs below its mount by the
  // suspension length.
  std::array<Vec3, kWheelCount> wheelMounts{};
  float wheelRadius = 0;
  float wheelWidth = 0;
  DriveWheels drive = DriveWheels::Rear;

  // Suspension. Stiffness and damping are per kilogram of vehicle, so a heavier body with the same
  // numbers sits and bounces the same way.
  float suspensionRestLength = 0;
  float suspensionStiffness = 0;  // N per metre of compression per kg
  float dampingCompression = 0;   // N per m/s while the strut shortens, per kg
  float dampingRelaxation = 0;    // N per m/s while the strut lengthens, per kg
  float maxSuspensionTravel = 0;  // either side of the rest length
  float frictionSlip = 0;         // the most sideways force a tyre holds, as a multiple of its load
  // How much of the tyres' sideways force rolls the body (0 none, 1 all of it): the anti-roll bar.
  float rollInfluence = 0;

  // Engine and automatic gearbox.
  std::vector<TorquePoint> torqueCurve;
  float idleRpm = 0;
  float maxRpm = 0;  // the limiter: no torque at or past it
  // The engine speed with the throttle held down and the wheels standing still: below it the
  // clutch slips, so a vehicle pulls away (or over a kerb) on the torque it has there, not at idle.
  float launchRpm = 0;
  // Engine braking: the pull in newtons that holds the driven wheels back when they turn the
  // engine with the throttle off, in whatever gear; it fades out as the wheels slow the engine
  // down to idle and the clutch opens.
  float engineBrakeForce = 0;
  std::vector<float> gearRatios;  // first gear to top gear
  float reverseRatio = 0;
  float reverseTorqueShare = 0;  // of the engine's torque in reverse, so that backing up is gentle
  float maxReverseKmh = 0;       // the engine stops pushing backwards past this
  float finalDrive = 0;
  float shiftUpRpm = 0;
  float shiftDownRpm = 0;

  // Brakes and resistances.
  float brakeForce = 0;         // all four wheels together at full pedal
  float handbrakeForce = 0;     // the two rear wheels together
  float rollingResistance = 0;  // drag of tyres and drivetrain, newtons, whatever the speed
  float dragCoefficient = 0;    // air drag, N per (m/s)^2
  float downforce = 0;          // pushes the body onto its wheels, N per (m/s)^2

  // Steering. The lock shrinks with speed so that a full stick at motorway speed is a lane change,
  // not a spin: from maxSteerDeg at rest down to highSpeedSteerScale of it at steerFadeKmh.
  float maxSteerDeg = 0;
  float highSpeedSteerScale = 0;
  float steerFadeKmh = 0;
  float steerSpeedDeg = 0;  // how fast the front wheels turn toward the stick, degrees per second
  // Steering from keys and on-screen buttons, which are all or nothing, as a driver's hands on a
  // wheel: a held key asks for the wheel that turns the vehicle on keyTurnRadius (metres) at the
  // speed it does, swung there from the centre in keySteerSeconds; let go, the wheel comes back
  // to the centre in keyCentreSeconds. Curves over km/h, straight lines between their points.
  std::vector<SpeedPoint> keyTurnRadius;
  std::vector<SpeedPoint> keySteerSeconds;
  std::vector<SpeedPoint> keyCentreSeconds;

  // Fuel.
  float fuelCapacity = 0;     // litres
  float fuelConsumption = 0;  // litres per second at full throttle
  float idleFuelShare = 0;    // share of that an idling engine burns
  float startFuel = 0;        // the tank a new vehicle comes with

  // The handling preset in force; ApplyHandling sets it.
  HandlingPreset handlingPreset = HandlingPreset::Grip;
  HandlingScale handling{};

  bool operator==(const VehicleTuning&) const = default;
};

// The engine's torque at rpm, read off the curve; flat beyond its first and last points, and
// none at or past the limiter.
float EngineTorque(const VehicleTuning& tuning, float rpm);

// A curve's value at `kmh`, straight lines between its points and flat beyond its first and last;
// 0 for an empty curve.
float CurveAt(const std::vector<SpeedPoint>& curve, float kmh);

// The front wheels' lock at a speed, in degrees: the lock narrows with speed (maxSteerDeg down to
// highSpeedSteerScale of it at steerFadeKmh), times the handling preset's steering.
float SteerLockDeg(const VehicleTuning& tuning, float kmh);
// From the front axle to the rear one, metres.
float Wheelbase(const VehicleTuning& tuning);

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

}  // namespace ll
