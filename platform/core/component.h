// The base of every script component: the moments at which the engine calls it, its object,
// and the routines it owns.
#pragma once

#include <string>
#include <type_traits>

#include "platform/core/routine.h"

namespace ll {

class GameObject;
class Scene;
class Engine;
class Gui;
struct Config;
struct TypeInfo;

// The moments of every frame at which the engine calls components; a component type answers those
// it overrides, and the scene calls each moment only on the components whose type has it.
enum Moment : unsigned { kFixedUpdateMoment = 1, kUpdateMoment = 2, kLateUpdateMoment = 4, kGuiMoment = 8 };
constexpr unsigned kAllMoments = 15;
constexpr int kMomentCount = 4;

class Component {
 public:
  virtual ~Component() = default;

  // The object the component is attached to.
  GameObject* gameObject() const { return gameObject_; }
  // The registered type's name ("SirenLights", "VehicleController").
  const std::string& typeName() const;
  // The scene and engine the component lives in.
  Scene& scene() const;
  Engine& engine() const;

  // A disabled component gets no per-frame, camera, trigger or interface calls.
  bool enabled = true;

  // Called once when the component is made, before scene data sets its fields: defaults that
  // come from the configuration file (game identifiers, addresses).
  virtual void OnCreate(const Config& config) { (void)config; }
  // The object first became active.
  virtual void Awake() {}
  // The first frame after every component of the scene has woken.
  virtual void Start() {}
  // Before each fixed physics step (50 per second of game time).
  virtual void FixedUpdate() {}
  // Once every frame.
  virtual void Update() {}
  // Once every frame, after every component's Update and the routines.
  virtual void LateUpdate() {}
  // On a camera's object: before it culls, before it renders, after it rendered.
  virtual void OnPreCull() {}
  virtual void OnPreRender() {}
  virtual void OnPostRender() {}
  // Another collider entered or left this object's trigger volume.
  virtual void OnTriggerEnter(GameObject& other) { (void)other; }
  virtual void OnTriggerExit(GameObject& other) { (void)other; }
  // The immediate-mode interface draw.
  virtual void OnGUI(Gui& gui) { (void)gui; }
  // The object is being destroyed (or its scene unloaded) after having woken.
  virtual void OnDestroy() {}

  // Starts a timed routine owned by this component: it runs at once up to its first wait.
  void StartRoutine(Routine routine);

 private:
  friend class GameObject;
  friend class Scene;
  friend void SetTypeOf(Component& c, const TypeInfo* type);
  friend const TypeInfo* TypeOf(const Component& c);
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
};

// The moments type T answers: those it (or a base between it and Component) declares.
template <class T>
constexpr unsigned MomentsOf() {
  unsigned moments = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) moments |= kFixedUpdateMoment;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) moments |= kUpdateMoment;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) moments |= kLateUpdateMoment;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)(Gui&)>) moments |= kGuiMoment;
  return moments;
}

}  // namespace ll
