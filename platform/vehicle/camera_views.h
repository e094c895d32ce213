// Where the vehicle camera stands in each view round the followed vehicle (mounted in-cab and
// wheel cameras, the roadside post, the cinematic swing, the top view and the chase view), with
// what each view keeps from frame to frame; and the pull-in that keeps solid scenery from standing
// between an outside view and the vehicle.
#pragma once

#include <algorithm>

#include "platform/core/math.h"

namespace ll {

class GameObject;
class PhysicsWorld;
class VehicleCamera;

// A per-second rate turned into this frame's share, never past the goal.
inline float RateShare(float ratePerSecond, float dt) { return std::clamp(ratePerSecond * dt, 0.0f, 1.0f); }

// Where the chase view stands for a vehicle: metres behind its centre and above the ground,
// and how far it looks down (degrees).
struct ChasePose {
  float back, height, pitch;
};

// The outside views' way past scenery: a sphere is cast from the look point to the wanted place,
// and the camera stops short of what it meets; pulled in, it goes back out gradually.
class CameraPullIn {
 public:
  // Where the camera may stand on the way from `look` to `wanted`, with no solid scenery in
  // between; `jump` forgets how far it was pulled in before.
  Vec3 Unblocked(const PhysicsWorld& physics, const GameObject& vehicle, Vec3 look, Vec3 wanted, float dt, bool jump);

 private:
  float clearDistance_ = -1;  // how far from the look point the camera stood last frame
};

class CameraViews {
 public:
  // Puts the owner's camera where its view stands round `vehicle` this frame.
  void Place(const VehicleCamera& owner, const GameObject& vehicle, CameraPullIn& pullIn, const PhysicsWorld& physics,
             float dt);
  // A view was selected: a fresh post for the fixed view, and a jump to the new place.
  void Selected();
  // The next placement jumps instead of sliding there.
  void JumpNext() { placedOnce_ = false; }

  // The vehicle's mount for a mounted view (in-cab, wheel), or null.
  static GameObject* Mount(const GameObject& vehicle, int view);
  // The point of the vehicle the outside views look at.
  static Vec3 LookPoint(const GameObject& vehicle);

 private:
  struct Frame {
    GameObject& camera;
    const GameObject& vehicle;
    Vec3 look;
    CameraPullIn& pullIn;
    const PhysicsWorld& physics;
    float dt;
    bool jump;
    Vec3 Unblocked(Vec3 wanted) const { return pullIn.Unblocked(physics, vehicle, look, wanted, dt, jump); }
  };
  static void PlaceMounted(const Frame& f, int view);
  void PlaceFixed(const Frame& f);
  void PlaceCinematic(const Frame& f);
  static void PlaceTop(const Frame& f);
  void PlaceChase(const Frame& f, const ChasePose& chase);

  Vec3 fixedPost_{0, 0, 0};
  bool fixedPostSet_ = false;
  float cinematicAngle_ = 0;
  bool placedOnce_ = false;
  Vec3 chaseAt_{0, 0, 0};  // the chase view's eased place, before any pull-in
};

}  // namespace ll
