// One loaded scene: its live objects in creation order, its templates, the lifecycle calls of
// its components, its searches, its routines, and destruction deferred to the frame's end.
#pragma once

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/routine_runner.h"

namespace ll {

class Engine;

class Scene {
 public:
  Scene(Engine* engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine* engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  // Makes a live object (top level when parent is null).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Makes an object of a template tree: an asset of the scene, never live, found by no search.
  GameObject* CreateTemplate(std::string name, GameObject* parent = nullptr);
  // A live copy of `original` (a template or a live object) and its subtree at a world pose.
  // References among the copied objects point into the copy.
  GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation);
  // From now on the object and its subtree get no calls and are found by no search; memory is
  // released at the end of the frame.
  void Destroy(GameObject* object);

  // The first active object with the tag, in creation order, or null.
  GameObject* FindWithTag(const std::string& tag) const;
  // The active objects with the tag, in creation order.
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  // The first component of type T on an active object, in creation order, or null.
  template <class T>
  T* FindFirstOfType() const;
  // The first not-destroyed object (shown or hidden) with the name, or null.
  GameObject* FindByName(const std::string& name) const;
  // A not-destroyed live object by its path from the top level ("Canvas/MissionsPanel1").
  GameObject* FindByPath(const std::string& path) const;
  // A template by path.
  GameObject* FindTemplate(const std::string& path) const;
  // The first component with the registered type name on an active object, or null.
  Component* FindFirstOfTypeName(const std::string& typeName) const;

  // Every live object in creation order, destroyed ones included until the frame's end.
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  const std::vector<std::shared_ptr<GameObject>>& templates() const { return templates_; }
  // Live components in creation order.
  const std::vector<Component*>& components() const { return components_; }
  // Live objects with a camera part, in creation order, hidden ones included (destroyed ones
  // until the frame's end, as in objects()).
  const std::vector<GameObject*>& cameraObjects() const { return cameras_; }

  // The scene's table `name` (a scene file's "tables", read by the reader registered for it),
  // or an empty list when the scene has none.
  template <class Row>
  const std::vector<Row>& Table(const std::string& name) const {
    static const std::vector<Row> kNone;
    auto it = tables_.find(name);
    const auto* rows = it == tables_.end() ? nullptr : std::any_cast<std::vector<Row>>(&it->second);
    return rows ? *rows : kNone;
  }
  void SetTable(const std::string& name, std::any rows) { tables_[name] = std::move(rows); }

  // Lifecycle, driven by the engine's frame.
  void BeginLoad() { loading_ = true; }
  // Wakes every active object of a freshly loaded scene.
  void FinishLoad();
  void StartPending();
  // Calls fn for each started, enabled component on an active object; safe against additions
  // and destruction during the calls.
  void ForEachRunning(const std::function<void(Component&)>& fn);
  // The same, in creation order, for the components whose type answers `moment` (components
  // made outside the registry answer every moment): the frame does not visit the rest.
  template <class Fn>
  void ForEachRunning(Moment moment, Fn&& fn) {
    const auto& list = byMoment_[MomentIndex(moment)];
    for (size_t i = 0; i < list.size(); ++i) {  // an index: a call may add components
      Component* c = list[i];
      if (c->started_ && c->enabled && c->gameObject_->activeInHierarchy()) fn(*c);
    }
  }
  void FlushDestroyed();
  RoutineRunner& routines() { return routines_; }

  // Bumped when objects are created, destroyed, shown, hidden or re-parented.
  unsigned long structureVersion() const { return structureVersion_; }

  // Called by GameObject.
  void OnActiveChanged(GameObject* object, bool active);
  void OnComponentAdded(Component* component);
  void OnReparented(GameObject*) { ++structureVersion_; }
  // The object's tag changed from `oldTag`: the tag index follows.
  void OnTagChanged(GameObject* object, const std::string& oldTag);
  // The object was given its camera part or lost it: the list of cameras follows.
  void OnCameraPartChanged(GameObject* object);

 private:
  // Live components of one searched-for type (or of the types derived from it), in creation
  // order: listed on the type's first search and kept current as components are added and freed,
  // so that a search costs the components of that type, not every component of the city. Hidden
  // ones stay listed and are skipped, as a walk over every component would skip them.
  struct TypeIndex {
    bool (*matches)(const Component&);
    std::vector<Component*> components;
  };
  const std::vector<Component*>& ComponentsOf(std::type_index type, bool (*matches)(const Component&)) const;
  const std::vector<Component*>& ComponentsNamed(const std::string& typeName) const;
  static int MomentIndex(Moment moment) {
    return moment == kFixedUpdateMoment ? 0 : moment == kUpdateMoment ? 1 : moment == kLateUpdateMoment ? 2 : 3;
  }

  GameObject* MakeObject(std::string name, GameObject* parent, bool isTemplate);
  void WakeSubtree(GameObject* object);
  void CallDestroy(GameObject* object);

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool loading_ = false;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<std::shared_ptr<GameObject>> templates_;
  std::vector<Component*> components_;
  std::array<std::vector<Component*>, kMomentCount> byMoment_;  // components_ by the moments they answer
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  RoutineRunner routines_;
  std::map<std::string, std::any> tables_;
  unsigned long structureVersion_ = 0;
  unsigned long nextSerial_ = 1;
  // Live objects by tag, in creation order, hidden ones included (searches skip them); the
  // game's components ask for the player's tag and the like every frame, among thousands of objects.
  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
  std::vector<GameObject*> cameras_;
  // Top-level live objects in creation order, for paths; rebuilt when the structure changed.
  mutable std::vector<GameObject*> roots_;
  mutable unsigned long rootsVersion_ = ~0ul;
  mutable std::unordered_map<std::type_index, TypeIndex> byType_;
  mutable std::unordered_map<std::string, std::vector<Component*>> byTypeName_;
};

template <class T>
T* Scene::FindFirstOfType() const {
  const auto& ofType =
      ComponentsOf(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  for (auto* c : ofType)
    if (c->gameObject()->activeInHierarchy()) return dynamic_cast<T*>(c);
  return nullptr;
}

}  // namespace ll
