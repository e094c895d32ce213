// Bullet behind the engine's physics: one body per object with a collider or rigid body, trigger
// volumes as contact-free collision objects tested every step, and poses synced both ways.
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <unordered_map>

#include "platform/core/scene.h"

namespace ll {

namespace {

// Contact points nearer than this (metres) are touching.
constexpr float kTouching = 0.02f;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

Vec3 WorldScale(const GameObject* object) {
  Vec3 scale(1);
  for (; object; object = object->parent()) scale *= object->localScale();
  return glm::abs(scale);
}

// The rigid body that carries an object's collider: its own, or the nearest ancestor's.
GameObject* BodyOwner(GameObject* o) {
  for (GameObject* p = o; p; p = p->parent())
    if (p->rigidBody) return p;
  return nullptr;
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

}  // namespace

struct PhysicsWorld::Impl {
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

  Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bounds are kept for what moves: Bullet's own moving bodies, and every body or volume this
    // world or its users place by hand (each such placement updates its bounds at once). The
    // city's still colliders keep the bounds they were added with instead of thousands of
    // recomputations a step.
    world.setForceUpdateAllAabbs(false);
  }
  ~Impl() { RemoveAll(); }

  void RemoveEntry(Entry& e) {
    if (auto* rb = btRigidBody::upcast(e.body.get()))
      world.removeRigidBody(rb);
    else
      world.removeCollisionObject(e.body.get());
    ownerOf.erase(e.body.get());
    partOf.erase(e.shape.get());
    for (auto& s : e.childShapes) partOf.erase(s.get());
  }

  void RemoveAll() {
    for (auto& e : entries) RemoveEntry(*e);
    entries.clear();
  }

  Entry* Find(const GameObject* o) const {
    for (auto& e : entries)
      if (e->raw == o) return e.get();
    return nullptr;
  }

  btTransform PoseOf(const GameObject& o) const { return btTransform(ToBt(o.rotation()), ToBt(o.position())); }

  void AddTrigger(GameObject& o) {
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
  void AddBody(GameObject& o) {
    auto e = std::make_unique<Entry>();
    e->object = o.shared_from_this();
    e->raw = &o;
    auto* compound = new btCompoundShape();
    e->shape.reset(compound);
    Vec3 scale = WorldScale(&o);
    std::function<void(GameObject&)> addParts = [&](GameObject& part) {
      if (&part != &o && (part.rigidBody || !part.activeInHierarchy())) return;
      if (part.collider && !part.collider->isTrigger) {
        auto* child = MakeShape(*part.collider, WorldScale(&part));
        Quat rel = glm::inverse(o.rotation()) * part.rotation();
        Vec3 offset = glm::inverse(o.rotation()) * (part.position() - o.position()) +
                      rel * (part.collider->center * WorldScale(&part));
        compound->addChildShape(btTransform(ToBt(rel), ToBt(offset)), child);
        e->childShapes.emplace_back(child);
        partOf[child] = &part;
      }
      if (o.rigidBody)
        for (auto* ch : part.children()) addParts(*ch);
    };
    addParts(o);
    (void)scale;
    if (compound->getNumChildShapes() == 0 && !o.rigidBody) return;
    if (compound->getNumChildShapes() == 0) {
      auto* child = new btSphereShape(0.1f);
      compound->addChildShape(btTransform::getIdentity(), child);
      e->childShapes.emplace_back(child);
      partOf[child] = &o;
    }
    if (o.rigidBody) {
      e->dynamic = true;
      e->kinematic = o.rigidBody->kinematic;
      float mass = e->kinematic ? 0 : std::max(0.001f, o.rigidBody->mass);
      btVector3 inertia(0, 0, 0);
      if (mass > 0) compound->calculateLocalInertia(mass, inertia);
      e->motion = std::make_unique<btDefaultMotionState>(PoseOf(o));
      btRigidBody::btRigidBodyConstructionInfo info(mass, e->motion.get(), compound, inertia);
      info.m_linearDamping = o.rigidBody->linearDamping;
      info.m_angularDamping = o.rigidBody->angularDamping;
      info.m_friction = o.collider ? o.collider->friction : 0.6f;
      auto* rb = new btRigidBody(info);
      if (e->kinematic) {
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setActivationState(DISABLE_DEACTIVATION);
      }
      e->body.reset(rb);
      world.addRigidBody(rb);
    } else {
      auto* rb = new btRigidBody(0, nullptr, compound);
      rb->setWorldTransform(PoseOf(o));
      rb->setFriction(o.collider->friction);
      e->body.reset(rb);
      world.addRigidBody(rb);
    }
    ownerOf[e->body.get()] = &o;
    e->poseVersion = o.poseVersion;
    e->ownPoseVersion = o.ownPoseVersion;
    o.teleported = false;
    entries.push_back(std::move(e));
  }

  static bool WantsTrigger(const GameObject& o) { return o.collider && o.collider->isTrigger; }
  bool WantsBody(const GameObject& o) const {
    if (!o.rigidBody && !(o.collider && !o.collider->isTrigger)) return false;
    GameObject* owner = BodyOwner(const_cast<GameObject*>(&o));
    // A lone collider under a rigid body is part of that body's shape.
    return o.rigidBody || !owner || external.count(owner);
  }

  void SyncMembership(Scene& s) {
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

  void PushPoses() {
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

  void ReadBack() {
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

  GameObject* ObjectOf(const btCollisionObjectWrapper* w) const {
    auto it = partOf.find(w->getCollisionShape());
    if (it != partOf.end()) return it->second;
    auto jt = ownerOf.find(w->getCollisionObject());
    return jt == ownerOf.end() ? nullptr : jt->second;
  }

  bool HasBody(const btCollisionObject* co) const {
    auto* rb = btRigidBody::upcast(co);
    if (!rb) return false;
    if (rb->getMotionState() || rb->isKinematicObject() || rb->getInvMass() > 0) return true;
    return false;
  }

  struct Overlaps : btCollisionWorld::ContactResultCallback {
    const Impl* impl;
    const btCollisionObject* self;
    bool selfHasBody;
    std::vector<GameObject*> found;
    // A still volume's pairs with still scenery count for nothing: they are dropped before
    // Bullet works out their contact points (a volume on the street meets the road every step).
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      // Only what the test looks for: a volume found (its mask empty) still counts.
      if ((proxy->m_collisionFilterGroup & m_collisionFilterMask) == 0) return false;
      if (selfHasBody) return true;
      const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return impl->HasBody(co) || (!impl->external.empty() && impl->IsExternal(co));
    }
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      if (pt.getDistance() > 0) return 0;
      const btCollisionObjectWrapper* other = a->getCollisionObject() == self ? b : a;
      const btCollisionObject* co = other->getCollisionObject();
      // A pair counts when at least one side moves as a rigid body.
      bool otherHasBody = impl->HasBody(co) || (!impl->external.empty() && impl->IsExternal(co));
      if (!selfHasBody && !otherHasBody) return 0;
      if (GameObject* o = impl->ObjectOf(other))
        if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
      return 0;
    }
  };

  // The body that stands for an object: the vehicle package's, or the world's own (not a trigger).
  const btCollisionObject* BodyOf(const GameObject* o) const {
    auto it = external.find(o);
    if (it != external.end()) return it->second;
    const Entry* e = Find(o);
    return e && !e->trigger ? e->body.get() : nullptr;
  }

  bool IsExternal(const btCollisionObject* co) const {
    for (auto& [obj, body] : external)
      if (body == co) return true;
    return false;
  }

  void DispatchTriggers() {
    // Gather first, then call: callbacks may show, hide, create or destroy objects.
    struct Event {
      std::weak_ptr<GameObject> trigger, other;
      bool enter;
    };
    std::vector<Event> events;
    // What a still volume can hold: the bodies that move (every one of them is this world's own
    // or a package's attached one), by their bounds in Bullet now.
    movingBounds.clear();
    auto addBounds = [&](const btCollisionObject* body) {
      if (const btBroadphaseProxy* proxy = body->getBroadphaseHandle())
        movingBounds.push_back({proxy->m_aabbMin, proxy->m_aabbMax});
    };
    for (auto& e : entries)
      if (e->dynamic && HasBody(e->body.get())) addBounds(e->body.get());
    for (auto& [object, body] : external) addBounds(body);
    for (auto& e : entries) {
      if (!e->trigger) continue;
      GameObject* owner = BodyOwner(e->raw);
      Overlaps cb;
      cb.impl = this;
      cb.self = e->body.get();
      cb.selfHasBody = owner != nullptr || external.count(e->raw) > 0;
      // A still volume's test can only find a body whose bounds meet its own: with none near,
      // it finds nothing, and Bullet's search of the whole city is left out.
      bool bodyNear = cb.selfHasBody;
      if (!bodyNear) {
        btVector3 low, high;
        e->body->getCollisionShape()->getAabb(e->body->getWorldTransform(), low, high);
        for (const auto& [bodyLow, bodyHigh] : movingBounds)
          if (TestAabbAgainstAabb2(low, high, bodyLow, bodyHigh)) {
            bodyNear = true;
            break;
          }
      }
      if (bodyNear) world.contactTest(e->body.get(), cb);
      std::vector<std::pair<unsigned long, std::weak_ptr<GameObject>>> now;
      for (GameObject* o : cb.found) {
        if (o == e->raw || !o->activeInHierarchy()) continue;
        now.push_back({o->serial, o->shared_from_this()});
      }
      // Leaves before enters: a panel that any leave closes stays open for the player who came in
      // during the same step as someone else went out.
      for (auto& p : e->inside)
        if (std::none_of(now.begin(), now.end(), [&](auto& n) { return n.first == p.first; }))
          events.push_back({e->object, p.second, false});
      for (auto& n : now)
        if (std::none_of(e->inside.begin(), e->inside.end(), [&](auto& p) { return p.first == n.first; }))
          events.push_back({e->object, n.second, true});
      e->inside = std::move(now);
    }
    for (auto& event : events) {
      auto trigger = event.trigger.lock();
      auto other = event.other.lock();
      if (!trigger || !other || !trigger->activeInHierarchy() || other->destroyed()) continue;
      for (size_t i = 0; i < trigger->components().size(); ++i) {
        Component* component = trigger->components()[i].get();
        if (!component->enabled || !trigger->activeInHierarchy()) continue;
        if (event.enter)
          component->OnTriggerEnter(*other);
        else
          component->OnTriggerExit(*other);
      }
      // The other side hears of it too, unless it is a trigger volume that reports for itself.
      if (other->collider && other->collider->isTrigger) continue;
      for (size_t i = 0; i < other->components().size(); ++i) {
        Component* component = other->components()[i].get();
        if (!component->enabled || !other->activeInHierarchy()) continue;
        if (event.enter)
          component->OnTriggerEnter(*trigger);
        else
          component->OnTriggerExit(*trigger);
      }
    }
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(Scene& scene, float dt) {
  impl_->SyncMembership(scene);
  impl_->PushPoses();
  impl_->SyncMembership(scene);  // a body that changed between held and free is rebuilt here
  impl_->world.stepSimulation(dt, 0, dt);
  for (size_t i = 0; i < impl_->listeners.size(); ++i)
    if (impl_->listeners[i].inWorld) impl_->listeners[i].owner->AfterStep();
  impl_->ReadBack();
  impl_->DispatchTriggers();
}

void PhysicsWorld::Clear() {
  impl_->RemoveAll();
  impl_->scene = nullptr;
}

std::optional<RayHit> PhysicsWorld::Raycast(const Vec3& from, const Vec3& direction, float maxDistance) const {
  Vec3 unitDirection = glm::length(direction) > 0 ? glm::normalize(direction) : Vec3(0, 0, 1);
  btVector3 rayStart = ToBt(from), rayEnd = ToBt(from + unitDirection * maxDistance);
  btCollisionWorld::ClosestRayResultCallback closest(rayStart, rayEnd);
  closest.m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger;
  impl_->world.rayTest(rayStart, rayEnd, closest);
  if (!closest.hasHit()) return std::nullopt;
  auto it = impl_->ownerOf.find(closest.m_collisionObject);
  GameObject* hitObject = it == impl_->ownerOf.end() ? nullptr : it->second;
  return RayHit{hitObject, FromBt(closest.m_hitPointWorld), FromBt(closest.m_hitNormalWorld),
                closest.m_closestHitFraction * maxDistance};
}

std::optional<RayHit> PhysicsWorld::SphereCast(const Vec3& from, const Vec3& to, float radius, const GameObject* ignore,
                                               float thinnerThan, bool movingToo) const {
  struct Nearest : btCollisionWorld::ClosestConvexResultCallback {
    Nearest(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* body = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!body->hasContactResponse() || (!movingToo && !body->isStaticObject())) return false;
      auto it = owners->find(body);
      for (const GameObject* o = it == owners->end() ? nullptr : it->second; o && ignore; o = o->parent())
        if (o == ignore) return false;
      if (thinnerThan > 0) {
        btVector3 lo, hi;
        body->getCollisionShape()->getAabb(body->getWorldTransform(), lo, hi);
        if (hi.x() - lo.x() < thinnerThan && hi.z() - lo.z() < thinnerThan) return false;
      }
      return true;
    }
    const std::unordered_map<const btCollisionObject*, GameObject*>* owners = nullptr;
    const GameObject* ignore = nullptr;
    float thinnerThan = 0;
    bool movingToo = false;
  };
  const btVector3 sweepStart = ToBt(from), sweepEnd = ToBt(to);
  Nearest closest(sweepStart, sweepEnd);
  closest.owners = &impl_->ownerOf;
  closest.ignore = ignore;
  closest.thinnerThan = thinnerThan;
  closest.movingToo = movingToo;
  btSphereShape sphere(std::max(radius, 0.001f));
  const btTransform start(btQuaternion::getIdentity(), sweepStart), end(btQuaternion::getIdentity(), sweepEnd);
  impl_->world.convexSweepTest(&sphere, start, end, closest);
  if (!closest.hasHit()) return std::nullopt;
  auto it = impl_->ownerOf.find(closest.m_hitCollisionObject);
  GameObject* hitObject = it == impl_->ownerOf.end() ? nullptr : it->second;
  const float length = glm::length(to - from);
  return RayHit{hitObject, FromBt(closest.m_hitPointWorld), FromBt(closest.m_hitNormalWorld),
                closest.m_closestHitFraction * length};
}

Vec3 PhysicsWorld::Velocity(const GameObject* object) const {
  auto* e = impl_->Find(object);
  auto* rb = e ? btRigidBody::upcast(e->body.get()) : nullptr;
  return rb ? FromBt(rb->getLinearVelocity()) : Vec3(0);
}

void PhysicsWorld::SetVelocity(const GameObject* object, const Vec3& velocity) {
  auto* e = impl_->Find(object);
  if (auto* rb = e ? btRigidBody::upcast(e->body.get()) : nullptr) {
    rb->setLinearVelocity(ToBt(velocity));
    rb->activate(true);
  }
}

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
  ls.erase(std::remove_if(ls.begin(), ls.end(), [body](const Impl::Listener& l) { return l.body == body; }), ls.end());
  impl_->ownerOf.erase(body);
  impl_->structureVersion = ~0ul;
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }

std::optional<Vec3> PhysicsWorld::ContactNormal(const GameObject* a, const GameObject* b) const {
  const btCollisionObject* ba = impl_->BodyOf(a);
  const btCollisionObject* bb = impl_->BodyOf(b);
  if (!ba || !bb) return std::nullopt;
  btVector3 sum(0, 0, 0);
  int touching = 0;
  btDispatcher& d = impl_->dispatcher;
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const bool aFirst = m->getBody0() == ba && m->getBody1() == bb;
    if (!aFirst && !(m->getBody0() == bb && m->getBody1() == ba)) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() >= kTouching) continue;
      // Bullet's normal points from the second body towards the first.
      sum += aFirst ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      ++touching;
    }
  }
  if (touching == 0) return std::nullopt;
  return sum.fuzzyZero() ? Vec3(0) : FromBt(sum.normalized());
}

std::optional<float> PhysicsWorld::Overlap(const GameObject* a, const GameObject* b) const {
  const btCollisionObject* ba = impl_->BodyOf(a);
  const btCollisionObject* bb = impl_->BodyOf(b);
  if (!ba || !bb || !ba->getBroadphaseHandle() || !bb->getBroadphaseHandle()) return std::nullopt;
  if (ba == bb) return 0.0f;
  struct Deepest : btCollisionWorld::ContactResultCallback {
    float depth = 0;
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      depth = std::max(depth, float(-pt.getDistance()));
      return 0;
    }
  } deepest;
  impl_->world.contactPairTest(const_cast<btCollisionObject*>(ba), const_cast<btCollisionObject*>(bb), deepest);
  return deepest.depth;
}

void PhysicsWorld::EnterAgain(const GameObject* object) {
  for (auto& e : impl_->entries) {
    if (!e->trigger) continue;
    bool ridesOnIt = false;
    for (const GameObject* p = e->raw; p && !ridesOnIt; p = p->parent()) ridesOnIt = p == object;
    if (ridesOnIt) continue;
    auto& inside = e->inside;
    inside.erase(std::remove_if(inside.begin(), inside.end(), [&](const auto& p) { return p.first == object->serial; }),
                 inside.end());
  }
}

void PhysicsWorld::MovingBodyCentres(std::vector<Vec3>& out) const {
  out.clear();
  const btCollisionObjectArray& all = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i)
    if (btRigidBody::upcast(all[i]) && !all[i]->isStaticOrKinematicObject())
      out.push_back(FromBt(all[i]->getWorldTransform().getOrigin()));
}

size_t PhysicsWorld::bodyCount() const { return impl_->entries.size(); }

}  // namespace ll
