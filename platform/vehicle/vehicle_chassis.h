// The vehicle's body: the chassis hull on four raycast wheels in the caller's world, its pose,
// its place in the world (in or out, held or free), what it reads back (speed, wheels) and the
// air's drag and downforce on it.
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/vehicle/vehicle_tuning.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class btRaycastVehicle;
class btVehicleRaycaster;

namespace ll {

// Where one wheel is, for drawing: its rotation is the chassis rotation, then its steering about
// the chassis up axis, then its spin about the axle (the wheel's own x axis).
struct WheelPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

class VehicleChassis {
 public:
  // Builds the body with its box centred at `position` and adds it to `world`; `tuning` (mass at
  // least the least the wheel model takes) must outlive it, and so must the world.
  VehicleChassis(btDiscreteDynamicsWorld& world, const VehicleTuning& tuning, Vec3 position, Quat rotation);
  // Takes the body out of the world, in the reverse order it went in.
  ~VehicleChassis();
  VehicleChassis(const VehicleChassis&) = delete;
  VehicleChassis& operator=(const VehicleChassis&) = delete;

  btRigidBody& body() const { return *body_; }
  btRaycastVehicle& wheels() const { return *vehicle_; }
  // Each wheel's grip from the tuning's handling.
  void ApplyWheelGrip();
  // Both front wheels at `angle` radians, positive toward +x.
  void Steer(float angle);
  // Air drag (never more than stops the body in one step) and downforce, as impulses so that
  // they hold however the owner steps the world.
  void ApplyAirForces(float dt);

  // See VehicleDynamics for each.
  void SetPose(Vec3 position, Quat rotation);
  void Teleport(Vec3 position, Quat rotation);
  void SetKinematic(bool kinematic);
  bool kinematic() const { return kinematic_; }
  void SetInWorld(bool inWorld);
  bool inWorld() const { return inWorld_; }

  float speedKmh() const;
  float forwardSpeedKmh() const;
  Vec3 position() const;
  Quat rotation() const;
  WheelPose wheelPose(int wheel) const;
  bool wheelOnGround(int wheel) const;

 private:
  void AddWheels();

  btDiscreteDynamicsWorld& world_;
  const VehicleTuning& tuning_;
  bool kinematic_ = false;
  bool inWorld_ = true;
  std::unique_ptr<btCollisionShape> hull_;
  std::unique_ptr<btCompoundShape> shape_;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace ll
