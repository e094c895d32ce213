// A load point: driving in loads one cargo piece, shows one random unload point and the guide
// arrow, and hides every load point until the delivery is over.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class LoadWest : public Component {
 public:
  std::vector<ObjectRef> UnloadIcons;
  ObjectRef LoadIcon_East;
  ObjectRef LoadIcon_Center;
  ObjectRef LoadIcon_West;
  ObjectRef LoadIcon_North;
  ObjectRef LoadIcon_South;

  void OnTriggerEnter(GameObject& other) override;

  static void Register(Registry& registry);
};

}  // namespace ll
