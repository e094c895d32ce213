// Remapping the keys the keyboard drives with and the pad's handbrake button. A row's button
// shows the key in force; pressed, it waits for the next key (Escape gives up, and does nothing
// else) and stores it at once. A key that already works something else (another row, the
// ignition, the map ...) is refused with a line saying what uses it. Every drive starts with the
// stored keys.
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
  // The panel's line of help; it says why a key was refused until the choice ends.
  ObjectRef hint;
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
  // What else `key` works, in words ("the ignition"), or "" when it is free for `action`.
  std::string UseOf(const std::string& key, int action) const;
  // Ends the choice of a key, the help line as it was.
  void StopListening();

  std::string hintText_;  // the help line's own text
};

}  // namespace ll
