// Poses both ways between the scene's objects and the world's bodies: what code moved goes to
// Bullet before the step, what Bullet moved comes back after it.
#include "platform/physics/physics_world_impl.h"

namespace ll {

void PhysicsState::PushPoses() {
  for (auto& e : entries) {
    GameObject* o = e->raw;
    bool kinematicNow = e->dynamic && o->rigidBody && o->rigidBody->kinematic;
    if (e->dynamic && kinematicNow != e->kinematic) {
      // Switching between held and free: the body is rebuilt with its new mass.
      structureVersion = ~0ul;
      continue;
    }
    if (e->poseVersion == o->poseVersion && !o->teleported) continue;
    if (e->dynamic && !e->kinematic && e->ownPoseVersion == o->ownPoseVersion && !o->teleported) {
      // Only a parent moved: the free body keeps its simulated pose and slides on its own.
      e->poseVersion = o->poseVersion;
      continue;
    }
    btTransform t = PoseOf(*o);
    e->body->setWorldTransform(t);
    if (auto* rb = btRigidBody::upcast(e->body.get())) {
      if (rb->getMotionState()) rb->getMotionState()->setWorldTransform(t);
      if (e->dynamic && !e->kinematic) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->activate(true);
      }
    }
    world.updateSingleAabb(e->body.get());
    e->poseVersion = o->poseVersion;
    e->ownPoseVersion = o->ownPoseVersion;
    o->teleported = false;
  }
}

void PhysicsState::ReadBack() {
  for (auto& e : entries) {
    if (!e->dynamic || e->kinematic) continue;
    auto* rb = btRigidBody::upcast(e->body.get());
    btTransform t;
    rb->getMotionState()->getWorldTransform(t);
    e->raw->SetPosition(FromBt(t.getOrigin()));
    e->raw->SetRotation(FromBt(t.getRotation()));
    e->poseVersion = e->raw->poseVersion;
    e->ownPoseVersion = e->raw->ownPoseVersion;
  }
  // Triggers carried by moving bodies follow them.
  for (auto& e : entries) {
    if (!e->trigger || e->poseVersion == e->raw->poseVersion) continue;
    e->body->setWorldTransform(PoseOf(*e->raw));
    world.updateSingleAabb(e->body.get());
    e->poseVersion = e->raw->poseVersion;
  }
}

}  // namespace ll
