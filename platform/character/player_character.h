// The walking player character: an upright capsule on Bullet that walks and turns from its input
// fields (the keyboard sets them while a key is held; a script may set them too), and that takes
// the driver's seat of a vehicle and leaves it again.
//
// The object's origin is at the character's feet. While the character drives, its object is
// hidden (and so its capsule leaves the world); it comes back beside the vehicle's door.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/physics/physics_world.h"

class btRigidBody;
class btCapsuleShape;
class btDefaultMotionState;

namespace ll {

class Registry;
class VehicleEnterExit;

class PlayerCharacter : public Component, public ExternalBody {
 public:
  static constexpr float kDefaultWalkSpeed = 3.5f;    // metres per second
  static constexpr float kDefaultTurnSpeed = 150.0f;  // degrees per second
  static constexpr float kDefaultRadius = 0.35f;
  static constexpr float kDefaultHeight = 1.8f;     // feet to the top of the head
  static constexpr float kDefaultRayHeight = 1.0f;  // the probe leaves from this high above the feet
  static constexpr float kMass = 75.0f;
  // The third-person camera keeps walls and vehicles from standing between it and the head: a
  // sphere of this radius is cast from the head to the camera's own place, and the camera stops
  // this short of what it meets.
  static constexpr float kCameraClearRadius = 0.3f;
  static constexpr float kCameraClearMargin = 0.15f;

  // What the player asks for: forward (-1..1, negative walks back), sideways (-1..1, positive to
  // the right) and turning (-1..1, positive to the right).
  float moveInput = 0;
  float strafeInput = 0;
  float turnInput = 0;
  float walkSpeed = kDefaultWalkSpeed;
  float turnSpeed = kDefaultTurnSpeed;
  float radius = kDefaultRadius;
  float height = kDefaultHeight;
  float rayHeight = kDefaultRayHeight;
  // A third-person character probes from its body; a first-person one from its own camera.
  bool thirdPerson = true;
  ObjectRef characterCamera;
  // The vehicle whose driver's seat the character takes now; empty while walking.
  ObjectRef vehicle;

  ~PlayerCharacter() override;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Takes the driver's seat of that vehicle; false when the seat is taken or the character
  // already drives.
  bool GetIn(VehicleEnterExit& seat);
  // Leaves the vehicle it drives, stepping out beside the driver's door; false when walking.
  bool GetOut();
  bool driving() const { return vehicle.get() != nullptr; }
  // Steps out beside a vehicle standing at that pose, `side` to the left of its centre, facing
  // the way it faces, and walks again.
  void StepOut(const Vec3& vehiclePosition, const Quat& vehicleRotation, float side);

  // Where the forward probe starts and where it points.
  Vec3 ProbeOrigin() const;
  Vec3 ProbeDirection() const;

  // ExternalBody.
  void SetInWorld(bool inWorld) override;
  void AfterStep() override;

  static void Register(Registry& registry);

 private:
  void FollowForeignMove();
  // The walk cycle of the figure drawn for the character follows the ground it covers.
  void StepFigure();
  // Brings the third-person camera in front of whatever stands between it and the head.
  void KeepCameraClear();
  void WritePose();
  Vec3 BodyCentre() const;

  std::unique_ptr<btCapsuleShape> shape_;
  std::unique_ptr<btRigidBody> body_;
  PhysicsWorld* physics_ = nullptr;
  bool inWorld_ = false;
  bool keysHeld_ = false;
  unsigned syncedPose_ = 0;
  std::optional<Vec3> walkedFrom_;  // where the figure's walk was last measured from
  Vec3 cameraRest_{0, 0, 0};  // the camera's own place under the character, as the scene set it
  bool cameraRestTaken_ = false;
};

}  // namespace ll
