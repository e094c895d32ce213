// Scene objects: hierarchy, poses and the active flag, which the scene turns into lifecycle calls.
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace ll {

// Keeps each object's place in the hierarchy, active flag and local pose, and works out world
// values from them on demand. Pose setters store the local value, raise version counters and mark
// cached world values stale down the subtree; LocalToWorld and rotation refill those caches when
// next asked. An active change is carried through the subtree first, and then the scene is told
// once, for the object where it began. Tag, camera, parent and component changes are also
// reported, except for templates and objects without a scene.
GameObject* ObjectRef::get() const {
  auto p = ptr_.lock();
  return p && !p->destroyed() ? p.get() : nullptr;
}

ObjectTag& ObjectTag::operator=(std::string value) {
  if (value == str()) return *this;
  // The old tag is saved before it is overwritten because the scene is given both the object,
  // already carrying its new tag, and the old value.
  std::string old = std::move(static_cast<std::string&>(*this));
  static_cast<std::string&>(*this) = std::move(value);
  if (owner_->scene() && !owner_->isTemplate()) owner_->scene()->OnTagChanged(owner_, old);
  return *this;
}

CameraPart& CameraPart::operator=(std::optional<Camera> value) {
  const bool had = has_value();
  static_cast<std::optional<Camera>&>(*this) = std::move(value);
  // Only gaining or losing a camera is reported; replacing one camera with another is not.
  if (had != has_value() && owner_->scene() && !owner_->isTemplate()) owner_->scene()->OnCameraPartChanged(owner_);
  return *this;
}

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  NotifyIfChanged();
}

void GameObject::NotifyIfChanged() {
  // Only the object whose change started it tells the scene; the scene walks the subtree.
  if (RefreshActiveInHierarchy() && scene_ && !isTemplate_) scene_->OnActiveChanged(this, activeInHierarchy_);
}

bool GameObject::RefreshActiveInHierarchy() {
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // An unchanged result ends the walk, since the children depend on this object only through this
  // value.
  if (now == activeInHierarchy_) return false;
  activeInHierarchy_ = now;
  for (auto* c : children_) c->RefreshActiveInHierarchy();
  return true;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this) return;
  // The world pose must be read before parent_ changes, because both calls work through the
  // parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    // These convert through the new parent. Scale is not adjusted, so the object's world size can
    // change.
    SetPosition(worldPos);
    SetRotation(worldRot);
  } else {
    ++ownPoseVersion;
  }
  // The world pose follows the new parent even when the local values stay as they were, so the
  // caches must be dropped here.
  TouchPose();
  if (scene_ && !isTemplate_) scene_->OnReparented(this);
  NotifyIfChanged();
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

GameObject* GameObject::FindChild(const std::string& relPath) const {
  const GameObject* node = this;
  size_t start = 0;
  while (node && start <= relPath.size()) {
    size_t slash = relPath.find('/', start);
    std::string part = relPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    // The first live child with the name is taken, with no return to a later namesake if the rest
    // of the path fails. For "Body/Wheel" the first pass looks for "Body" and the next starts at
    // index 5.
    for (auto* c : node->children_)
      if (c->name == part && !c->destroyed_) {
        next = c;
        break;
      }
    node = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(node);
}

void GameObject::TouchPose() {
  ++poseVersion;
  worldKnown_ = worldRotationKnown_ = false;
  for (auto* c : children_) c->TouchPose();
}

void GameObject::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  ++ownPoseVersion;
  TouchPose();
}
void GameObject::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  ++ownPoseVersion;
  TouchPose();
}
void GameObject::SetLocalPose(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  ++ownPoseVersion;
  TouchPose();
}

void GameObject::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  ++ownPoseVersion;
  TouchPose();
}

Mat4 GameObject::LocalToWorld() const {
  if (!worldKnown_) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
    Mat4 local =
        glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldKnown_ = true;
  }
  return world_;
}

Vec3 GameObject::position() const {
  return parent_ ? Vec3(parent_->LocalToWorld() * Vec4(localPosition_, 1)) : localPosition_;
}

Quat GameObject::rotation() const {
  if (!worldRotationKnown_) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    worldRotationKnown_ = true;
  }
  return worldRotation_;
}

void GameObject::SetPosition(const Vec3& p) {
  if (parent_)
    SetLocalPosition(Vec3(glm::inverse(parent_->LocalToWorld()) * Vec4(p, 1)));
  else
    SetLocalPosition(p);
}

void GameObject::SetRotation(const Quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

void GameObject::LookAt(const Vec3& point) {
  Vec3 dir = point - position();
  // A point this close gives no usable direction, so the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir));
}

// Multiplying on the right turns the object about its own axes, not its parent's.
void GameObject::Rotate(const Euler& byLocal) { SetLocalRotation(localRotation_ * QuatFromEuler(byLocal)); }

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  // The link is set before the scene is told, because the component reaches its scene and engine
  // through it.
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (scene_ && !isTemplate_) scene_->OnComponentAdded(raw);
  return raw;
}

}  // namespace ll
