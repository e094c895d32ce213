// The vehicle camera's placements, view by view, and its pull-in past scenery.
#include "platform/vehicle/camera_views.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_camera.h"

namespace ll {

Vec3 CameraPullIn::Unblocked(const PhysicsWorld& physics, const GameObject& vehicle, Vec3 look, Vec3 wanted, float dt,
                             bool jump) {
  const Vec3 way = wanted - look;
  const float want = glm::length(way);
  if (want < 1e-4f) return wanted;
  float free = want;
  if (auto hit = physics.SphereCast(look, wanted, VehicleCamera::kClearRadius, &vehicle, VehicleCamera::kThinPropWidth))
    free = std::max(hit->distance - VehicleCamera::kClearMargin, std::min(VehicleCamera::kClearMinDistance, want));
  // In at once, out again gradually.
  if (!jump && clearDistance_ >= 0) free = std::min(free, clearDistance_ + VehicleCamera::kClearEaseOut * dt);
  clearDistance_ = free;
  return look + way * (free / want);
}

GameObject* CameraViews::Mount(const GameObject& vehicle, int view) {
  if (view == VehicleCamera::kInCab) return vehicle.FindChild(VehicleCamera::kHoodCameraName);
  if (view == VehicleCamera::kWheel) return vehicle.FindChild(VehicleCamera::kWheelCameraName);
  return nullptr;
}

Vec3 CameraViews::LookPoint(const GameObject& vehicle) {
  return vehicle.position() + Vec3(0, VehicleCamera::kLookHeight, 0);
}

void CameraViews::Selected() {
  fixedPostSet_ = false;  // a fresh post for every selection of the fixed view
  placedOnce_ = false;    // jump to the new place instead of sliding there
}

void CameraViews::Place(const VehicleCamera& owner, const GameObject& vehicle, CameraPullIn& pullIn,
                        const PhysicsWorld& physics, float dt) {
  const int view = owner.cameraMode;
  const Frame f{*owner.gameObject(), vehicle, LookPoint(vehicle), pullIn, physics, dt, !placedOnce_};
  switch (view) {
    case VehicleCamera::kInCab:
    case VehicleCamera::kWheel: PlaceMounted(f, view); break;
    case VehicleCamera::kFixed: PlaceFixed(f); break;
    case VehicleCamera::kCinematic: PlaceCinematic(f); break;
    case VehicleCamera::kTop: PlaceTop(f); break;
    default: PlaceChase(f, owner.ChaseFor(vehicle)); break;
  }
  placedOnce_ = true;
}

void CameraViews::PlaceMounted(const Frame& f, int view) {
  // Mounted cameras ride with the body. A mount gone since the view was chosen (another
  // vehicle without one) leaves the camera where it is until the next switch.
  if (GameObject* mount = Mount(f.vehicle, view)) {
    f.camera.SetPosition(mount->position());
    f.camera.SetRotation(mount->rotation());
  }
}

void CameraViews::PlaceFixed(const Frame& f) {
  if (!fixedPostSet_ || glm::distance(fixedPost_, f.vehicle.position()) > VehicleCamera::kFixedPostRange) {
    fixedPost_ = f.vehicle.position() + f.vehicle.rotation() * VehicleCamera::kFixedPostOffset;
    fixedPostSet_ = true;
  }
  Vec3 at = f.Unblocked(fixedPost_);
  f.camera.SetPosition(at);
  f.camera.SetRotation(LookRotation(f.look - at));
}

void CameraViews::PlaceCinematic(const Frame& f) {
  cinematicAngle_ = WrapDegrees(cinematicAngle_ + VehicleCamera::kCinematicDegreesPerSecond * f.dt);
  Quat swing = QuatFromEuler({0, f.vehicle.euler().heading + cinematicAngle_, 0});
  Vec3 at = f.Unblocked(f.look + swing * Vec3(0, VehicleCamera::kCinematicHeight, -VehicleCamera::kCinematicDistance));
  f.camera.SetPosition(at);
  f.camera.SetRotation(LookRotation(f.look - at));
}

void CameraViews::PlaceTop(const Frame& f) {
  f.camera.SetPosition(f.Unblocked(f.vehicle.position() + Vec3(0, VehicleCamera::kTopHeight, 0)));
  // Straight down, the vehicle's nose towards the top of the screen.
  f.camera.SetRotation(QuatFromEuler({90.0f, f.vehicle.euler().heading, 0}));
}

void CameraViews::PlaceChase(const Frame& f, const ChasePose& chase) {
  Vec3 flatForward = f.vehicle.forward();
  flatForward.y = 0;
  if (glm::length(flatForward) < 1e-4f) flatForward = Vec3(0, 0, 1);
  flatForward = glm::normalize(flatForward);
  Vec3 goal = f.vehicle.position() - flatForward * chase.back + Vec3(0, chase.height, 0);
  chaseAt_ = f.jump ? goal : glm::mix(chaseAt_, goal, RateShare(VehicleCamera::kChaseFollowRate, f.dt));
  Vec3 at = f.Unblocked(chaseAt_);
  // The ground point the pitched sight line reaches from the camera's place, ahead of the
  // vehicle: a camera pulled in by scenery still looks where the road goes.
  const float reach = chase.height / std::tan(glm::radians(std::max(chase.pitch, 1.0f)));
  Vec3 aim = f.vehicle.position() + flatForward * (reach - chase.back);
  f.camera.SetPosition(at);
  f.camera.SetRotation(LookRotation(aim - at));
}

}  // namespace ll
