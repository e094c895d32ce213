// The wheels' rays: cast past the chassis itself and through trigger volumes, which the stock
// raycaster would take for the ground (or for nothing, hiding the road behind them).
#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionWorld;
class btCollisionObject;

namespace ll {

// Bullet's ray against a convex shape is iterative, and on big boxes (the usual ground) it lands
// centimetres to decimetres off, tilts the normal, now and then flips it to point down, and
// now and then misses outright; every one of those kicks the vehicle. So the broadphase picks
// the candidates and boxes are hit exactly.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace ll
