// The vehicle package's camera: follows the player's vehicle in one of six views (chase, in-cab
// from the hood, wheel, fixed roadside post, cinematic swing, top), cycles through them with the
// view switch, and in orbit mode circles the vehicle as the player drags. Menu mode is the
// showroom's orbit: a fixed opening angle that every change of vehicle returns to.
//
// The camera moves its own object; the engine derives the Camera's matrices from that pose.
#pragma once

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/vehicle/camera_views.h"
#include "platform/vehicle/sight_fade.h"

namespace ll {

class Registry;

class VehicleCamera : public Component {
 public:
  // The views, numbered in the order of the view cycle.
  enum View : int { kChase = 0, kInCab = 1, kWheel = 2, kFixed = 3, kCinematic = 4, kTop = 5 };
  static constexpr int kViewCount = 6;

  // What the view switch stores under `viewKey`: 1 switched to the in-cab view, 2 back to the chase.
  static constexpr int kCamStoredInCab = 1;
  static constexpr int kCamStoredChase = 2;

  // --- Tunables
  // Showroom (menu mode): the horizontal angle every reset returns to, and how long it holds.
  static constexpr float kMenuOrbitX = -20.0f;
  static constexpr double kResetHoldSeconds = 0.1;
  // Normal orbit mode: seconds without a drag before the camera swings back behind the vehicle,
  // and how fast it swings (per second, as a fraction of the remaining angle).
  static constexpr float kOrbitSwingBackDelay = 2.0f;
  static constexpr float kOrbitSwingBackRate = 2.0f;
  // Chase view: how quickly the camera closes on its place behind the vehicle (per second).
  static constexpr float kChaseFollowRate = 6.0f;
  static constexpr float kChaseSeeFrom = 5.0f, kChaseSeeTo = 30.0f;
  // Head room above the sight line over the roof, in metres, and the least angle (degrees) between
  // the roof's rear edge and the picture's bottom edge.
  static constexpr float kChaseRoofClearance = 0.3f;
  static constexpr float kChaseFrameMargin = 8.0f;
  static constexpr float kChaseFarMargin = 3.0f;  // the same for the road far ahead and the top edge
  // A followed object that is no vehicle of this package counts as a car of this size.
  static constexpr float kPlainHalfLength = 2.2f, kPlainRoof = 1.5f;
  // The in-cab and wheel cameras are mounts on the vehicle: children of these names, whose pose
  // the camera takes.
  static constexpr const char* kHoodCameraName = "HoodCamera";
  static constexpr const char* kWheelCameraName = "WheelCamera";
  // Fixed view: where the post is set up ahead of the vehicle, and how far the vehicle may get
  // before the post is moved ahead again.
  static constexpr Vec3 kFixedPostOffset{6.0f, 2.2f, 18.0f};
  static constexpr float kFixedPostRange = 45.0f;
  // Cinematic view: distance, height and the speed of the swing round the vehicle.
  static constexpr float kCinematicDistance = 9.0f;
  static constexpr float kCinematicHeight = 2.5f;
  static constexpr float kCinematicDegreesPerSecond = 12.0f;
  // Top view: height above the vehicle.
  static constexpr float kTopHeight = 32.0f;
  // The point of the vehicle the outside views look at, above its origin.
  static constexpr float kLookHeight = 1.6f;
  // Outside views keep solid scenery from standing between them and the vehicle: a sphere of this
  // radius is cast from the look point to the wanted place, and the camera stops this short of
  // what it meets, never nearer the vehicle than the least distance. Colliders thinner than a
  // prop across (poles, masts) are looked past. Pulled in, the camera goes back out this fast
  // (metres per second), so it does not jump to and fro past the edge of an obstacle.
  static constexpr float kClearRadius = 0.35f;
  static constexpr float kClearMargin = 0.2f;
  static constexpr float kClearMinDistance = 2.0f;
  static constexpr float kThinPropWidth = 1.0f;
  static constexpr float kClearEaseOut = 6.0f;

  // --- Fields
  // The followed vehicle. When it is empty or hidden the camera follows the scene manager's
  // player vehicle, else the first shown object tagged `targetTag`.
  ObjectRef target;
  std::string targetTag = kPlayerTag;
  // The stored key the view switch keeps its last switch under; empty keeps none. The game
  // names it (as the default of every camera it registers).
  std::string viewKey;

  // Which views the cycle may select (the chase view is always there).
  bool useHoodView = true;
  bool useWheelView = true;
  bool useFixedView = true;
  bool useCinematicView = true;
  bool useTopView = true;
  // The keyboard and controller may switch views with these; an automatic switch every few seconds.
  static constexpr const char* kViewKey = "C";
  static constexpr const char* kViewPadButton = "PadBack";
  bool allowViewSwitchInput = true;
  bool autoChangeCamera = false;
  float autoChangeSeconds = 10.0f;
  // What follows every view switch the camera makes itself (key, pad button, timed change), as
  // the on-screen Camera button's own second action does: operation `afterSwitchOp` on
  // `afterSwitch` (the game adapts the cabin to the view there). Empty: nothing follows.
  ObjectRef afterSwitch;
  std::string afterSwitchOp;

  // The view on show, and the view switch's counter.
  int cameraMode = kChase;
  int switchCounter = 0;

  // Chase view: the gap behind the vehicle's tail and the least height above the ground. The
  // camera rises with the vehicle's size so that the road from kChaseSeeFrom to kChaseSeeTo
  // metres ahead of its nose shows over its roof (a car stopped right ahead is seen), and it is
  // pitched to hold both the roof and that stretch of road.
  float chaseDistance = 2.5f;
  float chaseHeight = 4.2f;

  // Orbit mode replaces the chase view by a camera the player turns by dragging.
  bool orbitMode = false;
  // The showroom's menu mode of the orbit.
  bool MenuCam = false;
  // Orbit angles in degrees: horizontal about the vertical axis, vertical above the horizon.
  float orbitX = 0;
  float orbitY = 15;
  float minOrbitY = 2;
  float maxOrbitY = 60;
  // Degrees per pointer pixel dragged.
  float orbitXSpeed = 0.3f;
  float orbitYSpeed = 0.2f;
  // How fast the orbit rotation eases towards the angles (per second).
  float orbitSmooth = 8.0f;
  float orbitDistance = 8.0f;
  // While raised, drags are overridden and the horizontal angle held at the menu angle.
  bool resetorbit = false;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The view switch: moves to the next available view by the counter rule and stores the switch
  // under viewKey for the in-cab view and the return to the chase view.
  void ChangeCamera();
  // Selects a view by its number (0..5) at once; stores nothing, leaves the counter.
  void SelectView(int view);
  // Returns the showroom camera to its opening angle and holds it there for a moment.
  void resetmenucam();
  // Starts the routine that holds the menu angle for kResetHoldSeconds, then lowers the flag.
  void resettheorbit();

  // Whether the view could be selected now: enabled and, where it needs one, with its camera (a
  // mount on the vehicle for the in-cab and wheel views, a vehicle to set up round for the fixed
  // and cinematic views).
  bool ViewAvailable(int view) const;
  // The vehicle followed this frame, or null.
  GameObject* Target() const;
  // The props faded out of the outside views' line of sight now.
  const SightFade& sightFade() const { return fade_; }
  // The orbit rotation as eased so far.
  Quat orbitRotation() const { return orbitRotation_; }

  // Where the chase view stands for this vehicle: metres behind its centre and above the ground,
  // and how far it looks down (degrees).
  using ChasePose = ll::ChasePose;
  ChasePose ChaseFor(const GameObject& vehicle) const;

  // One orbit step of `dt` seconds with this frame's drag (pixels), as LateUpdate runs it.
  void OrbitStep(float dt, Vec2 drag, bool dragging);

  static void Register(Registry& registry);

 private:
  // Stores the last switch under viewKey, when the game named one.
  void StoreView(int value);
  // The view switch, then what the scene set to follow it.
  void SwitchAndFollow();
  // The camera's own set-up, run when it starts and again by resetmenucam.
  void SetUp();
  Routine ResetTheOrbit();

  SightFade fade_;
  CameraViews views_;
  CameraPullIn pullIn_;
  Quat orbitRotation_{1, 0, 0, 0};
  float sinceDrag_ = 0;
  float sinceAutoChange_ = 0;
};

}  // namespace ll
