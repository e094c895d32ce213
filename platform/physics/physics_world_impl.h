// Inside the physics world: the Bullet world, one entry per body or trigger volume the world
// made for an object, and the tables that say which object a Bullet body or shape stands for.
// Its work is spread by concern: bodies (physics_bodies.cpp), poses (physics_poses.cpp), trigger
// volumes (physics_triggers.cpp), queries (physics_queries.cpp).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world.h"

namespace ll {

// The rigid body that carries an object's collider: its own, or the nearest ancestor's.
GameObject* BodyOwner(GameObject* o);

struct PhysicsState {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  struct Entry {
    std::weak_ptr<GameObject> object;
    GameObject* raw = nullptr;
    std::unique_ptr<btCollisionObject> body;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btDefaultMotionState> motion;
    bool trigger = false;
    bool dynamic = false;  // a rigid body (dynamic or kinematic)
    bool kinematic = false;
    unsigned poseVersion = 0;
    unsigned ownPoseVersion = 0;
    // Objects inside a trigger volume: creation serial and handle.
    std::vector<std::pair<unsigned long, std::weak_ptr<GameObject>>> inside;
  };
  std::vector<std::unique_ptr<Entry>> entries;
  // Collision object → the object it stands for (own bodies, triggers, compound parts, external).
  std::unordered_map<const btCollisionShape*, GameObject*> partOf;
  std::unordered_map<const btCollisionObject*, GameObject*> ownerOf;
  std::unordered_map<const GameObject*, btCollisionObject*> external;
  // Owners of external bodies that asked to hear of the step, with whether their body is in.
  struct Listener {
    const GameObject* object;
    btCollisionObject* body;
    ExternalBody* owner;
    bool inWorld;
  };
  std::vector<Listener> listeners;
  const Scene* scene = nullptr;
  unsigned long structureVersion = ~0ul;
  std::vector<std::pair<btVector3, btVector3>> movingBounds;  // kept between steps

  PhysicsState();
  ~PhysicsState() { RemoveAll(); }

  // Bodies and volumes in and out of the world (physics_bodies.cpp).
  void RemoveEntry(Entry& e);
  void RemoveAll();
  Entry* Find(const GameObject* o) const;
  void AddTrigger(GameObject& o);
  void AddBody(GameObject& o);
  bool WantsBody(const GameObject& o) const;
  // Makes the world's bodies match the scene's objects (added, gone, shown, hidden).
  void SyncMembership(Scene& s);

  // Poses both ways (physics_poses.cpp).
  btTransform PoseOf(const GameObject& o) const { return btTransform(ToBt(o.rotation()), ToBt(o.position())); }
  // Code moved objects: their bodies follow.
  void PushPoses();
  // Bullet moved bodies: their objects follow, and the triggers they carry.
  void ReadBack();

  // Which object is which body (physics_queries.cpp).
  GameObject* ObjectOf(const btCollisionObjectWrapper* w) const;
  // A body that moves: dynamic, kinematic, or with a motion state.
  bool HasBody(const btCollisionObject* co) const;
  // The body that stands for an object: the vehicle package's, or the world's own (not a trigger).
  const btCollisionObject* BodyOf(const GameObject* o) const;
  bool IsExternal(const btCollisionObject* co) const;

  // Each trigger volume's enter and leave events, once per overlap (physics_triggers.cpp).
  void DispatchTriggers();
};

}  // namespace ll
