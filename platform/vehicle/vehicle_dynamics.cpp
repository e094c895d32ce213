// The vehicle's step: the driver's input through the pedal rule, gearbox, engine and steering to
// the wheels, the air on the body, and the fuel burnt; the rest is the body's, passed on.
#include "platform/vehicle/vehicle_dynamics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/vehicle/drive_units.h"

namespace ll {

namespace {

using namespace drive;

constexpr float kMinMass = 1;  // the wheel model divides by the chassis mass

VehicleTuning WithLeastMass(VehicleTuning tuning) {
  tuning.mass = std::max(tuning.mass, kMinMass);
  return tuning;
}

}  // namespace

VehicleDynamics::VehicleDynamics(btDiscreteDynamicsWorld& world, const VehicleTuning& tuning, Vec3 position,
                                 Quat rotation)
    : tuning_(WithLeastMass(tuning)),
      body_(world, tuning_, position, rotation),
      gearbox_(tuning_),
      powertrain_(tuning_) {
  fuel.capacity = NonNegative(tuning_.fuelCapacity);
  fuel.level = Clamp(tuning_.startFuel, 0, fuel.capacity);
  fuel.consumptionRate = tuning_.fuelConsumption;
}

void VehicleDynamics::SetInput(const DriveInput& input) {
  input_.throttle = Clamp(input.throttle, 0, 1);
  input_.brake = Clamp(input.brake, 0, 1);
  input_.steer = std::isnan(input.steer) ? 0 : std::clamp(input.steer, -1.0f, 1.0f);
  input_.handbrake = input.handbrake;
}

bool VehicleDynamics::enginePowered() const { return engineRunning_ && fuel.level > 0; }

bool VehicleDynamics::SetHandling(int preset) {
  if (!ApplyHandling(tuning_, preset)) return false;
  body_.ApplyWheelGrip();
  return true;
}

void VehicleDynamics::PreStep(float dt) {
  fuel.capacity = NonNegative(fuel.capacity);
  fuel.level = Clamp(fuel.level, 0, fuel.capacity);
  if (!(dt > 0)) return;

  const bool powered = enginePowered();
  float drivePedal = 0;
  if (body_.kinematic()) {
    // Held: the wheels do nothing; the engine, if running, idles.
    gearbox_.Hold(powered);
    powertrain_.Idle(powered);
  } else {
    drivePedal = Drive(powered, dt);
  }
  BurnFuel(drivePedal, dt);
}

float VehicleDynamics::Drive(bool powered, float dt) {
  const btRigidBody& chassis = body_.body();
  const btVector3 velocity = chassis.getLinearVelocity();
  const float forwardSpeed = velocity.dot(chassis.getCenterOfMassTransform().getBasis().getColumn(2));
  const float speed = velocity.length();
  const float forwardKmh = forwardSpeed * kMsToKmh;
  brakeReverse_.Track(input_.brake, std::fabs(forwardKmh) < kReverseEngageKmh);
  gearbox_.Update(powered, forwardKmh, brakeReverse_.askedReverse(), input_.throttle, input_.brake, dt);

  const BrakeReverse::Pedals pedals = BrakeReverse::Split(input_, gearbox_.gear(), forwardKmh, powered);
  float engineBrake = 0;  // newtons at the driven wheels, throttle off
  const float driveForce = powered ? powertrain_.Force(gearbox_, forwardSpeed, pedals.drive, &engineBrake) : 0;
  if (!powered) powertrain_.Stop();
  ApplyWheelForces(body_.wheels(), tuning_, driveForce, engineBrake, pedals.brake, input_.handbrake, dt);
  body_.Steer(steering_.Update(tuning_, input_.steer, speed * kMsToKmh, dt));
  body_.ApplyAirForces(dt);
  return pedals.drive;
}

void VehicleDynamics::BurnFuel(float drivePedal, float dt) {
  // An idling engine burns a share of the full-throttle rate.
  if (engineRunning_ && fuel.useFuelConsumption && fuel.level > 0) {
    const float share = tuning_.idleFuelShare + (1 - tuning_.idleFuelShare) * drivePedal;
    fuel.level = Clamp(fuel.level - NonNegative(fuel.consumptionRate) * share * dt, 0, fuel.capacity);
  }
}

float VehicleDynamics::steerAngleDeg() const { return steering_.angle() * 180 / kPi; }
void VehicleDynamics::SetPose(Vec3 position, Quat rotation) { body_.SetPose(position, rotation); }

void VehicleDynamics::Teleport(Vec3 position, Quat rotation) {
  body_.Teleport(position, rotation);
  gearbox_.AfterTeleport();
}

void VehicleDynamics::SetInWorld(bool inWorld) {
  const bool comingBack = inWorld && !body_.inWorld();
  body_.SetInWorld(inWorld);
  if (comingBack) gearbox_.AfterTeleport();  // it comes back at rest where it was
}

void VehicleDynamics::SetKinematic(bool kinematic) {
  if (kinematic == body_.kinematic()) return;
  body_.SetKinematic(kinematic);
  gearbox_.AfterTeleport();  // it drops back from rest
}

}  // namespace ll
