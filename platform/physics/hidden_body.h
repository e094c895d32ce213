// A box body that stands for a scene object without the object carrying a rigid body of its own,
// so searches of the scene for rigid bodies never find it (town traffic, say, that must not be
// taken for the player's vehicle). It is held (kinematic: it goes where its owner puts the
// object) or free (dynamic: Bullet moves it and the object follows).
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

class btRigidBody;
class btTransform;

namespace ll {

class GameObject;

class HiddenBody : public ExternalBody {
 public:
  // A box of `size` whose centre sits at `centre` in the object's space, weighing `mass`; held.
  HiddenBody(PhysicsWorld& world, GameObject& object, const Vec3& size, const Vec3& centre, float mass);
  ~HiddenBody() override;
  HiddenBody(const HiddenBody&) = delete;
  HiddenBody& operator=(const HiddenBody&) = delete;

  // Held bodies follow the object; a free one starts with `velocity`.
  void SetFree(bool free, const Vec3& velocity = Vec3(0));
  bool free() const { return free_; }
  // A held body: moves to the object's pose now, at `velocity` (so what it pushes is pushed right).
  void Place(const Vec3& velocity);
  // A held body far from everything Bullet moves meets nothing (held bodies pass through the
  // scenery and each other), so it may leave the world while parked and save Bullet keeping its
  // bounds; it comes back at its object's pose when unparked. A free body is never parked.
  void SetParked(bool parked);
  bool parked() const { return parked_ && !free_; }
  Vec3 velocity() const;
  float spin() const;  // angular speed, radians per second

  void SetInWorld(bool inWorld) override;
  void AfterStep() override;

 private:
  void AddToWorld();
  void RemoveFromWorld();
  // In the world exactly while its object is shown and it is not parked.
  void Refresh();
  btTransform PoseOfObject() const;

  PhysicsWorld& world_;
  GameObject& object_;
  Vec3 centre_;
  float mass_;
  bool free_ = false;
  bool inWorld_ = false;
  bool shown_ = false;  // its object is shown (the physics world says so)
  bool parked_ = false;
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace ll
