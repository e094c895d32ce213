// Puts a copy of a random cargo template on the vehicle's load area.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class LoadInTruck : public Component {
 public:
  std::vector<ObjectRef> Cargo;  // templates
  ObjectRef SpawnPoint;          // where a piece appears and what it rides on

  // One new piece at SpawnPoint, turned like this component's object.
  void Load();

  static void Register(Registry& registry);
};

}  // namespace ll
