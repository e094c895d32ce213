// Walking on Bullet: the capsule's velocity is set from the input before each step and its pose
// written back to the object after it; the capsule never tips (no angular freedom).
#include "platform/character/player_character.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "platform/character/vehicle_enter_exit.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/render/figure.h"
#include "platform/vehicle/vehicle_controller.h"

namespace ll {

namespace {

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The keys that walk and turn the character.
struct WalkKeys {
  const char* forward[2];
  const char* back[2];
  const char* left[2];
  const char* right[2];
};
constexpr WalkKeys kWalkKeys = {{"W", "Up"}, {"S", "Down"}, {"A", "Left"}, {"D", "Right"}};

bool AnyHeld(const InputState& input, const char* const (&keys)[2]) {
  return input.Held(keys[0]) || input.Held(keys[1]);
}

// The heading alone of a rotation: the character stands upright whatever it was given.
Quat Upright(const Quat& rotation) {
  // The forward axis flattened onto the ground gives the heading: (0, 0, 1) is 0 degrees and (1,
  // 0, 0) is 90. Pitch and roll drop out.
  Vec3 f = rotation * Vec3(0, 0, 1);
  float heading = std::atan2(f.x, f.z) * 180.0f / float(M_PI);
  return QuatFromEuler({0, heading, 0});
}

}  // namespace

PlayerCharacter::~PlayerCharacter() {
  // A scene unloaded before the end-of-frame flush skips OnDestroy; the world must still let go.
  if (body_) OnDestroy();
}

// The object's position is at the character's feet while the body's origin is the middle of the
// capsule, so the two differ by half the height. WritePose takes the same offset off again.
Vec3 PlayerCharacter::BodyCentre() const { return gameObject()->position() + Vec3(0, height * 0.5f, 0); }

// Builds the capsule once from radius and height, so both must be set before this runs. The shape
// has to outlive the body, which keeps a plain pointer to it.
void PlayerCharacter::Awake() {
  physics_ = &engine().physics();
  radius = std::max(radius, 0.05f);
  // Bullet takes the length between the two cap centres, not the full height. A radius of 0.3 and
  // a height of 1.8 leave 1.2, and a height under two radii would make it negative.
  height = std::max(height, 2 * radius);
  shape_ = std::make_unique<btCapsuleShape>(radius, height - 2 * radius);
  btVector3 inertia(0, 0, 0);
  shape_->calculateLocalInertia(kMass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, shape_.get(), inertia);
  // No friction: the walk sets the velocity itself, and a wall is slid along, not climbed.
  info.m_friction = 0;
  info.m_restitution = 0;
  body_ = std::make_unique<btRigidBody>(info);
  body_->setAngularFactor(0);
  // Bullet puts a body at rest to sleep, and a sleeping one would not move when the walk sets its
  // velocity.
  body_->setActivationState(DISABLE_DEACTIVATION);
  GameObject& o = *gameObject();
  o.SetRotation(Upright(o.rotation()));
  // Placed directly, because FollowForeignMove returns early when the pose version already
  // matches.
  body_->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(BodyCentre())));
  FollowForeignMove();
  physics_->AttachExternalBody(&o, body_.get(), this);
  SetInWorld(o.activeInHierarchy());
}

// The body leaves the world and is detached before it is freed, so physics never holds a dangling
// pointer. A second call finds no body and does nothing.
void PlayerCharacter::OnDestroy() {
  if (!body_) return;
  SetInWorld(false);
  physics_->DetachExternalBody(body_.get());
  body_.reset();
}

// Repeated calls with the same value do nothing, so the body is never added or removed twice.
void PlayerCharacter::SetInWorld(bool inWorld) {
  if (!body_ || inWorld == inWorld_) return;
  inWorld_ = inWorld;
  if (!inWorld) {
    physics_->bullet().removeRigidBody(body_.get());
    return;
  }
  physics_->bullet().addRigidBody(body_.get());
  // The object may have been moved while its body was out of the world.
  FollowForeignMove();
}

// Tells moves made by others from this class's own by comparing pose versions. A foreign move
// places the body at the object's pose and stops it dead, falling speed included.
void PlayerCharacter::FollowForeignMove() {
  GameObject& o = *gameObject();
  if (o.poseVersion == syncedPose_ && !o.teleported) return;
  o.SetRotation(Upright(o.rotation()));
  const Quat upright = o.rotation();
  body_->setWorldTransform(btTransform(btQuaternion(upright.x, upright.y, upright.z, upright.w), Bt(BodyCentre())));
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  // Read after the SetRotation above, so that standing the object upright is not itself taken for
  // a foreign move.
  syncedPose_ = o.poseVersion;
  o.teleported = false;
}

void PlayerCharacter::Update() {
  // The keyboard walks the character while a walking key is held; once they are let go the
  // input is let go too, and a script's values are left alone otherwise.
  const InputState& input = engine().input();
  const bool forward = AnyHeld(input, kWalkKeys.forward), back = AnyHeld(input, kWalkKeys.back);
  const bool left = AnyHeld(input, kWalkKeys.left), right = AnyHeld(input, kWalkKeys.right);
  const bool held = forward || back || left || right;
  if (held || keysHeld_) {
    // Opposite keys cancel out: forward and back together give 1 - 1 = 0.
    moveInput = float(forward) - float(back);
    turnInput = float(right) - float(left);
    strafeInput = 0;
  }
  keysHeld_ = held;
  StepFigure();
}

// Drives the walk animation by the ground actually covered since the last frame, not by the input,
// so a character held by a wall does not stride. The first call only records the position.
void PlayerCharacter::StepFigure() {
  GameObject& o = *gameObject();
  if (!o.renderer || !o.renderer->figure) return;
  const Vec3 here = o.position();
  if (walkedFrom_) {
    const Vec3 moved(here.x - walkedFrom_->x, 0, here.z - walkedFrom_->z);
    const float along = glm::dot(moved, o.forward()) < 0 ? -glm::length(moved) : glm::length(moved);
    AdvanceWalk(*o.renderer->figure, along, engine().deltaTime());
  }
  walkedFrom_ = here;
}

void PlayerCharacter::LateUpdate() { KeepCameraClear(); }

void PlayerCharacter::KeepCameraClear() {
  GameObject* camera = characterCamera.get();
  if (!thirdPerson || !camera || camera->parent() != gameObject()) return;
  // The rest offset is taken once, before the first correction. Later the camera's local position
  // may be a shortened one, and reading it again would creep the camera inwards.
  if (!cameraRestTaken_) cameraRest_ = camera->localPosition(), cameraRestTaken_ = true;
  GameObject& self = *gameObject();
  const Vec3 head = self.position() + Vec3(0, height * 0.9f, 0);
  const Vec3 wanted = self.position() + self.rotation() * cameraRest_;
  const Vec3 way = wanted - head;
  const float want = glm::length(way);
  float free = want;
  if (want > 1e-4f)
    if (auto hit = physics_->SphereCast(head, wanted, kCameraClearRadius, &self, 0, true))
      free = std::max(hit->distance - kCameraClearMargin, 0.0f);
  // Scales the way from the head to the resting place: with 3 wanted and 1.5 free the camera sits
  // halfway. A near-zero way skips the division.
  camera->SetPosition(want > 1e-4f ? head + way * (free / want) : wanted);
}

void PlayerCharacter::FixedUpdate() {
  if (!body_ || !inWorld_) return;
  FollowForeignMove();
  GameObject& o = *gameObject();
  const float dt = engine().time().fixedDeltaTime;
  // NaN is replaced first because clamp would let it through.
  const float turn = std::clamp(std::isnan(turnInput) ? 0.0f : turnInput, -1.0f, 1.0f);
  if (turn != 0) {
    o.SetRotation(o.rotation() * QuatFromEuler({0, turn * turnSpeed * dt, 0}));
    const Quat turned = o.rotation();
    btTransform pose = body_->getWorldTransform();
    pose.setRotation(btQuaternion(turned.x, turned.y, turned.z, turned.w));
    body_->setWorldTransform(pose);
    // Marks the turn as our own. Otherwise AfterStep would take it for a foreign move, put the
    // body back where it stood before the step and stop it.
    syncedPose_ = o.poseVersion;
  }
  Vec3 wish = o.forward() * (std::isnan(moveInput) ? 0.0f : moveInput) +
              o.right() * (std::isnan(strafeInput) ? 0.0f : strafeInput);
  wish.y = 0;
  // Only longer wishes are shortened: forward and strafe both at 1 have length 1.41 and become 1,
  // while a half push of 0.5 stays half speed.
  if (glm::length(wish) > 1) wish = glm::normalize(wish);
  const btVector3 v = body_->getLinearVelocity();
  // The vertical speed is kept so that gravity goes on acting across steps.
  body_->setLinearVelocity(btVector3(wish.x * walkSpeed, v.y(), wish.z * walkSpeed));
}

void PlayerCharacter::AfterStep() {
  if (!body_) return;
  // A move made by others since the last sync wins over the step's result, which WritePose would
  // otherwise write over it.
  FollowForeignMove();
  WritePose();
}

void PlayerCharacter::WritePose() {
  GameObject& o = *gameObject();
  const btTransform& t = body_->getWorldTransform();
  o.SetPosition(FromBt(t.getOrigin()) - Vec3(0, height * 0.5f, 0));
  syncedPose_ = o.poseVersion;
}

Vec3 PlayerCharacter::ProbeOrigin() const {
  const GameObject* camera = characterCamera.get();
  if (camera && !thirdPerson) return camera->position();
  return gameObject()->position() + Vec3(0, rayHeight, 0);
}

Vec3 PlayerCharacter::ProbeDirection() const {
  const GameObject* camera = characterCamera.get();
  if (camera && !thirdPerson) return camera->forward();
  return gameObject()->forward();
}

bool PlayerCharacter::GetIn(VehicleEnterExit& seat) {
  // One driver to a seat and one seat to a character; a refusal changes nothing.
  if (driving() || seat.driver.get()) return false;
  GameObject& car = *seat.gameObject();
  seat.driver = ObjectRef(gameObject()->shared_from_this());
  vehicle = ObjectRef(car.shared_from_this());
  if (auto* controller = car.GetComponent<VehicleController>()) {
    controller->controllable = true;
    controller->handbrakeInput = 0;
  }
  gameObject()->SetActive(false);
  // Back at the wheel inside a bay: the bay greets its player's vehicle as if it had just driven
  // in (the character's going closed what it had open).
  if (physics_) physics_->EnterAgain(&car);
  return true;
}

bool PlayerCharacter::GetOut() {
  GameObject* car = vehicle.get();
  // Cleared before the check, so a reference to a vehicle that is gone is dropped too. In that
  // case nobody steps out here, and EnterExitManager::Update does it from the last seat pose.
  vehicle = nullptr;
  if (!car) return false;
  VehicleEnterExit* seat = VehicleEnterExit::On(*car);
  // The seat is freed only if this character still holds it.
  if (seat && seat->driver.get() == gameObject()) seat->driver = nullptr;
  if (auto* controller = car->GetComponent<VehicleController>()) {
    // Nobody at the wheel: the vehicle stops and stays put.
    controller->controllable = false;
    controller->throttleInput = 0;
    controller->steerInput = 0;
    controller->brakeInput = 0;
    controller->handbrakeInput = 1;
  }
  StepOut(car->position(), car->rotation(), seat ? seat->exitDistance : VehicleEnterExit::kDefaultExitDistance);
  return true;
}

void PlayerCharacter::StepOut(const Vec3& vehiclePosition, const Quat& vehicleRotation, float side) {
  vehicle = nullptr;
  GameObject& o = *gameObject();
  o.SetRotation(Upright(vehicleRotation));
  // Steps out towards the vehicle's negative x side: from an unturned vehicle at x = 10 with a
  // side of 2, the character lands at x = 8.
  o.SetPosition(vehiclePosition - (vehicleRotation * Vec3(1, 0, 0)) * side);
  // Makes FollowForeignMove take this pose and clear any speed left from before the drive.
  o.teleported = true;
  // Input left from before getting in must not walk the character off. Activation comes last, once
  // the new pose is in place.
  moveInput = strafeInput = turnInput = 0;
  o.SetActive(true);
}

void PlayerCharacter::Register(Registry& registry) {
  registry.Add<PlayerCharacter>("PlayerCharacter")
      .Field("moveInput", &PlayerCharacter::moveInput)
      .Field("strafeInput", &PlayerCharacter::strafeInput)
      .Field("turnInput", &PlayerCharacter::turnInput)
      .Field("walkSpeed", &PlayerCharacter::walkSpeed)
      .Field("turnSpeed", &PlayerCharacter::turnSpeed)
      .Field("radius", &PlayerCharacter::radius)
      .Field("height", &PlayerCharacter::height)
      .Field("rayHeight", &PlayerCharacter::rayHeight)
      .Field("thirdPerson", &PlayerCharacter::thirdPerson)
      .Field("characterCamera", &PlayerCharacter::characterCamera)
      .Field("vehicle", &PlayerCharacter::vehicle);
}

}  // namespace ll
