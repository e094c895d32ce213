// The running water of the car wash: its child jets fall from the top of the wash and start
// again from the top, so the water reads as running while the object is shown.
#pragma once

#include "platform/core/component.h"

namespace ll {

class Registry;

class Water : public Component {
 public:
  float fallSpeed = 6;   // scene units per second
  float fallHeight = 3;  // from the nozzles (local y = 0) down to the floor

  void Update() override;

  static void Register(Registry& registry);
};

}  // namespace ll
