// The vehicle camera: the view cycle and its saved key, the orbit with its showroom menu mode,
// and the sight fade; the six views stand where camera_views.cpp puts them.
#include "platform/vehicle/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace ll {

namespace {

// The signed difference a - b folded into [-180, 180).
float AngleDelta(float a, float b) {
  float d = std::fmod(a - b + 180.0f, 360.0f);
  // fmod keeps the sign of its first argument, so a negative remainder is lifted by a full turn
  // before the 180 comes off again. With a = -170 and b = 170 the sum is -160, lifted to 200, and
  // the result is 20: the short way across the seam, not -340.
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

Vec3 LookPoint(const GameObject& vehicle) { return CameraViews::LookPoint(vehicle); }

// What a camera's picture shows from where it stands now: projection times world-to-camera.
Mat4 Picture(const GameObject& self) {
  const Camera plain;
  const Camera& c = self.camera ? *self.camera : plain;
  // The view half is built from the object's pose at the time of the call, so LateUpdate has to
  // set position and rotation before asking for the picture.
  return (c.customProjection ? c.projection : c.ComputeProjection()) *
         Camera::ViewOfPose(self.position(), self.rotation());
}

}  // namespace

// Nothing is cached: each call resolves the target afresh, so hiding the assigned vehicle moves
// the camera to the fallback on the next call. Callers must handle null.
GameObject* VehicleCamera::Target() const {
  if (GameObject* t = target.get(); t && t->activeInHierarchy()) return t;
  if (!gameObject()) return nullptr;
  if (auto* manager = VehicleSceneManager::Of(scene()))
    if (GameObject* v = manager->ActivePlayerVehicle()) return v;
  return targetTag.empty() ? nullptr : scene().FindWithTag(targetTag);
}

// Chase and top pass even without a vehicle. Only ChangeCamera asks this; SelectView does not, so
// a direct selection can show a view that the cycle would skip.
bool VehicleCamera::ViewAvailable(int view) const {
  const GameObject* vehicle = Target();
  switch (view) {
    case kChase: return true;
    case kInCab: return useHoodView && vehicle && CameraViews::Mount(*vehicle, kInCab);
    case kWheel: return useWheelView && vehicle && CameraViews::Mount(*vehicle, kWheel);
    case kFixed: return useFixedView && vehicle;
    case kCinematic: return useCinematicView && vehicle;
    case kTop: return useTopView;
    default: return false;
  }
}

void VehicleCamera::StoreView(int value) {
  if (!viewKey.empty()) engine().store().SetInt(viewKey, value);
}

// Steps from switchCounter, not from cameraMode, so after a direct SelectView the cycle goes on
// from where the counter stood. With the counter at 0 and no in-cab or wheel view available, it
// passes 1 and 2 and selects 3, the fixed view; from 5 it reaches 6, wraps to 0 and returns to the
// chase.
void VehicleCamera::ChangeCamera() {
  // At most one full round: the chase view at counter 6 always ends it.
  for (int guard = 0; guard <= kViewCount; ++guard) {
    ++switchCounter;
    if (switchCounter >= kViewCount) {
      switchCounter = 0;
      SelectView(kChase);
      StoreView(kCamStoredChase);
      return;
    }
    if (!ViewAvailable(switchCounter)) continue;
    SelectView(switchCounter);
    // The other views leave the key untouched, so it tells which of in-cab and chase was switched
    // to last, not which view is on show.
    if (switchCounter == kInCab) StoreView(kCamStoredInCab);
    return;
  }
}

void VehicleCamera::SelectView(int view) {
  if (view < 0 || view >= kViewCount) return;
  cameraMode = view;
  views_.Selected();
  // Every valid selection restarts the wait for the timed change, whether it came from a key, the
  // timer or a registered operation.
  sinceAutoChange_ = 0;
}

void VehicleCamera::SetUp() {
  if (MenuCam) {
    orbitX = kMenuOrbitX;
    resetorbit = true;
  }
  // Sets the eased rotation straight to the angles, so the orbit opens in place instead of
  // swinging round from its previous rotation.
  orbitRotation_ = QuatFromEuler({orbitY, orbitX, 0});
  views_.JumpNext();
}

void VehicleCamera::Start() {
  SetUp();
  if (!MenuCam)
    if (auto* manager = VehicleSceneManager::Of(scene()); manager && !manager->ActivePlayerCamera())
      manager->activePlayerCamera = ObjectRef(gameObject()->shared_from_this());
}

void VehicleCamera::resetmenucam() {
  SetUp();
  // SetUp raises the flag and sets the angle in menu mode only; here both happen in either mode.
  resetorbit = true;
  orbitX = kMenuOrbitX;
  resettheorbit();
}

void VehicleCamera::resettheorbit() { StartRoutine(ResetTheOrbit()); }

Routine VehicleCamera::ResetTheOrbit() {
  orbitX = kMenuOrbitX;
  co_await WaitSeconds(kResetHoldSeconds);
  resetorbit = false;
}

void VehicleCamera::Update() {
  if (MenuCam) return;
  InputState& in = engine().input();
  bool switchPressed = allowViewSwitchInput && (in.Pressed(kViewKey) || in.Pressed(kViewPadButton));
  // The time also runs while autoChangeCamera is off. Turned on 12 seconds after the last
  // selection with a 10 second interval, it switches on that same update.
  sinceAutoChange_ += engine().deltaTime();
  if (autoChangeCamera && autoChangeSeconds > 0 && sinceAutoChange_ >= autoChangeSeconds) switchPressed = true;
  if (switchPressed) SwitchAndFollow();
}

void VehicleCamera::SwitchAndFollow() {
  // The switch comes first, so the operation that follows finds the new cameraMode. ChangeCamera
  // called directly does not run that operation.
  ChangeCamera();
  if (GameObject* o = afterSwitch.get(); o && !afterSwitchOp.empty()) engine().CallOperation(*o, afterSwitchOp);
}

void VehicleCamera::OrbitStep(float dt, Vec2 drag, bool dragging) {
  // The drag is already this frame's pixels, so it is not scaled by dt: 100 pixels across at 0.3
  // turn the orbit by 30 degrees.
  if (dragging) {
    orbitX += drag.x * orbitXSpeed;
    orbitY += drag.y * orbitYSpeed;
    sinceDrag_ = 0;
  } else {
    sinceDrag_ += dt;
  }
  orbitY = std::clamp(orbitY, minOrbitY, maxOrbitY);
  if (MenuCam) {
    if (resetorbit) {
      // Set after the drag was added, which is how the hold overrides it; the vertical angle still
      // follows the drag.
      orbitX = kMenuOrbitX;
      resettheorbit();
    }
  } else {
    orbitX = AngleDelta(orbitX, 0);
    GameObject* vehicle = Target();
    if (vehicle && sinceDrag_ >= kOrbitSwingBackDelay) {
      float behind = vehicle->euler().heading;
      // The folded difference makes the swing take the short way: from orbitX 170 to a heading of
      // -170 it moves through 20 degrees, not back through 340.
      orbitX += AngleDelta(behind, orbitX) * RateShare(kOrbitSwingBackRate, dt);
    }
  }
  orbitRotation_ = glm::slerp(orbitRotation_, QuatFromEuler({orbitY, orbitX, 0}), RateShare(orbitSmooth, dt));
}

void VehicleCamera::LateUpdate() {
  float dt = engine().deltaTime();
  GameObject* vehicle = Target();
  // Menu mode orbits whatever cameraMode says, while orbitMode replaces the chase view alone.
  bool orbiting = MenuCam || (orbitMode && cameraMode == kChase);
  if (orbiting) {
    InputState& in = engine().input();
    bool dragging = in.pointerDown && !in.uiCaptured;
    // Runs before the vehicle check, so the angles and the menu hold go on while there is nothing
    // to follow.
    OrbitStep(dt, in.pointerDelta, dragging);
    if (!vehicle) return fade_.Clear();
    Vec3 look = LookPoint(*vehicle);
    // Stepping back along the orbit's own forward axis keeps the look point in the middle of the
    // picture.
    Vec3 at = look - orbitRotation_ * Vec3(0, 0, orbitDistance);
    gameObject()->SetPosition(MenuCam ? at : pullIn_.Unblocked(engine().physics(), *vehicle, look, at, dt, false));
    gameObject()->SetRotation(orbitRotation_);
    if (MenuCam)
      fade_.Clear();
    else
      fade_.Update(scene(), *vehicle, gameObject()->position(), look, Picture(*gameObject()), dt);
    return;
  }
  if (!vehicle) return fade_.Clear();
  views_.Place(*this, *vehicle, pullIn_, engine().physics(), dt);
  // From outside, what stands between the camera and the vehicle fades; a mounted camera rides
  // on the vehicle and looks at nothing of it: only what stands at its lens or fills its picture
  // fades (a sign board right ahead of the windscreen).
  const Vec3 eye = gameObject()->position();
  const bool mounted = cameraMode == kInCab || cameraMode == kWheel;
  fade_.Update(scene(), *vehicle, eye, mounted ? eye : LookPoint(*vehicle), Picture(*gameObject()), dt);
}

void VehicleCamera::OnDestroy() { fade_.Clear(); }

VehicleCamera::ChasePose VehicleCamera::ChaseFor(const GameObject& vehicle) const {
  float halfLength = kPlainHalfLength, roof = kPlainRoof;
  if (const auto* controller = vehicle.GetComponent<VehicleController>(); controller && controller->dynamics()) {
    const VehicleTuning& tuning = controller->dynamics()->tuning();
    halfLength = tuning.halfExtents.z;
    roof = RideHeight(tuning) + tuning.halfExtents.y;
  }
  ChasePose pose;
  // The floor of 0.5 keeps the camera behind the tail, so the horizontal distance to the roof's
  // rear edge below stays positive.
  pose.back = halfLength + std::max(chaseDistance, 0.5f);
  // The line from the camera over the roof's front edge meets the road kChaseSeeFrom ahead of
  // the nose: height / (back + halfLength + seeFrom) = (height - roof) / (back + halfLength).
  const float sightRoof = roof + kChaseRoofClearance;
  // That equation solved for height. For the plain size with default settings, back is 4.7 and the
  // sight roof 1.8, giving 1.8 * 11.9 / 5 = 4.28, just above the 4.2 minimum.
  pose.height = std::max(chaseHeight, sightRoof * (pose.back + halfLength + kChaseSeeFrom) / kChaseSeeFrom);
  // Look down half way between the roof's rear edge and the road kChaseSeeTo ahead, or further
  // down when that would leave the roof at the picture's edge, as long as that road stays in it.
  const float nearDown = glm::degrees(std::atan2(pose.height - roof, pose.back - halfLength));
  const float farDown = glm::degrees(std::atan2(pose.height, pose.back + halfLength + kChaseSeeTo));
  const float halfView = (gameObject() && gameObject()->camera ? gameObject()->camera->fieldOfView : 60.0f) / 2;
  pose.pitch = std::max((nearDown + farDown) / 2, nearDown - (halfView - kChaseFrameMargin));
  // Applied last, so the far road wins if both limits cannot be met. In the plain case nearDown is
  // about 48.1 and farDown 6.6; at a 60 degree view the middle, 27.3, lies between the limits 26.1
  // and 33.6 and stands.
  pose.pitch = std::min(pose.pitch, farDown + halfView - kChaseFarMargin);
  return pose;
}

void VehicleCamera::Register(Registry& registry) {
  // Writing cameraMode as a field skips SelectView, so the timed change is not restarted and
  // views_ is not told of the selection.
  registry.Add<VehicleCamera>("VehicleCamera")
      .Field("target", &VehicleCamera::target)
      .Field("targetTag", &VehicleCamera::targetTag)
      .Field("viewKey", &VehicleCamera::viewKey)
      .Field("useHoodView", &VehicleCamera::useHoodView)
      .Field("useWheelView", &VehicleCamera::useWheelView)
      .Field("useFixedView", &VehicleCamera::useFixedView)
      .Field("useCinematicView", &VehicleCamera::useCinematicView)
      .Field("useTopView", &VehicleCamera::useTopView)
      .Field("allowViewSwitchInput", &VehicleCamera::allowViewSwitchInput)
      .Field("autoChangeCamera", &VehicleCamera::autoChangeCamera)
      .Field("autoChangeSeconds", &VehicleCamera::autoChangeSeconds)
      .Field("afterSwitch", &VehicleCamera::afterSwitch)
      .Field("afterSwitchOp", &VehicleCamera::afterSwitchOp)
      .Field("cameraMode", &VehicleCamera::cameraMode)
      .Field("switchCounter", &VehicleCamera::switchCounter)
      .Field("chaseDistance", &VehicleCamera::chaseDistance)
      .Field("chaseHeight", &VehicleCamera::chaseHeight)
      .Field("orbitMode", &VehicleCamera::orbitMode)
      .Field("MenuCam", &VehicleCamera::MenuCam)
      .Field("orbitX", &VehicleCamera::orbitX)
      .Field("orbitY", &VehicleCamera::orbitY)
      .Field("minOrbitY", &VehicleCamera::minOrbitY)
      .Field("maxOrbitY", &VehicleCamera::maxOrbitY)
      .Field("orbitXSpeed", &VehicleCamera::orbitXSpeed)
      .Field("orbitYSpeed", &VehicleCamera::orbitYSpeed)
      .Field("orbitSmooth", &VehicleCamera::orbitSmooth)
      .Field("orbitDistance", &VehicleCamera::orbitDistance)
      .Field("resetorbit", &VehicleCamera::resetorbit)
      .Op("ChangeCamera", &VehicleCamera::ChangeCamera)
      .Op("SelectView", &VehicleCamera::SelectView)
      .Op("resetmenucam", &VehicleCamera::resetmenucam)
      .Op("resettheorbit", &VehicleCamera::resettheorbit);
}

}  // namespace ll
