// A hidden body on Bullet: one box, re-added to the world whenever it changes between held and
// free, so Bullet files it under the right collision group.
#include "platform/physics/hidden_body.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_math.h"

namespace ll {

// Bullet keeps bare pointers to the shape, so `box` is declared before `body` and outlives it on
// destruction. Bullet wants half extents: a size of (2, 1, 4) becomes (1, 0.5, 2).
struct HiddenBody::Parts {
  btBoxShape box;
  btVector3 inertia{0, 0, 0};
  std::unique_ptr<btRigidBody> body;
  explicit Parts(const Vec3& size) : box(ToBt(size * 0.5f)) {}
};

HiddenBody::HiddenBody(PhysicsWorld& world, GameObject& object, const Vec3& size, const Vec3& centre, float mass)
    : world_(world), object_(object), centre_(centre), mass_(mass), parts_(std::make_unique<Parts>(size)) {
  parts_->box.calculateLocalInertia(mass, parts_->inertia);
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &parts_->box);
  info.m_friction = 0.7f;
  info.m_linearDamping = 0.1f;
  info.m_angularDamping = 0.3f;
  parts_->body = std::make_unique<btRigidBody>(info);
  parts_->body->setCollisionFlags(parts_->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  parts_->body->setActivationState(DISABLE_DEACTIVATION);
  parts_->body->setWorldTransform(PoseOfObject());
  world_.AttachExternalBody(&object_, parts_->body.get(), this);
  shown_ = object.activeInHierarchy();
  Refresh();
}

HiddenBody::~HiddenBody() {
  // The body must leave the world before `parts_` frees it, or Bullet would keep a dangling
  // pointer.
  RemoveFromWorld();
  world_.DetachExternalBody(parts_->body.get());
}

void HiddenBody::AddToWorld() {
  if (inWorld_) return;
  world_.bullet().addRigidBody(parts_->body.get());
  inWorld_ = true;
}

void HiddenBody::RemoveFromWorld() {
  if (!inWorld_) return;
  world_.bullet().removeRigidBody(parts_->body.get());
  inWorld_ = false;
}

void HiddenBody::Refresh() {
  if (shown_ && !parked()) {
    if (inWorld_) return;
    // Where its object stands now: a parked body was not kept up with its object.
    parts_->body->setWorldTransform(PoseOfObject());
    parts_->body->setInterpolationWorldTransform(parts_->body->getWorldTransform());
    AddToWorld();
  } else {
    RemoveFromWorld();
  }
}

void HiddenBody::SetInWorld(bool inWorld) {
  shown_ = inWorld;
  Refresh();
}

void HiddenBody::SetParked(bool parked) {
  if (parked == parked_) return;
  parked_ = parked;
  Refresh();
}

void HiddenBody::SetFree(bool free, const Vec3& velocity) {
  if (free == free_) return;
  const bool was = inWorld_;
  RemoveFromWorld();
  btRigidBody& b = *parts_->body;
  free_ = free;
  if (free) {
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(mass_, parts_->inertia);
    b.setLinearVelocity(ToBt(velocity));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ACTIVE_TAG);
  } else {
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(DISABLE_DEACTIVATION);
  }
  b.updateInertiaTensor();
  if (was) AddToWorld();
  Refresh();  // a body set free while parked comes back into the world
}

void HiddenBody::Place(const Vec3& velocity) {
  if (free_ || !inWorld_) return;  // out of the world, it is placed when it comes back
  btRigidBody& b = *parts_->body;
  b.setWorldTransform(PoseOfObject());
  b.setInterpolationWorldTransform(b.getWorldTransform());
  b.setLinearVelocity(ToBt(velocity));
  world_.bullet().updateSingleAabb(&b);
}

// The box's centre is the body's origin, so a free body tumbles about its middle.
btTransform HiddenBody::PoseOfObject() const {
  // Bullet's quaternion takes w last, glm's takes it first. An unturned object at (10, 0, 0) with
  // centre (0, 0.5, 0) puts the body at (10, 0.5, 0).
  const Quat q = object_.rotation();
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(object_.position() + q * centre_));
}

Vec3 HiddenBody::velocity() const { return FromBt(parts_->body->getLinearVelocity()); }
float HiddenBody::spin() const { return parts_->body->getAngularVelocity().length(); }

// Undoes PoseOfObject: the turned centre is taken off the body's origin to get the object's
// position. While free, a pose given to the object by other code is overwritten here.
void HiddenBody::AfterStep() {
  if (!free_) return;
  const btTransform& t = parts_->body->getWorldTransform();
  const btQuaternion r = t.getRotation();
  const Quat q(r.w(), r.x(), r.y(), r.z());
  object_.SetRotation(q);
  object_.SetPosition(FromBt(t.getOrigin()) - q * centre_);
}

}  // namespace ll
