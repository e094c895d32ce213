// The world's bodies: one per object with a collider or rigid body (a rigid body's shape takes in
// the lone colliders beneath it), trigger volumes as contact-free collision objects, and the
// membership that follows the scene's objects being made, destroyed, shown and hidden.
#include <algorithm>
#include <functional>

#include "platform/physics/physics_world_impl.h"

namespace ll {

namespace {

Vec3 WorldScale(const GameObject* object) {
  Vec3 scale(1);
  for (; object; object = object->parent()) scale *= object->localScale();
  return glm::abs(scale);
}

btCollisionShape* MakeShape(const Collider& c, const Vec3& scale) {
  switch (c.shape) {
    case ColliderShape::Sphere: return new btSphereShape(c.radius * std::max({scale.x, scale.y, scale.z}));
    case ColliderShape::Capsule: {
      float radius = c.radius * std::max(scale.x, scale.z);
      return new btCapsuleShape(radius, std::max(0.0f, c.height * scale.y - 2 * radius));
    }
    case ColliderShape::Box: break;
  }
  return new btBoxShape(ToBt(c.size * scale * 0.5f));
}

bool WantsTrigger(const GameObject& o) { return o.collider && o.collider->isTrigger; }

// The object's solid colliders and, for a rigid body, those of the descendants it carries, as
// children of `compound` placed relative to the object.
void AddShapes(GameObject& o, btCompoundShape& compound, PhysicsState::Entry& e,
               std::unordered_map<const btCollisionShape*, GameObject*>& partOf) {
  std::function<void(GameObject&)> addParts = [&](GameObject& part) {
    if (&part != &o && (part.rigidBody || !part.activeInHierarchy())) return;
    if (part.collider && !part.collider->isTrigger) {
      auto* child = MakeShape(*part.collider, WorldScale(&part));
      Quat rel = glm::inverse(o.rotation()) * part.rotation();
      Vec3 offset = glm::inverse(o.rotation()) * (part.position() - o.position()) +
                    rel * (part.collider->center * WorldScale(&part));
      compound.addChildShape(btTransform(ToBt(rel), ToBt(offset)), child);
      e.childShapes.emplace_back(child);
      partOf[child] = &part;
    }
    if (o.rigidBody)
      for (auto* ch : part.children()) addParts(*ch);
  };
  addParts(o);
}

// A dynamic or held body for an object with a rigid body.
btRigidBody* MakeMovingBody(GameObject& o, btCompoundShape& compound, PhysicsState::Entry& e, btTransform pose) {
  e.dynamic = true;
  e.kinematic = o.rigidBody->kinematic;
  float mass = e.kinematic ? 0 : std::max(0.001f, o.rigidBody->mass);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) compound.calculateLocalInertia(mass, inertia);
  e.motion = std::make_unique<btDefaultMotionState>(pose);
  btRigidBody::btRigidBodyConstructionInfo info(mass, e.motion.get(), &compound, inertia);
  info.m_linearDamping = o.rigidBody->linearDamping;
  info.m_angularDamping = o.rigidBody->angularDamping;
  info.m_friction = o.collider ? o.collider->friction : 0.6f;
  auto* rb = new btRigidBody(info);
  if (e.kinematic) {
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setActivationState(DISABLE_DEACTIVATION);
  }
  return rb;
}

}  // namespace

GameObject* BodyOwner(GameObject* o) {
  for (GameObject* p = o; p; p = p->parent())
    if (p->rigidBody) return p;
  return nullptr;
}

PhysicsState::PhysicsState() {
  world.setGravity(btVector3(0, -9.81f, 0));
  // Bounds are kept for what moves: Bullet's own moving bodies, and every body or volume this
  // world or its users place by hand (each such placement updates its bounds at once). The
  // city's still colliders keep the bounds they were added with instead of thousands of
  // recomputations a step.
  world.setForceUpdateAllAabbs(false);
}

void PhysicsState::RemoveEntry(Entry& e) {
  if (auto* rb = btRigidBody::upcast(e.body.get()))
    world.removeRigidBody(rb);
  else
    world.removeCollisionObject(e.body.get());
  ownerOf.erase(e.body.get());
  partOf.erase(e.shape.get());
  for (auto& s : e.childShapes) partOf.erase(s.get());
}

void PhysicsState::RemoveAll() {
  for (auto& e : entries) RemoveEntry(*e);
  entries.clear();
}

PhysicsState::Entry* PhysicsState::Find(const GameObject* o) const {
  for (auto& e : entries)
    if (e->raw == o) return e.get();
  return nullptr;
}

void PhysicsState::AddTrigger(GameObject& o) {
  auto e = std::make_unique<Entry>();
  e->object = o.shared_from_this();
  e->raw = &o;
  e->trigger = true;
  auto* child = MakeShape(*o.collider, WorldScale(&o));
  auto* compound = new btCompoundShape();
  compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(o.collider->center * WorldScale(&o))), child);
  e->childShapes.emplace_back(child);
  e->shape.reset(compound);
  e->body = std::make_unique<btCollisionObject>();
  e->body->setCollisionShape(compound);
  e->body->setCollisionFlags(e->body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  e->body->setWorldTransform(PoseOf(o));
  // A volume takes no part in Bullet's step (its mask pairs it with nothing): contact points
  // worked out there never counted, and a volume under a shelter's roof or round a fuel pump
  // cost every step theirs. What a volume holds is found by its own test (DispatchTriggers).
  world.addCollisionObject(e->body.get(), btBroadphaseProxy::SensorTrigger, 0);
  ownerOf[e->body.get()] = &o;
  partOf[child] = &o;
  e->poseVersion = o.poseVersion;
  entries.push_back(std::move(e));
}

// A rigid body with its own collider and the non-trigger colliders of descendants that have
// no body of their own, or a static body for a lone collider.
void PhysicsState::AddBody(GameObject& o) {
  auto e = std::make_unique<Entry>();
  e->object = o.shared_from_this();
  e->raw = &o;
  auto* compound = new btCompoundShape();
  e->shape.reset(compound);
  AddShapes(o, *compound, *e, partOf);
  if (compound->getNumChildShapes() == 0 && !o.rigidBody) return;
  if (compound->getNumChildShapes() == 0) {
    auto* child = new btSphereShape(0.1f);
    compound->addChildShape(btTransform::getIdentity(), child);
    e->childShapes.emplace_back(child);
    partOf[child] = &o;
  }
  btRigidBody* rb;
  if (o.rigidBody) {
    rb = MakeMovingBody(o, *compound, *e, PoseOf(o));
  } else {
    rb = new btRigidBody(0, nullptr, compound);
    rb->setWorldTransform(PoseOf(o));
    rb->setFriction(o.collider->friction);
  }
  e->body.reset(rb);
  world.addRigidBody(rb);
  ownerOf[e->body.get()] = &o;
  e->poseVersion = o.poseVersion;
  e->ownPoseVersion = o.ownPoseVersion;
  o.teleported = false;
  entries.push_back(std::move(e));
}

bool PhysicsState::WantsBody(const GameObject& o) const {
  if (!o.rigidBody && !(o.collider && !o.collider->isTrigger)) return false;
  GameObject* owner = BodyOwner(const_cast<GameObject*>(&o));
  // A lone collider under a rigid body is part of that body's shape.
  return o.rigidBody || !owner || external.count(owner);
}

void PhysicsState::SyncMembership(Scene& s) {
  if (&s != scene) {
    RemoveAll();
    scene = &s;
    structureVersion = ~0ul;
  }
  if (structureVersion == s.structureVersion()) return;
  structureVersion = s.structureVersion();
  // Index loop: an owner may detach (and so shrink the list) while it hears the news.
  for (size_t i = 0; i < listeners.size(); ++i) {
    bool active = listeners[i].object->activeInHierarchy();
    if (active == listeners[i].inWorld) continue;
    listeners[i].inWorld = active;
    listeners[i].owner->SetInWorld(active);
  }
  // Drop bodies of objects gone, hidden or handed to the vehicle package; keep the rest with
  // their velocities, and add what is new.
  auto stale = [&](const std::unique_ptr<Entry>& e) {
    if (e->object.expired() || !e->raw->activeInHierarchy() || external.count(e->raw)) return true;
    bool kinematicNow = e->dynamic && e->raw->rigidBody && e->raw->rigidBody->kinematic;
    return e->dynamic && kinematicNow != e->kinematic;
  };
  for (auto& e : entries)
    if (stale(e)) RemoveEntry(*e);
  entries.erase(std::remove_if(entries.begin(), entries.end(), stale), entries.end());
  std::unordered_map<const GameObject*, int> kindsPresent;
  for (auto& e : entries) kindsPresent[e->raw] |= e->trigger ? 1 : 2;
  for (auto& sp : s.objects()) {
    GameObject& o = *sp;
    if (!o.activeInHierarchy() || external.count(&o)) continue;
    int present = kindsPresent.count(&o) ? kindsPresent[&o] : 0;
    if (WantsTrigger(o) && !(present & 1)) AddTrigger(o);
    if (WantsBody(o) && !(present & 2)) AddBody(o);
  }
}

}  // namespace ll
