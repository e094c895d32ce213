// What in a scene file binds to other objects, which may lie later in the files: the interface's
// actions and the components with their field values. Each is checked where it is read and bound
// once every object exists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/scene_loader_place.h"
#include "platform/core/scene_sources.h"

namespace ll::scene_load {

class Bindings {
 public:
  // `find` gives the object or template at a path, or null.
  Bindings(const SceneSources& sources, std::function<GameObject*(const std::string&)> find)
      : src_(sources), find_(std::move(find)) {}

  // The actions of `object`'s button or slider ("actions" of its "ui"), bound later.
  void ReadActions(const Json& actions, const Place& at, GameObject& object);
  // A list of components made from the registry and added to `object`, their fields set later.
  void ReadComponents(const Json& list, const Place& at, GameObject& object);
  // Binds everything read, in the order read; the first fault stops the load.
  void BindAll();

 private:
  void ReadAction(const Json& action, const Place& at, const std::string& field, GameObject& object, size_t i);
  void ReadFields(const Json& fields, const Place& at, const std::string& type, Component& component);
  GameObject* Resolve(const std::string& path, const Place& at, const std::string& field) const;

  const SceneSources& src_;
  std::function<GameObject*(const std::string&)> find_;
  std::vector<std::function<void()>> later_;
};

}  // namespace ll::scene_load
