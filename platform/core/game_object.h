// Scene objects: name, tag, hierarchy, transform, active flag, components and the optional
// renderer, light, camera, collider, rigid body and interface element they may carry.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/render_parts.h"
#include "platform/core/ui_parts.h"

namespace ll {

class Component;
class Scene;

enum class ColliderShape { Box, Sphere, Capsule };

struct Collider {
  ColliderShape shape = ColliderShape::Box;
  Vec3 size{1, 1, 1};  // box extents; sphere and capsule use radius/height
  float radius = 0.5f;
  float height = 2;
  Vec3 center{0, 0, 0};
  bool isTrigger = false;
  float friction = 0.6f;
};

struct RigidBody {
  float mass = 1;
  bool kinematic = false;
  float linearDamping = 0.05f;
  float angularDamping = 0.1f;
  Vec3 centerOfMass{0, 0, 0};
};

class GameObject;

// The tag of the player's vehicle. The engine's packages look for it (the vehicle's scene
// manager, its camera, the shadow map's focus, the engine sound); the game's scene data gives it
// to the vehicle it places, and the game's components compare colliders with it.
inline constexpr const char* kPlayerTag = "Player";

// An object's tag: reads and compares as the text it holds; assigning it keeps the scene's
// index of tags current, so a search by tag costs the tagged objects, not the whole city.
// Change a tag by assigning it (`o->tag = kPlayerTag`), not through the text's own editing calls.
class ObjectTag : public std::string {
 public:
  explicit ObjectTag(GameObject* owner) : owner_(owner) {}
  ObjectTag(const ObjectTag&) = delete;
  ObjectTag& operator=(const ObjectTag& other) { return *this = static_cast<const std::string&>(other); }
  ObjectTag& operator=(std::string value);
  ObjectTag& operator=(const char* value) { return *this = std::string(value); }
  const std::string& str() const { return *this; }

 private:
  GameObject* owner_;
};

// An object's camera part: reads as the optional camera it holds; giving or taking it keeps the
// scene's list of cameras current, so the frame's camera stage costs the cameras, not the city.
// Give or take it by assigning (`o->camera = Camera{}`, `o->camera = std::nullopt`).
class CameraPart : public std::optional<Camera> {
 public:
  explicit CameraPart(GameObject* owner) : owner_(owner) {}
  CameraPart(const CameraPart&) = delete;
  CameraPart& operator=(const CameraPart& other) { return *this = static_cast<const std::optional<Camera>&>(other); }
  CameraPart& operator=(std::optional<Camera> value);
  CameraPart& operator=(Camera value) { return *this = std::optional<Camera>(std::move(value)); }
  CameraPart& operator=(std::nullopt_t) { return *this = std::optional<Camera>(); }
  void reset() { *this = std::nullopt; }
  template <class... Args>
  Camera& emplace(Args&&... args) {
    *this = Camera(std::forward<Args>(args)...);
    return **this;
  }

 private:
  GameObject* owner_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  ObjectTag tag{this};

  // Shows (true) or hides (false) the object; a hidden object and its subtree get no calls.
  void SetActive(bool active);
  // The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  // Active itself and under active parents, and not destroyed.
  bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_ && !isTemplate_; }
  bool destroyed() const { return destroyed_; }
  // A template's object: an asset of the scene, never live.
  bool isTemplate() const { return isTemplate_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Attaches under `parent` (null for top level), keeping the world pose when asked.
  void SetParent(GameObject* parent, bool keepWorldPose = true);
  // Path from the top-level object: "Canvas/MissionsPanel1".
  std::string Path() const;
  // The descendant at a relative path ("Body/Light"), or null.
  GameObject* FindChild(const std::string& relPath) const;

  // Local pose relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  // Both at once, for what is moved every step (one pose change, not two).
  void SetLocalPose(const Vec3& p, const Quat& q);
  void SetLocalEuler(const Euler& e) { SetLocalRotation(QuatFromEuler(e)); }
  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Euler euler() const { return EulerFromQuat(rotation()); }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEuler(const Euler& e) { SetRotation(QuatFromEuler(e)); }
  Mat4 LocalToWorld() const;
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  // Turns the object so that its forward axis points at `point`, up as close to world up.
  void LookAt(const Vec3& point);
  // Turns by the given angles about the object's own axes.
  void Rotate(const Euler& byLocal);

  // Components in order of addition.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren() const;

  std::optional<MeshRenderer> renderer;
  std::optional<Light> light;
  CameraPart camera{this};
  std::optional<Collider> collider;
  std::optional<RigidBody> rigidBody;
  std::optional<UiElement> ui;

  Scene* scene() const { return scene_; }
  // Physics bookkeeping, owned by the physics world.
  int physicsHandle = -1;
  // Bumped by every pose change, so the physics world knows what to push.
  unsigned poseVersion = 0;
  // Bumped only when this object's own pose is set, not when a parent moves it along: a free
  // body riding on a moving parent (cargo on a vehicle) keeps the pose physics gave it.
  unsigned ownPoseVersion = 0;
  // Set when code or a script places a dynamic body by hand, so its velocity is cleared.
  bool teleported = false;
  // Creation sequence number within the scene; searches go in this order.
  unsigned long serial = 0;

 private:
  friend class Scene;
  void TouchPose();
  bool RefreshActiveInHierarchy();
  void NotifyIfChanged();

  Scene* scene_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool isTemplate_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  // The world pose as last worked out, up the parents, with the arithmetic a fresh walk uses;
  // forgotten by every pose change of the object or of a parent (TouchPose, down the tree).
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool worldKnown_ = false, worldRotationKnown_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ll

#include "platform/core/component.h"

namespace ll {
template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}
template <class T>
T* GameObject::GetComponentInChildren() const {
  if (auto* t = GetComponent<T>()) return t;
  for (auto* ch : children_)
    if (auto* t = ch->GetComponentInChildren<T>()) return t;
  return nullptr;
}
}  // namespace ll
