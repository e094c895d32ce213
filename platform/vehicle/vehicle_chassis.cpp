// The vehicle's body in Bullet: the bevelled hull round the centre of mass, the raycast wheels,
// the pose both ways, and taking the body in and out of the world or holding it.
#include "platform/vehicle/vehicle_chassis.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_math.h"
#include "platform/vehicle/drive_units.h"
#include "platform/vehicle/wheel_raycaster.h"

namespace ll {

namespace {

using namespace drive;

constexpr float kMaxStrutLoad = 2;  // one strut pushes at most twice the vehicle's weight
// When the body itself scrapes along something: low, so that it slides along a wall or off a post
// rather than sticking to it.
constexpr float kChassisFriction = 0.3f;
constexpr float kHullMargin = 0.02f;     // Bullet's skin round the hull
constexpr float kAngularDamping = 0.1f;  // settles wobbles after kerbs and landings
// Bullet's wheel frame: struts point down the chassis y axis, and this axle makes a positive
// engine force drive along +z and a positive steering value turn toward +x.
const btVector3 kStrutDirection(0, -1, 0);
const btVector3 kAxle(-1, 0, 0);

// The chassis hull: the box of half extents `half` with its upright corners bevelled and its lower
// front and rear edges chamfered, as three rings of eight corners (roof, the top of the chamfer,
// floor), pulled in by the shape's margin so that the margin's skin lands on the box's faces.
std::unique_ptr<btConvexHullShape> ChassisHull(const VehicleTuning& t) {
  auto hull = std::make_unique<btConvexHullShape>();
  hull->setMargin(kHullMargin);
  const Vec3 h = t.halfExtents - Vec3(kHullMargin);
  const float bevel = std::min(t.hullBevel, h.x), chamfer = std::min(t.hullChamfer, h.y);
  auto ring = [&](float y, float shorter) {
    const float z = h.z - shorter;
    for (const float sx : {-1.0f, 1.0f})
      for (const float sz : {-1.0f, 1.0f}) {
        hull->addPoint(btVector3(sx * h.x, y, sz * std::max(z - bevel, 0.0f)), false);
        hull->addPoint(btVector3(sx * (h.x - bevel), y, sz * z), false);
      }
  };
  ring(h.y, 0);
  ring(-h.y + chamfer, 0);
  ring(-h.y, chamfer);
  hull->recalcLocalAabb();
  return hull;
}

}  // namespace

VehicleChassis::VehicleChassis(btDiscreteDynamicsWorld& world, const VehicleTuning& tuning, Vec3 position,
                               Quat rotation)
    : world_(world), tuning_(tuning) {
  // The body's origin is its centre of mass; the box hangs around it, offset upward, which is what
  // puts the mass low in the box.
  hull_ = ChassisHull(tuning_);
  shape_ = std::make_unique<btCompoundShape>();
  shape_->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(-tuning_.centerOfMassOffset)), hull_.get());
  btVector3 inertia(0, 0, 0);
  shape_->calculateLocalInertia(tuning_.mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(tuning_.mass, nullptr, shape_.get(), inertia);
  info.m_friction = kChassisFriction;
  info.m_angularDamping = kAngularDamping;
  body_ = std::make_unique<btRigidBody>(info);
  body_->setActivationState(DISABLE_DEACTIVATION);  // a parked vehicle must still answer its pedals
  world_.addRigidBody(body_.get());
  SetPose(position, rotation);
  AddWheels();
  ApplyWheelGrip();
  world_.addAction(vehicle_.get());
}

void VehicleChassis::AddWheels() {
  raycaster_ = std::make_unique<WheelRaycaster>(world_, *body_);
  btRaycastVehicle::btVehicleTuning btTuning;
  btTuning.m_suspensionStiffness = tuning_.suspensionStiffness;
  btTuning.m_suspensionCompression = tuning_.dampingCompression;
  btTuning.m_suspensionDamping = tuning_.dampingRelaxation;
  btTuning.m_maxSuspensionTravelCm = tuning_.maxSuspensionTravel * 100;
  btTuning.m_frictionSlip = tuning_.frictionSlip;
  btTuning.m_maxSuspensionForce = tuning_.mass * kGravity * kMaxStrutLoad;
  vehicle_ = std::make_unique<btRaycastVehicle>(btTuning, body_.get(), raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  for (int w = 0; w < kWheelCount; ++w) {
    btWheelInfo& wheel =
        vehicle_->addWheel(ToBt(tuning_.wheelMounts[w] - tuning_.centerOfMassOffset), kStrutDirection, kAxle,
                           tuning_.suspensionRestLength, tuning_.wheelRadius, btTuning, IsFront(w));
    wheel.m_rollInfluence = tuning_.rollInfluence;
  }
}

VehicleChassis::~VehicleChassis() {
  SetInWorld(false);
  // The members then go in reverse order: vehicle, raycaster, body, shapes.
}

void VehicleChassis::ApplyWheelGrip() {
  for (int w = 0; w < kWheelCount; ++w) {
    const float scale = IsFront(w) ? tuning_.handling.frontGrip : tuning_.handling.rearGrip;
    vehicle_->getWheelInfo(w).m_frictionSlip = tuning_.frictionSlip * scale;
  }
}

void VehicleChassis::Steer(float angle) {
  vehicle_->setSteeringValue(angle, kFrontLeft);
  vehicle_->setSteeringValue(angle, kFrontRight);
}

void VehicleChassis::ApplyAirForces(float dt) {
  const btTransform& body = body_->getCenterOfMassTransform();
  const btVector3 up = body.getBasis().getColumn(1);
  const btVector3 velocity = body_->getLinearVelocity();
  const float forwardSpeed = velocity.dot(body.getBasis().getColumn(2));
  const float speed = velocity.length();
  if (speed > 0) {
    const float drag = std::min(tuning_.dragCoefficient * speed * speed * dt, speed * tuning_.mass);
    body_->applyCentralImpulse(velocity * (-drag / speed));
  }
  if (tuning_.downforce > 0) {
    body_->applyCentralImpulse(up * (-tuning_.downforce * forwardSpeed * forwardSpeed * dt));
  }
}

float VehicleChassis::speedKmh() const {
  // Leaves out motion along the chassis up axis: between steps the velocity holds the lift the
  // struts give against the next step's gravity, which would show as creep on a parked vehicle.
  const btVector3 up = body_->getCenterOfMassTransform().getBasis().getColumn(1);
  const btVector3 velocity = body_->getLinearVelocity();
  return (velocity - up * velocity.dot(up)).length() * kMsToKmh;
}

float VehicleChassis::forwardSpeedKmh() const {
  const btVector3 forward = body_->getCenterOfMassTransform().getBasis().getColumn(2);
  return body_->getLinearVelocity().dot(forward) * kMsToKmh;
}

Vec3 VehicleChassis::position() const {
  return FromBt(body_->getCenterOfMassTransform() * ToBt(-tuning_.centerOfMassOffset));
}

Quat VehicleChassis::rotation() const { return FromBt(body_->getCenterOfMassTransform().getRotation()); }

WheelPose VehicleChassis::wheelPose(int wheel) const {
  if (wheel < 0 || wheel >= kWheelCount) return {};
  // Worked out from the chassis as it is now, rather than Bullet's wheel transform, which dates
  // from the start of the last step (and refreshing it would clear the ground contact flags).
  const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
  const btTransform& body = body_->getCenterOfMassTransform();
  const btVector3 mount = body * info.m_chassisConnectionPointCS;
  const btVector3 strut = body.getBasis() * info.m_wheelDirectionCS;
  WheelPose pose;
  pose.position = FromBt(mount + strut * info.m_raycastInfo.m_suspensionLength);
  pose.rotation = rotation() * glm::angleAxis(static_cast<float>(info.m_steering), Vec3(0, 1, 0)) *
                  glm::angleAxis(static_cast<float>(info.m_rotation), Vec3(1, 0, 0));
  return pose;
}

bool VehicleChassis::wheelOnGround(int wheel) const {
  if (wheel < 0 || wheel >= kWheelCount) return false;
  return vehicle_->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

void VehicleChassis::SetPose(Vec3 position, Quat rotation) {
  const Quat q = glm::normalize(rotation);
  const btTransform body(ToBt(q), ToBt(position + q * tuning_.centerOfMassOffset));
  body_->setWorldTransform(body);
  // A held body keeps its previous pose here, from which the world reads its velocity.
  if (!kinematic_) body_->setInterpolationWorldTransform(body);
  world_.updateSingleAabb(body_.get());
}

void VehicleChassis::Teleport(Vec3 position, Quat rotation) {
  SetPose(position, rotation);
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  // Contacts from the old place would push the body on its first step at the new one.
  if (btBroadphaseProxy* proxy = body_->getBroadphaseHandle()) {
    world_.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world_.getDispatcher());
  }
  vehicle_->resetSuspension();
  for (int w = 0; w < kWheelCount; ++w) {
    btWheelInfo& info = vehicle_->getWheelInfo(w);
    info.m_deltaRotation = 0;
    info.m_raycastInfo.m_isInContact = false;
  }
}

void VehicleChassis::SetInWorld(bool inWorld) {
  if (inWorld == inWorld_) return;
  inWorld_ = inWorld;
  if (!inWorld) {
    if (!kinematic_) world_.removeAction(vehicle_.get());
    world_.removeRigidBody(body_.get());
    return;
  }
  world_.addRigidBody(body_.get());
  if (!kinematic_) world_.addAction(vehicle_.get());
  body_->setActivationState(DISABLE_DEACTIVATION);
  Teleport(position(), rotation());
}

void VehicleChassis::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  const bool wasInWorld = inWorld_;
  // Out of the world and back in, so that the broadphase files the body under its new kind.
  SetInWorld(false);
  kinematic_ = kinematic;
  if (kinematic) {
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(0, btVector3(0, 0, 0));
    // Zero mass also flags a body static; a held vehicle is kinematic only.
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    shape_->calculateLocalInertia(tuning_.mass, inertia);
    body_->setMassProps(tuning_.mass, inertia);
  }
  body_->updateInertiaTensor();
  if (wasInWorld) {
    SetInWorld(true);
  } else {
    Teleport(position(), rotation());
  }
  for (int w = 0; w < kWheelCount; ++w) {
    vehicle_->applyEngineForce(0, w);
    vehicle_->setBrake(0, w);
  }
}

}  // namespace ll
