// Bullet behind the engine's physics: the fixed step's order, and the vehicle package's door for
// bodies of its own. The bodies (physics_bodies.cpp), poses (physics_poses.cpp), trigger volumes
// (physics_triggers.cpp) and queries (physics_queries.cpp) each keep a file.
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace ll {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsState>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Runs one physics step. Membership and outside moves go in first, Bullet advances, owners of
// external bodies copy their results, and then the engine's own bodies are read back. Triggers
// come last, so they are tested against final poses and their callbacks can change the scene
// without disturbing the step.
void PhysicsWorld::Step(Scene& scene, float dt) {
  impl_->SyncMembership(scene);
  impl_->PushPoses();
  impl_->SyncMembership(scene);  // a body that changed between held and free is rebuilt here
  // Zero substeps makes Bullet advance once by exactly `dt`, without splitting or interpolating,
  // so the motion states hold the simulated pose itself.
  impl_->world.stepSimulation(dt, 0, dt);
  // Runs before ReadBack, whose second pass then moves the triggers riding on these objects.
  for (size_t i = 0; i < impl_->listeners.size(); ++i)
    if (impl_->listeners[i].inWorld) impl_->listeners[i].owner->AfterStep();
  impl_->ReadBack();
  impl_->DispatchTriggers();
}

void PhysicsWorld::Clear() {
  impl_->RemoveAll();
  // Forgetting the scene makes the next Step build all entries anew, even for the same scene.
  impl_->scene = nullptr;
}

// Does nothing for an object that has no entry yet; a new one gets it in the next Step. The body
// is woken, as a sleeping one would not move.
void PhysicsWorld::SetVelocity(const GameObject* object, const Vec3& velocity) {
  auto* e = impl_->Find(object);
  if (auto* rb = e ? btRigidBody::upcast(e->body.get()) : nullptr) {
    rb->setLinearVelocity(ToBt(velocity));
    rb->activate(true);
  }
}

// Records the body without adding it to the world; that is up to its owner. A null `owner` means
// no word of steps or visibility. Resetting the version makes the next Step drop the body the
// engine had made for the object.
void PhysicsWorld::AttachExternalBody(GameObject* object, btCollisionObject* body, ExternalBody* owner) {
  impl_->external[object] = body;
  if (owner) impl_->listeners.push_back({object, body, owner, object->activeInHierarchy()});
  impl_->ownerOf[body] = object;
  impl_->structureVersion = ~0ul;
}

void PhysicsWorld::DetachExternalBody(btCollisionObject* body) {
  for (auto it = impl_->external.begin(); it != impl_->external.end(); ++it)
    if (it->second == body) {
      impl_->external.erase(it);
      break;
    }
  auto& ls = impl_->listeners;
  ls.erase(std::remove_if(ls.begin(), ls.end(), [body](const PhysicsState::Listener& l) { return l.body == body; }),
           ls.end());
  impl_->ownerOf.erase(body);
  impl_->structureVersion = ~0ul;
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }

}  // namespace ll
