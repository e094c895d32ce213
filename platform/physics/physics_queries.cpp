// What the world answers about its bodies: rays and sphere sweeps, contacts and overlaps between
// two objects' bodies, velocities, and which object a Bullet body stands for.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace ll {

namespace {

// Contact points nearer than this (metres) are touching.
constexpr float kTouching = 0.02f;

// The nearest hit of a sphere sweep that counts (see PhysicsWorld::SphereCast).
struct NearestSolid : btCollisionWorld::ClosestConvexResultCallback {
  NearestSolid(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
  // Replaces Bullet's own group and mask test, so what stops the sweep is decided here alone,
  // before any contact is worked out for the body.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* body = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!body->hasContactResponse() || (!movingToo && !body->isStaticObject())) return false;
    auto it = owners->find(body);
    // Climbs from the body's owner to the root, so a child of `ignore` is passed through as well.
    // A body with no known owner cannot be ignored.
    for (const GameObject* o = it == owners->end() ? nullptr : it->second; o && ignore; o = o->parent())
      if (o == ignore) return false;
    if (thinnerThan > 0) {
      btVector3 lo, hi;
      body->getCollisionShape()->getAabb(body->getWorldTransform(), lo, hi);
      // Measured on world-aligned bounds with height left out: at 0.5, a pole 0.3 by 0.3 is passed
      // through, while a wall 0.2 by 4 still stops the sphere.
      if (hi.x() - lo.x() < thinnerThan && hi.z() - lo.z() < thinnerThan) return false;
    }
    return true;
  }
  const std::unordered_map<const btCollisionObject*, GameObject*>* owners = nullptr;
  const GameObject* ignore = nullptr;
  float thinnerThan = 0;
  bool movingToo = false;
};

// Gives the whole body's owner, even when a compound part was hit, and null for a body not in the
// table, so a hit's object can be null.
GameObject* OwnerOf(const PhysicsState& impl, const btCollisionObject* body) {
  auto it = impl.ownerOf.find(body);
  return it == impl.ownerOf.end() ? nullptr : it->second;
}

}  // namespace

// The shape is looked up first: parts of a compound share one collision object, and only the
// part's own shape tells them apart.
GameObject* PhysicsState::ObjectOf(const btCollisionObjectWrapper* w) const {
  auto it = partOf.find(w->getCollisionShape());
  if (it != partOf.end()) return it->second;
  auto jt = ownerOf.find(w->getCollisionObject());
  return jt == ownerOf.end() ? nullptr : jt->second;
}

bool PhysicsState::HasBody(const btCollisionObject* co) const {
  auto* rb = btRigidBody::upcast(co);
  if (!rb) return false;
  // A rigid body with no motion state, no kinematic flag and zero inverse mass counts as still
  // scenery.
  if (rb->getMotionState() || rb->isKinematicObject() || rb->getInvMass() > 0) return true;
  return false;
}

// An attached body wins over the world's own entry. A trigger volume gives null, so contact and
// overlap queries answer none for it.
const btCollisionObject* PhysicsState::BodyOf(const GameObject* o) const {
  auto it = external.find(o);
  if (it != external.end()) return it->second;
  const Entry* e = Find(o);
  return e && !e->trigger ? e->body.get() : nullptr;
}

// The table is keyed by object, so finding a body means walking it.
bool PhysicsState::IsExternal(const btCollisionObject* co) const {
  for (auto& [obj, body] : external)
    if (body == co) return true;
  return false;
}

std::optional<RayHit> PhysicsWorld::Raycast(const Vec3& from, const Vec3& direction, float maxDistance) const {
  // A zero direction cannot be normalized, so the ray then points along +z.
  Vec3 unitDirection = glm::length(direction) > 0 ? glm::normalize(direction) : Vec3(0, 0, 1);
  btVector3 rayStart = ToBt(from), rayEnd = ToBt(from + unitDirection * maxDistance);
  btCollisionWorld::ClosestRayResultCallback closest(rayStart, rayEnd);
  closest.m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger;
  impl_->world.rayTest(rayStart, rayEnd, closest);
  if (!closest.hasHit()) return std::nullopt;
  // The fraction runs from 0 to 1 along the ray: 0.25 of a 40 m ray is 10 m.
  return RayHit{OwnerOf(*impl_, closest.m_collisionObject), FromBt(closest.m_hitPointWorld),
                FromBt(closest.m_hitNormalWorld), closest.m_closestHitFraction * maxDistance};
}

std::optional<RayHit> PhysicsWorld::SphereCast(const Vec3& from, const Vec3& to, float radius, const GameObject* ignore,
                                               float thinnerThan, bool movingToo) const {
  const btVector3 sweepStart = ToBt(from), sweepEnd = ToBt(to);
  NearestSolid closest(sweepStart, sweepEnd);
  closest.owners = &impl_->ownerOf;
  closest.ignore = ignore;
  closest.thinnerThan = thinnerThan;
  closest.movingToo = movingToo;
  // Keeps a zero or negative radius from making a degenerate sphere.
  btSphereShape sphere(std::max(radius, 0.001f));
  const btTransform start(btQuaternion::getIdentity(), sweepStart), end(btQuaternion::getIdentity(), sweepEnd);
  impl_->world.convexSweepTest(&sphere, start, end, closest);
  if (!closest.hasHit()) return std::nullopt;
  const float length = glm::length(to - from);
  return RayHit{OwnerOf(*impl_, closest.m_hitCollisionObject), FromBt(closest.m_hitPointWorld),
                FromBt(closest.m_hitNormalWorld), closest.m_closestHitFraction * length};
}

Vec3 PhysicsWorld::Velocity(const GameObject* object) const {
  auto* e = impl_->Find(object);
  auto* rb = e ? btRigidBody::upcast(e->body.get()) : nullptr;
  return rb ? FromBt(rb->getLinearVelocity()) : Vec3(0);
}

// Reads the contact points Bullet already holds and runs no new test, so poses changed since the
// step do not show.
std::optional<Vec3> PhysicsWorld::ContactNormal(const GameObject* a, const GameObject* b) const {
  const btCollisionObject* ba = impl_->BodyOf(a);
  const btCollisionObject* bb = impl_->BodyOf(b);
  if (!ba || !bb) return std::nullopt;
  btVector3 sum(0, 0, 0);
  int touching = 0;
  btDispatcher& d = impl_->dispatcher;
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    // Bullet may store the pair in either order, so both are accepted and the order found sets the
    // normal's sign.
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
  // Opposite normals can cancel out, as +x and -x do. A zero vector then says the bodies touched
  // without a clear direction, and avoids dividing by zero.
  return sum.fuzzyZero() ? Vec3(0) : FromBt(sum.normalized());
}

std::optional<float> PhysicsWorld::Overlap(const GameObject* a, const GameObject* b) const {
  const btCollisionObject* ba = impl_->BodyOf(a);
  const btCollisionObject* bb = impl_->BodyOf(b);
  // A body without a broadphase handle is not in the world.
  if (!ba || !bb || !ba->getBroadphaseHandle() || !bb->getBroadphaseHandle()) return std::nullopt;
  if (ba == bb) return 0.0f;
  struct Deepest : btCollisionWorld::ContactResultCallback {
    float depth = 0;
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // Distance is negative when shapes overlap: -0.03 gives a depth of 0.03. Starting from 0
      // keeps separated points from counting.
      depth = std::max(depth, float(-pt.getDistance()));
      return 0;
    }
  } deepest;
  // Tests the pair afresh at the bodies' current transforms, unlike ContactNormal.
  impl_->world.contactPairTest(const_cast<btCollisionObject*>(ba), const_cast<btCollisionObject*>(bb), deepest);
  return deepest.depth;
}

// Walks Bullet's own list, not the entries, so attached bodies in the world are included.
void PhysicsWorld::MovingBodyCentres(std::vector<Vec3>& out) const {
  out.clear();
  const btCollisionObjectArray& all = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i)
    if (btRigidBody::upcast(all[i]) && !all[i]->isStaticOrKinematicObject())
      out.push_back(FromBt(all[i]->getWorldTransform().getOrigin()));
}

// Trigger volumes count here, while attached bodies have their own table and do not.
size_t PhysicsWorld::bodyCount() const { return impl_->entries.size(); }

}  // namespace ll
