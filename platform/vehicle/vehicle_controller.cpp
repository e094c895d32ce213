// The vehicle component: fields in, physics step, pose and readouts out.
#include "platform/vehicle/vehicle_controller.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_fleet.h"
#include "platform/vehicle/vehicle_settings.h"

namespace ll {

float RideHeight(const VehicleTuning& tuning) {
  float lowestMount = 0;
  for (const Vec3& mount : tuning.wheelMounts) lowestMount = std::min(lowestMount, mount.y);
  return tuning.suspensionRestLength + tuning.wheelRadius - lowestMount;
}

VehicleController::~VehicleController() {
  // A scene unloaded before the end-of-frame flush never calls OnDestroy on an object it had
  // already marked destroyed; the world must still forget the body.
  if (dynamics_) OnDestroy();
}

void VehicleController::Awake() {
  GameObject& o = *gameObject();
  const VehicleTuning* row = FleetVehicle(scene(), fleetSlot);
  if (!row && Fleet(scene()).empty()) {
    // Nothing to drive as: the object stands as its scene data placed it.
    engine().log().Warning(o.Path() + ": VehicleController finds no fleet: the scene gives no \"" +
                           std::string(kFleetTable) + "\" table.");
    // dynamics_ stays null from here on, which is why the physics callbacks and OnDestroy test it
    // before doing anything.
    return;
  }
  if (!row) {
    engine().log().Warning(o.Path() + ": VehicleController.fleetSlot " + std::to_string(fleetSlot) +
                           " names no vehicle of the fleet (1.." + std::to_string(Fleet(scene()).size()) +
                           "); it drives as vehicle " + std::to_string(kDefaultFleetSlot) + ".");
    // The fleet is not empty at this point, so the default slot has a row to give. The fleetSlot
    // field keeps its unmatched number.
    row = FleetVehicle(scene(), kDefaultFleetSlot);
  }
  // A copy, so this vehicle's fuel overrides and handling preset stay out of the fleet's shared
  // row.
  VehicleTuning tuning = *row;
  if (fuelCapacity < 0) fuelCapacity = tuning.fuelCapacity;
  if (fuelConsumptionRate < 0) fuelConsumptionRate = tuning.fuelConsumption;
  // Needs the capacity settled above: a start fuel of 60 with a scene capacity of 40 fills the
  // tank to 40, not 60.
  if (fuel < 0) fuel = std::min(tuning.startFuel, fuelCapacity);
  tuning.fuelCapacity = fuelCapacity;
  tuning.fuelConsumption = fuelConsumptionRate;
  tuning.startFuel = fuel;
  ApplyHandling(tuning, VehicleSettingsOf(engine()).behaviorIndex);

  // Must be set before the body is built and before WritePose, since both convert between the
  // object's origin and the box centre with it.
  rideHeight_ = RideHeight(tuning);
  PlaceWheels(tuning);
  physics_ = &engine().physics();
  const Quat rotation = o.rotation();
  dynamics_ = std::make_unique<VehicleDynamics>(physics_->bullet(), tuning,
                                                o.position() + rotation * Vec3(0, rideHeight_, 0), rotation);
  // VehicleDynamics starts with its engine running, so only the stopped case needs passing on.
  if (!engineRunning) dynamics_->StopEngine();
  dynamics_->fuel.useFuelConsumption = useFuelConsumption;
  physics_->AttachExternalBody(&o, &dynamics_->chassis().body(), this);
  SyncHeld();
  // A held body keeps the pose its data gave it, wheels included; a free one is put on its wheels.
  if (dynamics_->chassis().kinematic())
    syncedPose_ = o.poseVersion;
  else
    WritePose();
  o.teleported = false;
}

// May run twice, once from the scene and once from the destructor; the null test makes the second
// call do nothing. The body is detached while it still exists, because reset() destroys it.
void VehicleController::OnDestroy() {
  if (!dynamics_) return;
  physics_->DetachExternalBody(&dynamics_->chassis().body());
  dynamics_.reset();
}

// Only the field changes here; PushFields hands it to the physics vehicle when the next step is
// prepared.
void VehicleController::StartEngine() { engineRunning = true; }
void VehicleController::KillEngine() { engineRunning = false; }

void VehicleController::FollowForeignMove() {
  GameObject& o = *gameObject();
  // syncedPose_ is the object's pose version after this component's own last write, so a different
  // number means something else moved it. The teleported flag counts as a move even if the version
  // matches.
  if (o.poseVersion == syncedPose_ && !o.teleported) return;
  const Quat rotation = o.rotation();
  const Vec3 centre = o.position() + rotation * Vec3(0, rideHeight_, 0);
  // A held body is carried by SetPose, so the world derives its velocity from the motion. A free
  // one is teleported, which drops its velocity and resets the gearbox.
  if (dynamics_->chassis().kinematic())
    dynamics_->SetPose(centre, rotation);
  else
    dynamics_->Teleport(centre, rotation);
  syncedPose_ = o.poseVersion;
  o.teleported = false;
}

void VehicleController::SyncHeld() {
  const GameObject& o = *gameObject();
  const bool held = o.rigidBody && o.rigidBody->kinematic;
  if (held != dynamics_->chassis().kinematic()) dynamics_->SetKinematic(held);
}

void VehicleController::PushFields(const DriveInput& input) {
  const VehicleSettings& settings = VehicleSettingsOf(engine());
  if (static_cast<int>(dynamics_->tuning().handlingPreset) != settings.behaviorIndex)
    dynamics_->SetHandling(settings.behaviorIndex);
  FuelTank& tank = dynamics_->fuel;
  // Raw field values go in; VehicleDynamics::PreStep clamps them. A refuel that sets 500 on a 60
  // litre tank comes back as 60, less what the step burns.
  tank.level = fuel;
  tank.capacity = fuelCapacity;
  tank.useFuelConsumption = useFuelConsumption;
  tank.consumptionRate = fuelConsumptionRate;
  if (engineRunning)
    dynamics_->StartEngine();
  else
    dynamics_->StopEngine();
  dynamics_->SetInput(input);
}

void VehicleController::PreStep(const DriveInput& input) {
  // Runs before SyncHeld, so a move made together with a change of the kinematic flag is still
  // handled under the old held state.
  FollowForeignMove();
  SyncHeld();
  PushFields(input);
  dynamics_->PreStep(engine().time().fixedDeltaTime);
  fuel = dynamics_->fuel.level;
  fuelCapacity = dynamics_->fuel.capacity;
}

void VehicleController::FixedUpdate() {
  if (!dynamics_ || !dynamics_->chassis().inWorld()) return;
  // gear and speedKmh are the readouts left by the previous step. At 30 km/h in second gear both
  // brakes are on; at 0.8 km/h, or in reverse, only the handbrake is. brakeInput is ignored here,
  // while steering still gets through.
  if (heldByBrakes && throttleInput <= 0) {
    // The footbrake only while rolling forward: pressed at a standstill it would reverse.
    PreStep({.brake = gear >= 0 && speedKmh > kHoldFootbrakeKmh ? 1.0f : 0.0f, .steer = steerInput, .handbrake = true});
    preparedStep_ = true;
    return;
  }
  PreStep({.throttle = throttleInput,
           .brake = brakeInput,
           .steer = steerInput,
           .handbrake = handbrakeInput >= kHandbrakeThreshold});
  preparedStep_ = true;
}

void VehicleController::AfterStep() {
  if (!dynamics_) return;
  // Comes before WritePose, which would otherwise overwrite a move made since the step was
  // prepared with the simulated pose.
  FollowForeignMove();
  if (!dynamics_->chassis().kinematic()) WritePose();
  speedKmh = dynamics_->chassis().speedKmh();
  gear = dynamics_->gear();
  rpm = dynamics_->rpm();
  // Switched off, or not started yet: FixedUpdate will not run, so the pedals are let go here
  // for the coming step rather than left as they were.
  if (!preparedStep_) PreStep({});
  // Cleared after every step, so each FixedUpdate vouches for one step only.
  preparedStep_ = false;
}

void VehicleController::SetInWorld(bool inWorld) {
  if (!dynamics_) return;
  dynamics_->SetInWorld(inWorld);
  // FixedUpdate skips a vehicle that is out of the world, so a move made meanwhile is picked up on
  // its return.
  if (inWorld) FollowForeignMove();
}

void VehicleController::WritePose() {
  GameObject& o = *gameObject();
  const Quat rotation = dynamics_->chassis().rotation();
  o.SetRotation(rotation);
  // The inverse of the offset in FollowForeignMove: on level ground, a centre at y 5.85 with a
  // ride height of 0.85 puts the object at y 5.
  o.SetPosition(dynamics_->chassis().position() - rotation * Vec3(0, rideHeight_, 0));
  const std::array<const ObjectRef*, kWheelCount> wheels{&wheelFL, &wheelFR, &wheelRL, &wheelRR};
  for (int w = 0; w < kWheelCount; ++w) {
    if (GameObject* wheel = wheels[w]->get()) {
      const WheelPose pose = dynamics_->chassis().wheelPose(w);
      wheel->SetPosition(pose.position);
      if (wheelRotationFromPhysics) wheel->SetRotation(pose.rotation);
    }
  }
  // Read after both setters. An older version would make the next FollowForeignMove take this
  // write for a foreign move and teleport the vehicle to rest.
  syncedPose_ = o.poseVersion;
}

void VehicleController::PlaceWheels(const VehicleTuning& tuning) {
  const std::array<const ObjectRef*, kWheelCount> wheels{&wheelFL, &wheelFR, &wheelRL, &wheelRR};
  const float across = 2 * tuning.wheelRadius;
  for (int w = 0; w < kWheelCount; ++w) {
    GameObject* wheel = wheels[w]->get();
    if (!wheel) continue;
    const Vec3& mount = tuning.wheelMounts[size_t(w)];
    // The height is the radius rather than mount.y, because the origin lies on the ground; x and z
    // carry over since the box centre is straight above it.
    wheel->SetLocalPosition(Vec3(mount.x, tuning.wheelRadius, mount.z));
    // Width goes on x, the wheel's axle, and the diameter on the other two axes.
    if (wheel->renderer) wheel->renderer->size = Vec3(tuning.wheelWidth, across, across);
  }
}

void VehicleController::Register(Registry& registry) {
  // speedKmh, gear and rpm are registered like the inputs, but AfterStep overwrites them, so a
  // value written to them lasts only until the next step.
  registry.Add<VehicleController>("VehicleController")
      .Field("fleetSlot", &VehicleController::fleetSlot)
      .Field("throttleInput", &VehicleController::throttleInput)
      .Field("brakeInput", &VehicleController::brakeInput)
      .Field("steerInput", &VehicleController::steerInput)
      .Field("handbrakeInput", &VehicleController::handbrakeInput)
      .Field("controllable", &VehicleController::controllable)
      .Field("heldByBrakes", &VehicleController::heldByBrakes)
      .Field("engineRunning", &VehicleController::engineRunning)
      .Field("fuel", &VehicleController::fuel)
      .Field("fuelCapacity", &VehicleController::fuelCapacity)
      .Field("useFuelConsumption", &VehicleController::useFuelConsumption)
      .Field("fuelConsumptionRate", &VehicleController::fuelConsumptionRate)
      .Field("speedKmh", &VehicleController::speedKmh)
      .Field("gear", &VehicleController::gear)
      .Field("rpm", &VehicleController::rpm)
      .Field("wheelFL", &VehicleController::wheelFL)
      .Field("wheelFR", &VehicleController::wheelFR)
      .Field("wheelRL", &VehicleController::wheelRL)
      .Field("wheelRR", &VehicleController::wheelRR)
      .Field("wheelRotationFromPhysics", &VehicleController::wheelRotationFromPhysics)
      .Op("StartEngine", &VehicleController::StartEngine)
      .Op("KillEngine", &VehicleController::KillEngine);
}

}  // namespace ll
