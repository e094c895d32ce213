// The wheels' rays, with exact hits on boxes and compounds taken apart child by child.
#include "platform/vehicle/wheel_raycaster.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

namespace ll {

namespace {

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

// The nearest solid the ray meets among the broadphase's candidates, the chassis left out.
struct Nearest : btBroadphaseRayCallback {
  Nearest(const btVector3& from, const btVector3& to, const btCollisionObject& self) : from(from), to(to), self(self) {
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
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  Nearest nearest(from, to, chassis_);
  world_.getBroadphase()->rayTest(from, to, nearest);
  if (!nearest.hit) return nullptr;

  btVector3 normal = nearest.normal.normalized();
  if (normal.dot(to - from) > 0) normal = -normal;
  result.m_hitPointInWorld = from.lerp(to, nearest.fraction);
  result.m_hitNormalInWorld = normal;
  result.m_distFraction = nearest.fraction;
  return const_cast<btCollisionObject*>(nearest.hit);
}

}  // namespace ll
