// A fuel station: its refill panel shows while anything is inside the station's trigger volume.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class FuelStation : public Component {
 public:
  ObjectRef RefillPanel;

  // No tag test: whatever drives or walks in shows the panel, whatever leaves hides it.
  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;

  static void Register(Registry& registry);
};

}  // namespace ll
