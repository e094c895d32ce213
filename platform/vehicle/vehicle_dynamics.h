// One drivable vehicle in a physics world the caller owns: a chassis body on four raycast wheels,
// with an engine, an automatic gearbox, brakes, speed-sensitive steering and a fuel tank.
//
// The owner calls PreStep(dt) before every fixed physics step and then steps the world by dt.
// Controls follow the arcade convention: the brake pedal stops the vehicle and holds it for as long
// as it stays down; let up and pressed anew at the standstill, it drives backwards, gently. The
// throttle held while rolling backwards brakes, then drives forward again; the handbrake stops the
// vehicle either way. With the throttle down the clutch slips at low wheel speed, so the engine
// runs up above idle at a standstill; off the throttle in gear, the engine brakes.
#pragma once

#include "platform/core/math.h"
#include "platform/vehicle/brake_reverse.h"
#include "platform/vehicle/drive_input.h"
#include "platform/vehicle/powertrain.h"
#include "platform/vehicle/steering_rack.h"
#include "platform/vehicle/vehicle_chassis.h"
#include "platform/vehicle/vehicle_gearbox.h"
#include "platform/vehicle/vehicle_tuning.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace ll {

// The tank. The game may write any level (a refuel adds far more than fits); PreStep brings it
// back into 0..capacity before every step.
struct FuelTank {
  float level = 60;                // litres
  float capacity = 60;             // litres
  bool useFuelConsumption = true;  // off: the level never drops
  float consumptionRate = 0.05f;   // litres per second at full throttle
};

// The vehicle composed of its parts: the body (VehicleChassis), the gearbox, the engine and clutch
// (Powertrain), the pedal rule (BrakeReverse) and the steering (SteeringRack); it holds the
// driver's input, the ignition and the tank.
class VehicleDynamics {
 public:
  // Builds the vehicle with its chassis box centred at `position` and adds it to `world`, which
  // must outlive it. The engine starts running, in first gear.
  VehicleDynamics(btDiscreteDynamicsWorld& world, const VehicleTuning& tuning, Vec3 position, Quat rotation);
  // Takes the vehicle out of the world (its body does), in the reverse order it went in.
  VehicleDynamics(const VehicleDynamics&) = delete;
  VehicleDynamics& operator=(const VehicleDynamics&) = delete;

  // Applies the driver's input, gearbox, brakes, steering, air drag and fuel burn for the coming
  // physics step of dt seconds.
  void PreStep(float dt);

  // Sets the driver's input, clamped (see DriveInput).
  void SetInput(const DriveInput& input);
  const DriveInput& input() const { return input_; }

  // The ignition. A stopped engine gives no drive; brakes and steering still work.
  void StartEngine() { engineRunning_ = true; }
  void StopEngine() { engineRunning_ = false; }
  bool engineRunning() const { return engineRunning_; }
  // Running and with fuel in the tank: the engine can drive the wheels.
  bool enginePowered() const;

  // Switches handling preset on the move (see ApplyHandling); false and no change for a number
  // that names no preset.
  bool SetHandling(int preset);
  const VehicleTuning& tuning() const { return tuning_; }

  // Readouts of the drive.
  // -1 reverse, 0 neutral (engine without power), 1.. forward gears.
  int gear() const { return gearbox_.gear(); }
  // Engine speed; 0 when it has no power.
  float rpm() const { return powertrain_.rpm(); }
  // The front wheels' steering angle in degrees, positive toward the right.
  float steerAngleDeg() const;
  // The hull on its wheels, to read where it stands and how fast it goes (position, rotation,
  // speedKmh, forwardSpeedKmh, wheelPose, wheelOnGround, kinematic, inWorld) and its Bullet body,
  // so the engine's world knows what object it stands for. It is moved through the operations
  // below, which keep the gearbox in step.
  const VehicleChassis& chassis() const { return body_; }

  // Moves the vehicle to a new pose at rest: no velocity, no spin, wheels at rest length.
  void Teleport(Vec3 position, Quat rotation);
  // A held vehicle (carried or lifted by the game): the chassis turns kinematic and stays in the
  // world, pushing what it meets as SetPose moves it, while the wheels do nothing. Turned off, the
  // vehicle drops back to driving from rest.
  void SetKinematic(bool kinematic);
  // Takes the vehicle out of its world (false: a hidden vehicle meets nothing) or puts it back
  // (true), keeping its pose and state; it comes back at rest.
  void SetInWorld(bool inWorld);

  // Places the chassis box centre. For a held vehicle this is how it is moved (the world works
  // out its velocity from the motion); a free vehicle keeps its velocity.
  void SetPose(Vec3 position, Quat rotation);

  FuelTank fuel;

 private:
  // The driving part of a step for a free vehicle: gear, pedals, wheel forces, steering and air;
  // gives the pedal the engine answered.
  float Drive(bool powered, float dt);
  void BurnFuel(float drivePedal, float dt);

  VehicleTuning tuning_;  // before the parts, which read it
  DriveInput input_;
  bool engineRunning_ = true;
  VehicleChassis body_;
  Gearbox gearbox_;
  Powertrain powertrain_;
  BrakeReverse brakeReverse_;
  SteeringRack steering_;
};

}  // namespace ll
