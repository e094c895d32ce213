// Remapping the keys the keyboard drives with and the pad's handbrake button. A row's button
// shows the key in force; pressed, it waits for the next key (Escape gives up) and stores it at
// once. Every drive starts with the stored keys.
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/vehicle/vehicle_settings.h"

namespace ll {

class Registry;

class KeyRemap : public Component {
 public:
  static constexpr int kActions = KeyBindings::kActions;
  static constexpr int kPadAction = 5;  // the pad's handbrake takes a pad button, the rest a key
  static constexpr int kNotListening = -1;

  // The rows' buttons: throttle, brake, left, right, handbrake, pad handbrake.
  std::array<ObjectRef, kActions> KeyButton;
  int listening = kNotListening;  // the action waiting for its key

  void Start() override;
  void Update() override;
  // Waits for the key of action `action` (0 throttle .. 5 pad handbrake).
  void Listen(int action);
  // The keys of the fleet as it comes: WASD, space and the pad's A; stored too.
  void ResetKeys();

  static void Register(Registry& registry);

 private:
  void Assign(int action, const std::string& key);
};

}  // namespace ll
