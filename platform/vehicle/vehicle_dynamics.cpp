// The vehicle's physics: chassis and raycast wheels in the caller's world, and the engine,
// gearbox, brakes, steering, drag and fuel that PreStep turns into wheel forces.
#include "platform/vehicle/vehicle_dynamics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace ll {
namespace {

// Tunables shared by every vehicle; the per-vehicle ones live in VehicleTuning.
constexpr float kMsToKmh = 3.6f;
constexpr float kReverseEngageKmh = 1;  // below this the brake pedal selects reverse and back
// Off the throttle, the clutch opens as the wheels slow the engine below idle, and is fully open
// by this share of the idle speed: engine braking fades out between the two.
constexpr float kClutchOpenShare = 0.5f;
constexpr float kShiftDelay = 0.3f;  // seconds between gear changes, so the box never hunts
constexpr float kGravity = 9.81f;
constexpr float kMaxStrutLoad = 2;  // one strut pushes at most twice the vehicle's weight
constexpr float kMinMass = 1;       // the wheel model divides by the chassis mass
// When the body itself scrapes along something: low, so that it slides along a wall or off a post
// rather than sticking to it.
constexpr float kChassisFriction = 0.3f;
constexpr float kHullMargin = 0.02f;     // Bullet's skin round the hull
constexpr float kAngularDamping = 0.1f;  // settles wobbles after kerbs and landings
constexpr float kPi = 3.14159265358979f;
constexpr float kRadPerSecToRpm = 60 / (2 * kPi);
// Bullet's wheel frame: struts point down the chassis y axis, and this axle makes a positive
// engine force drive along +z and a positive steering value turn toward +x.
const btVector3 kStrutDirection(0, -1, 0);
const btVector3 kAxle(-1, 0, 0);

btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vec3 ToVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// std::clamp, except that anything not a number lands on lo.
float Clamp(float v, float lo, float hi) { return v >= lo ? std::min(v, hi) : lo; }
// Zero for anything not a positive number (a scene or a script may write any value).
float NonNegative(float v) { return v > 0 ? v : 0; }

bool IsFront(int wheel) { return wheel == kFrontLeft || wheel == kFrontRight; }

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

// The exact hit of the segment from..to on a box placed at boxToWorld, as a fraction of the
// segment and the face normal; false on a miss or when the segment starts inside the box.
bool RayBox(const btBoxShape& box, const btTransform& boxToWorld, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
  const btTransform worldToBox = boxToWorld.inverse();
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar param = 1;
  btVector3 localNormal(0, 0, 0);
  if (!btRayAabb(worldToBox * from, worldToBox * to, -half, half, param, localNormal)) return false;
  if (localNormal.isZero()) return false;
  fraction = param;
  normal = boxToWorld.getBasis() * localNormal;
  return true;
}

// The nearest hit of from..to on one shape of `object` placed at `placed`: boxes exactly, the
// children of compounds one by one, anything else through Bullet's own ray test.
bool RayShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& placed,
              const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    return RayBox(static_cast<const btBoxShape&>(shape), placed, from, to, fraction, normal);
  }
  if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    bool hit = false;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      btScalar f;
      btVector3 n;
      if (RayShape(object, *compound.getChildShape(i), placed * compound.getChildTransform(i), from, to, f, n) &&
          (!hit || f < fraction)) {
        hit = true;
        fraction = f;
        normal = n;
      }
    }
    return hit;
  }
  btCollisionWorld::ClosestRayResultCallback callback(from, to);
  callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  // Bullet's signature wants a mutable object it never changes.
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(&object),
                                  &shape, placed, callback);
  if (!callback.hasHit()) return false;
  fraction = callback.m_closestHitFraction;
  normal = callback.m_hitNormalWorld;
  return true;
}

// Casts the wheels' rays past the chassis itself and through trigger volumes, which the stock
// raycaster would take for the ground (or for nothing, hiding the road behind them).
//
// Bullet's ray against a convex shape is iterative, and on big boxes (the usual ground) it lands
// centimetres to decimetres off, tilts the normal, now and then flips it to point down, and
// now and then misses outright; every one of those kicks the vehicle. So the broadphase picks
// the candidates and boxes are hit exactly (see RayShape).
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Nearest : btBroadphaseRayCallback {
      Nearest(const btVector3& from, const btVector3& to, const btCollisionObject& self)
          : from(from), to(to), self(self) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
          m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
          m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
      }
      bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &self || !object->hasContactResponse()) return true;
        btScalar f;
        btVector3 n;
        if (RayShape(*object, *object->getCollisionShape(), object->getWorldTransform(), from, to, f, n) &&
            (!hit || f < fraction)) {
          hit = object;
          fraction = f;
          normal = n;
        }
        return true;
      }
      const btVector3 from, to;
      const btCollisionObject& self;
      const btCollisionObject* hit = nullptr;
      btScalar fraction = 1;
      btVector3 normal{0, 1, 0};
    } nearest(from, to, chassis_);
    world_.getBroadphase()->rayTest(from, to, nearest);
    if (!nearest.hit) return nullptr;

    btVector3 normal = nearest.normal.normalized();
    if (normal.dot(to - from) > 0) normal = -normal;
    result.m_hitPointInWorld = from.lerp(to, nearest.fraction);
    result.m_hitNormalInWorld = normal;
    result.m_distFraction = nearest.fraction;
    return const_cast<btCollisionObject*>(nearest.hit);
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace

VehicleDynamics::VehicleDynamics(btDiscreteDynamicsWorld& world, const VehicleTuning& tuning, Vec3 position,
                                 Quat rotation)
    : world_(world), tuning_(tuning) {
  tuning_.mass = std::max(tuning_.mass, kMinMass);
  fuel.capacity = NonNegative(tuning_.fuelCapacity);
  fuel.level = Clamp(tuning_.startFuel, 0, fuel.capacity);
  fuel.consumptionRate = tuning_.fuelConsumption;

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
  chassis_ = std::make_unique<btRigidBody>(info);
  chassis_->setActivationState(DISABLE_DEACTIVATION);  // a parked vehicle must still answer its pedals
  world_.addRigidBody(chassis_.get());
  SetPose(position, rotation);

  raycaster_ = std::make_unique<WheelRaycaster>(world_, *chassis_);
  btRaycastVehicle::btVehicleTuning btTuning;
  btTuning.m_suspensionStiffness = tuning_.suspensionStiffness;
  btTuning.m_suspensionCompression = tuning_.dampingCompression;
  btTuning.m_suspensionDamping = tuning_.dampingRelaxation;
  btTuning.m_maxSuspensionTravelCm = tuning_.maxSuspensionTravel * 100;
  btTuning.m_frictionSlip = tuning_.frictionSlip;
  btTuning.m_maxSuspensionForce = tuning_.mass * kGravity * kMaxStrutLoad;
  vehicle_ = std::make_unique<btRaycastVehicle>(btTuning, chassis_.get(), raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  for (int w = 0; w < kWheelCount; ++w) {
    btWheelInfo& wheel =
        vehicle_->addWheel(ToBt(tuning_.wheelMounts[w] - tuning_.centerOfMassOffset), kStrutDirection, kAxle,
                           tuning_.suspensionRestLength, tuning_.wheelRadius, btTuning, IsFront(w));
    wheel.m_rollInfluence = tuning_.rollInfluence;
  }
  ApplyWheelGrip();
  world_.addAction(vehicle_.get());
}

VehicleDynamics::~VehicleDynamics() {
  SetInWorld(false);
  // The members then go in reverse order: vehicle, raycaster, body, shapes.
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
  ApplyWheelGrip();
  return true;
}

void VehicleDynamics::ApplyWheelGrip() {
  for (int w = 0; w < kWheelCount; ++w) {
    const float scale = IsFront(w) ? tuning_.handling.frontGrip : tuning_.handling.rearGrip;
    vehicle_->getWheelInfo(w).m_frictionSlip = tuning_.frictionSlip * scale;
  }
}

float VehicleDynamics::GearRatio(int gear) const {
  if (gear < 0) return tuning_.reverseRatio;
  if (gear == 0 || gear > static_cast<int>(tuning_.gearRatios.size())) return 0;
  return tuning_.gearRatios[gear - 1];
}

float VehicleDynamics::GearedRpm(int gear, float forwardSpeed) const {
  const float wheelRadPerSec = std::fabs(forwardSpeed) / tuning_.wheelRadius;
  return wheelRadPerSec * GearRatio(gear) * tuning_.finalDrive * kRadPerSecToRpm;
}

void VehicleDynamics::UpdateGear(bool powered, float forwardKmh, float dt) {
  shiftTimer_ = std::max(shiftTimer_ - dt, 0.0f);
  const bool stopped = std::fabs(forwardKmh) < kReverseEngageKmh;
  // A brake that went down while the vehicle rolled only stops it and holds it, however long it
  // stays down; reverse needs the pedal let up and pressed anew at the standstill.
  const bool brakeDown = input_.brake > 0;
  if (!brakeDown)
    brakeAskedReverse_ = false;
  else if (!brakeWasDown_)
    brakeAskedReverse_ = stopped;
  brakeWasDown_ = brakeDown;
  if (!powered) {
    gear_ = 0;
    return;
  }
  const float forwardSpeed = forwardKmh / kMsToKmh;
  const int topGear = std::max(static_cast<int>(tuning_.gearRatios.size()), 1);
  if (gear_ == 0) {
    // Power back (started, or refuelled) while rolling: reverse if going backwards, otherwise
    // the lowest gear that does not over-rev.
    if (forwardKmh < -kReverseEngageKmh) {
      gear_ = -1;
    } else {
      gear_ = 1;
      while (gear_ < topGear && GearedRpm(gear_, forwardSpeed) > tuning_.shiftUpRpm) ++gear_;
    }
    return;
  }

  if (stopped && gear_ > 0 && brakeAskedReverse_ && input_.throttle == 0) {
    gear_ = -1;
    return;
  }
  if (stopped && gear_ < 0 && input_.throttle > 0 && input_.brake == 0) {
    gear_ = 1;
    shiftTimer_ = 0;
    return;
  }
  if (gear_ < 0 || shiftTimer_ > 0) return;

  const float rpm = GearedRpm(gear_, forwardSpeed);
  if (gear_ < topGear && rpm > tuning_.shiftUpRpm) {
    ++gear_;
    shiftTimer_ = kShiftDelay;
  } else if (gear_ > 1 && rpm < tuning_.shiftDownRpm && GearedRpm(gear_ - 1, forwardSpeed) < tuning_.shiftUpRpm) {
    --gear_;
    shiftTimer_ = kShiftDelay;
  }
}

float VehicleDynamics::EngineForce(float forwardSpeed, float drivePedal, float* engineBrake) {
  const float gearing = GearRatio(gear_) * tuning_.finalDrive / tuning_.wheelRadius;
  const float geared = GearedRpm(gear_, forwardSpeed);
  // Below the launch speed the clutch slips: the engine runs up as far as the pedal asks.
  const float slipping = tuning_.idleRpm + (tuning_.launchRpm - tuning_.idleRpm) * drivePedal;
  const float engineRpm = std::max(geared, slipping);
  rpm_ = std::min(engineRpm, tuning_.maxRpm);
  const float torque = EngineTorque(tuning_, engineRpm) * tuning_.handling.torque;
  float driveForce = torque * drivePedal * gearing;
  if (gear_ < 0)
    driveForce = forwardSpeed * kMsToKmh > -tuning_.maxReverseKmh ? -driveForce * tuning_.reverseTorqueShare : 0;
  if (drivePedal == 0) {
    const float open = tuning_.idleRpm * kClutchOpenShare;
    const float engaged = std::clamp((geared - open) / (tuning_.idleRpm - open), 0.0f, 1.0f);
    *engineBrake = tuning_.engineBrakeForce * engaged;
  }
  return driveForce;
}

void VehicleDynamics::ApplyWheelForces(float driveForce, float engineBrake, float brakePedal, float dt) {
  // Brakes are impulse limits per wheel per step in the wheel model, hence the * dt. A wheel
  // with engine force ignores its brake, so locked rear wheels get none.
  const int drivenWheels = tuning_.drive == DriveWheels::All ? 4 : 2;
  const float footBrake = brakePedal * tuning_.brakeForce / kWheelCount * dt;
  const float handBrake = input_.handbrake ? tuning_.handbrakeForce / 2 * dt : 0;
  const float rolling = tuning_.rollingResistance / kWheelCount * dt;
  const float engineHold = engineBrake / drivenWheels * dt;
  for (int w = 0; w < kWheelCount; ++w) {
    const bool front = IsFront(w);
    const bool driven = tuning_.drive == DriveWheels::All || front == (tuning_.drive == DriveWheels::Front);
    const bool locked = input_.handbrake && !front;
    const float engineForce = driven && !locked ? driveForce / drivenWheels : 0;
    vehicle_->applyEngineForce(engineForce, w);
    const float held = footBrake + (front ? 0 : handBrake) + rolling + (driven ? engineHold : 0);
    vehicle_->setBrake(engineForce != 0 ? 0 : held, w);
  }
}

void VehicleDynamics::PreStep(float dt) {
  fuel.capacity = NonNegative(fuel.capacity);
  fuel.level = Clamp(fuel.level, 0, fuel.capacity);
  if (!(dt > 0)) return;

  const bool powered = enginePowered();
  float drivePedal = 0;
  if (kinematic_) {
    // Held: the wheels do nothing; the engine, if running, idles.
    gear_ = powered ? std::max(gear_, 1) : 0;
    rpm_ = powered ? tuning_.idleRpm : 0;
  } else {
    const btTransform& body = chassis_->getCenterOfMassTransform();
    const btVector3 up = body.getBasis().getColumn(1);
    const btVector3 velocity = chassis_->getLinearVelocity();
    const float forwardSpeed = velocity.dot(body.getBasis().getColumn(2));
    const float speed = velocity.length();
    UpdateGear(powered, forwardSpeed * kMsToKmh, dt);

    // Which pedal drives and which brakes depends on the way the gearbox faces. With both
    // pressed the brake wins.
    float brakePedal = gear_ < 0 ? input_.throttle : input_.brake;
    if (powered) drivePedal = gear_ < 0 ? input_.brake : input_.throttle;
    // Rolling backwards in a forward gear (let go of the reverse, or on a slope), the throttle
    // stops the vehicle before it drives it forward.
    if (gear_ > 0 && forwardSpeed * kMsToKmh < -kReverseEngageKmh) brakePedal = std::max(brakePedal, input_.throttle);
    // The handbrake declutches: it stops the vehicle whichever way it rolls and wheels drive it.
    if (brakePedal > 0 || input_.handbrake) drivePedal = 0;

    float engineBrake = 0;  // newtons at the driven wheels, throttle off
    const float driveForce = powered ? EngineForce(forwardSpeed, drivePedal, &engineBrake) : 0;
    if (!powered) rpm_ = 0;
    ApplyWheelForces(driveForce, engineBrake, brakePedal, dt);

    // Steering: the lock narrows with speed, and the wheels swing toward it at a limited rate.
    const float wanted = input_.steer * SteerLockDeg(tuning_, speed * kMsToKmh) * kPi / 180;
    const float maxTurn = tuning_.steerSpeedDeg * tuning_.handling.steerSpeed * kPi / 180 * dt;
    steerAngle_ += std::clamp(wanted - steerAngle_, -maxTurn, maxTurn);
    vehicle_->setSteeringValue(steerAngle_, kFrontLeft);
    vehicle_->setSteeringValue(steerAngle_, kFrontRight);

    // Air drag (never more than stops the body in one step) and downforce, as impulses so that
    // they hold however the owner steps the world.
    if (speed > 0) {
      const float drag = std::min(tuning_.dragCoefficient * speed * speed * dt, speed * tuning_.mass);
      chassis_->applyCentralImpulse(velocity * (-drag / speed));
    }
    if (tuning_.downforce > 0) {
      chassis_->applyCentralImpulse(up * (-tuning_.downforce * forwardSpeed * forwardSpeed * dt));
    }
  }

  // Fuel: an idling engine burns a share of the full-throttle rate.
  if (engineRunning_ && fuel.useFuelConsumption && fuel.level > 0) {
    const float share = tuning_.idleFuelShare + (1 - tuning_.idleFuelShare) * drivePedal;
    fuel.level = Clamp(fuel.level - NonNegative(fuel.consumptionRate) * share * dt, 0, fuel.capacity);
  }
}

float VehicleDynamics::speedKmh() const {
  // Leaves out motion along the chassis up axis: between steps the velocity holds the lift the
  // struts give against the next step's gravity, which would show as creep on a parked vehicle.
  const btVector3 up = chassis_->getCenterOfMassTransform().getBasis().getColumn(1);
  const btVector3 velocity = chassis_->getLinearVelocity();
  return (velocity - up * velocity.dot(up)).length() * kMsToKmh;
}

float VehicleDynamics::forwardSpeedKmh() const {
  const btVector3 forward = chassis_->getCenterOfMassTransform().getBasis().getColumn(2);
  return chassis_->getLinearVelocity().dot(forward) * kMsToKmh;
}

float VehicleDynamics::steerAngleDeg() const { return steerAngle_ * 180 / kPi; }

Vec3 VehicleDynamics::position() const {
  return ToVec3(chassis_->getCenterOfMassTransform() * ToBt(-tuning_.centerOfMassOffset));
}

Quat VehicleDynamics::rotation() const { return ToQuat(chassis_->getCenterOfMassTransform().getRotation()); }

WheelPose VehicleDynamics::wheelPose(int wheel) const {
  if (wheel < 0 || wheel >= kWheelCount) return {};
  // Worked out from the chassis as it is now, rather than Bullet's wheel transform, which dates
  // from the start of the last step (and refreshing it would clear the ground contact flags).
  const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
  const btTransform& body = chassis_->getCenterOfMassTransform();
  const btVector3 mount = body * info.m_chassisConnectionPointCS;
  const btVector3 strut = body.getBasis() * info.m_wheelDirectionCS;
  WheelPose pose;
  pose.position = ToVec3(mount + strut * info.m_raycastInfo.m_suspensionLength);
  pose.rotation = rotation() * glm::angleAxis(static_cast<float>(info.m_steering), Vec3(0, 1, 0)) *
                  glm::angleAxis(static_cast<float>(info.m_rotation), Vec3(1, 0, 0));
  return pose;
}

bool VehicleDynamics::wheelOnGround(int wheel) const {
  if (wheel < 0 || wheel >= kWheelCount) return false;
  return vehicle_->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

void VehicleDynamics::SetPose(Vec3 position, Quat rotation) {
  const Quat q = glm::normalize(rotation);
  const btTransform body(ToBt(q), ToBt(position + q * tuning_.centerOfMassOffset));
  chassis_->setWorldTransform(body);
  // A held body keeps its previous pose here, from which the world reads its velocity.
  if (!kinematic_) chassis_->setInterpolationWorldTransform(body);
  world_.updateSingleAabb(chassis_.get());
}

void VehicleDynamics::Teleport(Vec3 position, Quat rotation) {
  SetPose(position, rotation);
  chassis_->setInterpolationWorldTransform(chassis_->getWorldTransform());
  chassis_->setLinearVelocity(btVector3(0, 0, 0));
  chassis_->setAngularVelocity(btVector3(0, 0, 0));
  chassis_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  chassis_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  chassis_->clearForces();
  // Contacts from the old place would push the body on its first step at the new one.
  if (btBroadphaseProxy* proxy = chassis_->getBroadphaseHandle()) {
    world_.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world_.getDispatcher());
  }
  vehicle_->resetSuspension();
  for (int w = 0; w < kWheelCount; ++w) {
    btWheelInfo& info = vehicle_->getWheelInfo(w);
    info.m_deltaRotation = 0;
    info.m_raycastInfo.m_isInContact = false;
  }
  if (gear_ > 1) gear_ = 1;
  shiftTimer_ = 0;
}

void VehicleDynamics::SetInWorld(bool inWorld) {
  if (inWorld == inWorld_) return;
  inWorld_ = inWorld;
  if (!inWorld) {
    if (!kinematic_) world_.removeAction(vehicle_.get());
    world_.removeRigidBody(chassis_.get());
    return;
  }
  world_.addRigidBody(chassis_.get());
  if (!kinematic_) world_.addAction(vehicle_.get());
  chassis_->setActivationState(DISABLE_DEACTIVATION);
  Teleport(position(), rotation());
}

void VehicleDynamics::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  const bool wasInWorld = inWorld_;
  // Out of the world and back in, so that the broadphase files the body under its new kind.
  SetInWorld(false);
  kinematic_ = kinematic;
  if (kinematic) {
    chassis_->setCollisionFlags(chassis_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    chassis_->setMassProps(0, btVector3(0, 0, 0));
    // Zero mass also flags a body static; a held vehicle is kinematic only.
    chassis_->setCollisionFlags(chassis_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    chassis_->setCollisionFlags(chassis_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    shape_->calculateLocalInertia(tuning_.mass, inertia);
    chassis_->setMassProps(tuning_.mass, inertia);
  }
  chassis_->updateInertiaTensor();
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
