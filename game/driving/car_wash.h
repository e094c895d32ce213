// The car wash: its trigger volume shows the wash panel to the player's vehicle, and a wash
// holds the vehicle under running water for 6 seconds, then releases it clean.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class CarWash : public Component {
 public:
  // How long the vehicle is held under the water.
  static constexpr double kWashSeconds = 6.0;

  ObjectRef Water;
  ObjectRef CarWashPanel;

  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;
  // Starts a wash (paid or watched for by the wallet).
  void WashIT();
  // The wash sequence WashIT starts.
  Routine washing();

  static void Register(Registry& registry);
};

}  // namespace ll
