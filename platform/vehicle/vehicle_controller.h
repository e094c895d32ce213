// The drivable vehicle as a scene component: a VehicleDynamics in the engine's physics world that
// stands for its object (trigger volumes see the object's tag, kPlayerTag for the player's vehicle),
// driven by the input fields, stepped at the fixed physics rate, with the object and its wheel
// objects posed after every step.
//
// The object's origin is the ground under the chassis at rest: placing a vehicle at a start point
// on the road puts its wheels on the road. Moving the object by hand (a script, a start point)
// moves the vehicle there at rest; a set kinematic flag on the object's rigid body holds it still.
#pragma once

#include <memory>

#include "platform/audio/sound_maker.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_dynamics.h"

namespace ll {

class Registry;

class VehicleController : public Component, public ExternalBody, public SoundMaker {
 public:
  static constexpr int kDefaultFleetSlot = 1;
  // Input fields at or above this count as a pulled handbrake.
  static constexpr float kHandbrakeThreshold = 0.5f;
  // Held on its brakes, the footbrake works above this speed.
  static constexpr float kHoldFootbrakeKmh = 1.0f;

  // Which of the fleet's tunings (1..6) drives this vehicle: size, mass, power, tank.
  int fleetSlot = kDefaultFleetSlot;

  // What the driver asks for; the player's input component or a script sets them.
  float throttleInput = 0;   // 0..1
  float brakeInput = 0;      // 0..1; pressed anew at a standstill it reverses
  float steerInput = 0;      // -1..1, positive to the right
  float handbrakeInput = 0;  // 0..1
  // Whether the player's input reaches this vehicle.
  bool controllable = true;
  // Held on its brakes while nobody asks for throttle (a menu open over the drive): it does not
  // roll on unattended. The handbrake on, and the footbrake while it still rolls forward.
  bool heldByBrakes = false;

  // The ignition; a stopped engine gives no drive.
  bool engineRunning = true;

  // The tank. Negative values in the scene mean "as the fleet tuning has it" and are filled in
  // when the vehicle wakes. The level may be written freely (a refuel adds far more than fits);
  // every physics step brings it back into 0 .. fuelCapacity.
  float fuel = -1;
  float fuelCapacity = -1;
  bool useFuelConsumption = true;
  float fuelConsumptionRate = -1;  // litres per second at full throttle

  // Readouts, refreshed after every physics step.
  float speedKmh = 0;
  int gear = 0;  // -1 reverse, 0 neutral, 1.. forward
  float rpm = 0;

  // The wheel objects posed for drawing (front left, front right, rear left, rear right).
  ObjectRef wheelFL, wheelFR, wheelRL, wheelRR;
  // False leaves each wheel object's rotation as the scene set it (a vehicle on display with its
  // wheels turned for show); their positions still follow the struts.
  bool wheelRotationFromPhysics = true;

  ~VehicleController() override;

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  // Its engine, heard at its revs while it runs.
  Sounding Heard() const override { return {.engine = true, .engineRunning = engineRunning, .rpm = rpm}; }

  void StartEngine();
  void KillEngine();

  // The physics vehicle; null before waking and after destruction.
  VehicleDynamics* dynamics() const { return dynamics_.get(); }

  // ExternalBody.
  void SetInWorld(bool inWorld) override;
  void AfterStep() override;

  static void Register(Registry& registry);

 private:
  // Picks up a move of the object made by anything but this component: the vehicle goes there.
  void FollowForeignMove();
  // Follows the rigid body's kinematic flag on the object.
  void SyncHeld();
  // Fields into the physics vehicle, its step prepared with `input`, the tank back into fields.
  void PushFields(const DriveInput& input);
  void PreStep(const DriveInput& input);
  void WritePose();
  // The wheel objects stand at the tuning's mounts, their centres a radius above the ground the
  // vehicle's origin stands on, and are drawn as wide and as round as its wheels.
  void PlaceWheels(const VehicleTuning& tuning);

  std::unique_ptr<VehicleDynamics> dynamics_;
  PhysicsWorld* physics_ = nullptr;
  float rideHeight_ = 0;  // chassis box centre above the object's origin
  unsigned syncedPose_ = 0;
  bool preparedStep_ = false;  // FixedUpdate ran before the step now ending
};

// The height of a vehicle's chassis box centre above the ground when its wheels rest on it.
float RideHeight(const VehicleTuning& tuning);

}  // namespace ll
