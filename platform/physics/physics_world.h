// The physics of a scene on Bullet: colliders, trigger volumes, rigid bodies (dynamic or
// kinematic) and a ray probe, kept in line with the scene's objects at every fixed step.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace ll {

class GameObject;
class Scene;
struct PhysicsState;  // the world's inside (physics_world_impl.h)

struct RayHit {
  GameObject* object;
  Vec3 point;
  Vec3 normal;
  float distance;
};

// What the owner of an external body (the vehicle package's chassis) hears from the world's step.
class ExternalBody {
 public:
  virtual ~ExternalBody() = default;
  // The object was hidden or destroyed (false), or shown again (true): take the body out of the
  // world or put it back. Called at the start of the next step.
  virtual void SetInWorld(bool inWorld) = 0;
  // The world has just stepped, before trigger volumes report: write the body's pose to the object.
  virtual void AfterStep() = 0;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed step: adds and removes bodies for objects created, destroyed, shown or hidden;
  // pushes poses that code changed; steps the world; writes dynamic poses back to their objects;
  // then reports each trigger volume's enter and leave events, once per overlap.
  void Step(Scene& scene, float dt);
  // Forgets every body (the scene is being unloaded).
  void Clear();
  // The nearest collider (triggers excluded) hit by the ray within maxDistance.
  std::optional<RayHit> Raycast(const Vec3& from, const Vec3& direction, float maxDistance) const;
  // The nearest solid scenery a sphere of `radius` meets moving from `from` to `to`: triggers,
  // moving bodies (dynamic ones), `ignore` and everything under it are passed through, and so are
  // colliders narrower than `thinnerThan` across both level axes (poles, masts). `distance` is how
  // far the sphere's centre got. With `movingToo` the moving bodies (vehicles) stop it as well.
  std::optional<RayHit> SphereCast(const Vec3& from, const Vec3& to, float radius, const GameObject* ignore = nullptr,
                                   float thinnerThan = 0, bool movingToo = false) const;
  // The linear velocity of an object's dynamic body (zero when it has none).
  Vec3 Velocity(const GameObject* object) const;
  // Sets the linear velocity of an object's dynamic body.
  void SetVelocity(const GameObject* object, const Vec3& velocity);

  // For the vehicle package: its own body stands for `object` (triggers see the object's tag),
  // and the object's collider and rigid-body data are not turned into a body of their own.
  // `owner`, when given, hears of the object being hidden or shown and of every step.
  void AttachExternalBody(GameObject* object, btCollisionObject* body, ExternalBody* owner = nullptr);
  void DetachExternalBody(btCollisionObject* body);
  btDiscreteDynamicsWorld& bullet();
  // The centres of the bodies Bullet moves (dynamic ones, neither static nor held), into `out`.
  void MovingBodyCentres(std::vector<Vec3>& out) const;
  // Where the bodies standing for the two objects touched at the last step: the mean direction
  // from a's body into b's over their points of contact; none when they did not touch.
  std::optional<Vec3> ContactNormal(const GameObject* a, const GameObject* b) const;
  // How deep the bodies standing for the two objects overlap now, in metres (0 when they are
  // apart or touch); none when either has no body in the world.
  std::optional<float> Overlap(const GameObject* a, const GameObject* b) const;
  // The object counts as newly arrived in every trigger volume it stands in (those riding on it
  // aside): the next step reports it entering them, without a leave before. The enter/exit
  // package calls it when a driver takes a vehicle's seat, so the places the vehicle stands in
  // greet it as the player's vehicle again.
  void EnterAgain(const GameObject* object);

  // Bodies and trigger volumes in the world now.
  size_t bodyCount() const;

 private:
  std::unique_ptr<PhysicsState> impl_;
};

}  // namespace ll
